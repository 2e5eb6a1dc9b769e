#include "Private/Frames/SphericalCoordinates.h"

namespace Zantiv
{
namespace Hirsuvel
{

void GetSphericalCosSin(const Vector3& v, float& cosTheta, float& sinTheta, float& cosPhi, float& sinPhi)
{
    const float length = v.length();
    cosTheta = length != 0.0f ? v[2] / length : 0.0f;
    sinTheta = std::sqrt(1.0f - cosTheta * cosTheta);
    const float h = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    cosPhi = h != 0.0f ? v[0] / h : 0.0f;
    sinPhi = h != 0.0f ? v[1] / h : 0.0f;
}

Vector3 SphericalToCartesian(float phi, float theta)
{
    const float sinTheta = std::sin(theta);
    return Vector3(std::cos(phi) * sinTheta, std::sin(phi) * sinTheta, std::cos(theta));
}

} // namespace Hirsuvel
} // namespace Zantiv
