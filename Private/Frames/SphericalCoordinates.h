// Spherical coordinates of directions as the combing and brush code measure them: the azimuth of a vector about
// +Z in [0, 2π) and its polar angle from +Z in [0, π], with fixed answers for the zero vector, and the way back.
// The angles alone are inline, for loops over many segments.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

// The angle in [0, 2π) whose cosine and sine are given, through asin of the sine: a when a >= 0 and the sine is
// not negative (π - a for a negative cosine); π - a for a negative cosine or a + 2π otherwise when both a and the
// sine are negative; 0 when neither holds (a not a number). Never fails.
inline float AngleFromCosSin(float cosine, float sine)
{
    constexpr float Pi = 3.1415927f;
    constexpr double TwoPi = 6.283185307179586;
    const float a = std::asin(sine);
    if (a >= 0.0f && sine >= 0.0f)
    {
        return cosine >= 0.0f ? a : Pi - a;
    }
    if (a < 0.0f && sine < 0.0f)
    {
        return cosine < 0.0f ? Pi - a : float(double(a) + TwoPi);
    }
    return 0.0f;
}

// φ of CartesianToSpherical alone, the same float. Never fails.
inline float SphericalAzimuth(const Vector3& v)
{
    const float h = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    return AngleFromCosSin(h != 0.0f ? v[0] / h : 0.0f, h != 0.0f ? v[1] / h : 0.0f);
}

// θ of CartesianToSpherical alone, the same float, for a caller that has v.length() at hand. Never fails.
inline float SphericalPolarAngle(const Vector3& v, float length)
{
    const float cosTheta = length != 0.0f ? v[2] / length : 0.0f;
    return AngleFromCosSin(cosTheta, std::sqrt(1.0f - cosTheta * cosTheta));
}

// (azimuth φ, polar angle θ) of v in x and y (z is 0): φ of (x, y) in [0, 2π), 0 when x and y are both 0; θ
// between v and +Z in [0, π], π/2 for the zero vector. Never fails.
inline Vector3 CartesianToSpherical(const Vector3& v)
{
    return Vector3(SphericalAzimuth(v), SphericalPolarAngle(v, v.length()), 0.0f);
}

// cos θ, sin θ, cos φ and sin φ of v in that order, with the zero-length rules of CartesianToSpherical
// (cos θ = 0 and sin θ = 1 for a zero vector; cos φ = sin φ = 0 when x and y are both 0).
void GetSphericalCosSin(const Vector3& v, float& cosTheta, float& sinTheta, float& cosPhi, float& sinPhi);

// The unit direction (cos φ sin θ, sin φ sin θ, cos θ).
Vector3 SphericalToCartesian(float phi, float theta);

} // namespace Hirsuvel
} // namespace Zantiv
