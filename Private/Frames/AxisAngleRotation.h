// The turning rule shared by the collision and grooming code: a vector turned about a unit axis by an angle, in the
// sense that a positive angle turns clockwise when seen along the axis.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

// v·cos θ − (axis × v)·sin θ + axis·(axis · v)·(1 − cos θ). The axis must have unit length. Never fails.
inline Vector3 AxisAngleRotationMatrix(const Vector3& v, const Vector3& axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return v * c - axis.cross(v) * s + axis * (axis.dot(v) * (1.0f - c));
}

} // namespace Hirsuvel
} // namespace Zantiv
