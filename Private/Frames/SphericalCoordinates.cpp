#include "Private/Frames/SphericalCoordinates.h"

#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
constexpr float Pi = 3.1415927f;
constexpr double TwoPi = 6.283185307179586;
} // namespace

float AngleFromCosSin(float cosine, float sine)
{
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

void GetSphericalCosSin(const Vector3& v, float& cosTheta, float& sinTheta, float& cosPhi, float& sinPhi)
{
    const float length = v.length();
    cosTheta = length != 0.0f ? v[2] / length : 0.0f;
    sinTheta = std::sqrt(1.0f - cosTheta * cosTheta);
    const float h = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    cosPhi = h != 0.0f ? v[0] / h : 0.0f;
    sinPhi = h != 0.0f ? v[1] / h : 0.0f;
}

Vector3 CartesianToSpherical(const Vector3& v)
{
    float cosTheta = 0.0f;
    float sinTheta = 0.0f;
    float cosPhi = 0.0f;
    float sinPhi = 0.0f;
    GetSphericalCosSin(v, cosTheta, sinTheta, cosPhi, sinPhi);
    return Vector3(AngleFromCosSin(cosPhi, sinPhi), AngleFromCosSin(cosTheta, sinTheta), 0.0f);
}

Vector3 SphericalToCartesian(float phi, float theta)
{
    const float sinTheta = std::sin(theta);
    return Vector3(std::cos(phi) * sinTheta, std::sin(phi) * sinTheta, std::cos(theta));
}

} // namespace Hirsuvel
} // namespace Zantiv
