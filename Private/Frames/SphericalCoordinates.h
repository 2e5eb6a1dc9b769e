// Spherical coordinates of directions as the combing and brush code measure them: the azimuth of a vector about
// +Z in [0, 2π) and its polar angle from +Z in [0, π], with fixed answers for the zero vector, and the way back.
#pragma once

#include "Private/Hair/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

// The angle in [0, 2π) whose cosine and sine are given, through asin of the sine: a when a >= 0 and the sine is
// not negative (π - a for a negative cosine); π - a for a negative cosine or a + 2π otherwise when both a and the
// sine are negative; 0 when neither holds (a not a number). Never fails.
float AngleFromCosSin(float cosine, float sine);

// (azimuth φ, polar angle θ) of v in x and y (z is 0): φ of (x, y) in [0, 2π), 0 when x and y are both 0; θ
// between v and +Z in [0, π], π/2 for the zero vector. Never fails.
Vector3 CartesianToSpherical(const Vector3& v);

// cos θ, sin θ, cos φ and sin φ of v in that order, with the zero-length rules of CartesianToSpherical
// (cos θ = 0 and sin θ = 1 for a zero vector; cos φ = sin φ = 0 when x and y are both 0).
void GetSphericalCosSin(const Vector3& v, float& cosTheta, float& sinTheta, float& cosPhi, float& sinPhi);

// The unit direction (cos φ sin θ, sin φ sin θ, cos θ).
Vector3 SphericalToCartesian(float phi, float theta);

} // namespace Hirsuvel
} // namespace Zantiv
