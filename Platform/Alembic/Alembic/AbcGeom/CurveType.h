// Curve types and periodicity, as stored in the first two bytes of a curves sample's "curveBasisAndType".
#pragma once

namespace Alembic
{
namespace AbcGeom
{

enum CurveType
{
    kCubic = 0,
    kLinear = 1,
    kVariableOrder = 2
};

enum CurvePeriodicity
{
    kNonPeriodic = 0,
    kPeriodic = 1
};

} // namespace AbcGeom
} // namespace Alembic
