// Curve bases, as stored in the third byte of a curves sample's "curveBasisAndType".
#pragma once

namespace Alembic
{
namespace AbcGeom
{

enum BasisType
{
    kNoBasis = 0,
    kBezierBasis = 1,
    kBsplineBasis = 2,
    kCatmullromBasis = 3,
    kHermiteBasis = 4,
    kPowerBasis = 5
};

} // namespace AbcGeom
} // namespace Alembic
