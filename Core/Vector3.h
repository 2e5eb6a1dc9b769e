// The three-float vector that vector parameters carry, with the few component helpers the framework needs.
#pragma once

#include "Geometry/Native/Matrix.h"

namespace Zantiv
{
namespace Core
{

/// x, y, z as three 32-bit floats (12 bytes, no padding): the layout of vector parameters in chunk streams.
using Vector3 = Geometry::Matrix<3, 1, float>;

static_assert(sizeof(Vector3) == 3 * sizeof(float), "vector parameters are stored as three packed floats");

inline Vector3 MakeVector3(float x, float y, float z)
{
    Vector3 v;
    v[0] = x;
    v[1] = y;
    v[2] = z;
    return v;
}

} // namespace Core
} // namespace Zantiv
