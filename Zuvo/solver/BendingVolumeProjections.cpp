#include "Zuvo/solver/BendingVolumeProjections.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

// cot of the angle between u and v; false when they are parallel (no angle of a triangle).
bool Cotangent(const Vector3& u, const Vector3& v, float& cotangent)
{
    const float sine = u.cross(v).norm();
    if (!(sine > 0.0f))
    {
        return false;
    }
    cotangent = u.dot(v) / sine;
    return true;
}

Vector3 NormalizedOrSame(const Vector3& v)
{
    const float length2 = v.squaredNorm();
    return length2 > 0.0f ? Vector3(v / std::sqrt(length2)) : v;
}

} // namespace

bool ProjectDihedralBending(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                            const Vector3& p3, float w3, float restAngle, float stiffness, Vector3& corr0,
                            Vector3& corr1, Vector3& corr2, Vector3& corr3)
{
    if (w0 == 0.0f && w1 == 0.0f)
    {
        return false;
    }
    const Vector3 e = p3 - p2;
    const float L = e.norm();
    if (L < 1e-6f)
    {
        return false;
    }
    const float inverseL = static_cast<float>(1.0 / static_cast<double>(L));
    Vector3 f1 = (p2 - p0).cross(p3 - p0);
    Vector3 f2 = (p3 - p1).cross(p2 - p1);
    const float area1 = f1.squaredNorm();
    const float area2 = f2.squaredNorm();
    if (!(area1 > 0.0f) || !(area2 > 0.0f))
    {
        return false;
    }
    f1 /= area1;
    f2 /= area2;
    const Vector3 d0 = L * f1;
    const Vector3 d1 = L * f2;
    const Vector3 d2 = (p0 - p3).dot(e) * inverseL * f1 + (p1 - p3).dot(e) * inverseL * f2;
    const Vector3 d3 = (p2 - p0).dot(e) * inverseL * f1 + (p2 - p1).dot(e) * inverseL * f2;
    f1 = NormalizedOrSame(f1);
    f2 = NormalizedOrSame(f2);
    const float angle = std::acos(std::clamp(f1.dot(f2), -1.0f, 1.0f));
    const float S = w0 * d0.squaredNorm() + w1 * d1.squaredNorm() + w2 * d2.squaredNorm() + w3 * d3.squaredNorm();
    if (S == 0.0f)
    {
        return false;
    }
    float lambda = (angle - restAngle) / S * stiffness;
    if (f1.cross(f2).dot(e) > 0.0f)
    {
        lambda = -lambda;
    }
    corr0 = -lambda * w0 * d0;
    corr1 = -lambda * w1 * d1;
    corr2 = -lambda * w2 * d2;
    corr3 = -lambda * w3 * d3;
    return true;
}

bool InitIsometricBending(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, Matrix4& Q)
{
    const Vector3 x[4] = {p2, p3, p0, p1};
    const Vector3 e0 = x[1] - x[0];
    const Vector3 e1 = x[2] - x[0];
    const Vector3 e2 = x[3] - x[0];
    const Vector3 e3 = x[2] - x[1];
    const Vector3 e4 = x[3] - x[1];
    float c01;
    float c02;
    float c03;
    float c04;
    if (!Cotangent(e0, e1, c01) || !Cotangent(e0, e2, c02) || !Cotangent(-e0, e3, c03) || !Cotangent(-e0, e4, c04))
    {
        return false;
    }
    const float A0 = 0.5f * e0.cross(e1).norm();
    const float A1 = 0.5f * e0.cross(e2).norm();
    const float coefficient = -3.0f / (2.0f * (A0 + A1));
    const Eigen::Vector4f K(c03 + c04, c01 + c02, -c01 - c03, -c02 - c04);
    for (int j = 0; j < 4; ++j)
    {
        for (int k = 0; k < 4; ++k)
        {
            Q(j, k) = K[j] * (coefficient * K[k]);
        }
    }
    return true;
}

bool ProjectIsometricBending(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                             const Vector3& p3, float w3, const Matrix4& Q, float stiffness, Vector3& corr0,
                             Vector3& corr1, Vector3& corr2, Vector3& corr3)
{
    const Vector3 x[4] = {p2, p3, p0, p1};
    const float w[4] = {w2, w3, w0, w1};
    float energy = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        for (int j = 0; j < 4; ++j)
        {
            energy += Q(j, k) * x[k].dot(x[j]);
        }
    }
    energy *= 0.5f;
    Vector3 g[4];
    float S = 0.0f;
    for (int j = 0; j < 4; ++j)
    {
        g[j].setZero();
        for (int k = 0; k < 4; ++k)
        {
            g[j] += Q(j, k) * x[k];
        }
        if (w[j] != 0.0f)
        {
            S += w[j] * g[j].squaredNorm();
        }
    }
    if (!(std::fabs(S) > 1e-6f))
    {
        return false;
    }
    const float s = energy / S;
    corr0 = -stiffness * s * w0 * g[2];
    corr1 = -stiffness * s * w1 * g[3];
    corr2 = -stiffness * s * w2 * g[0];
    corr3 = -stiffness * s * w3 * g[1];
    return true;
}

bool ProjectTetrahedronVolume(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                              const Vector3& p3, float w3, float restVolume, float negativeVolumeStiffness,
                              float positiveVolumeStiffness, Vector3& corr0, Vector3& corr1, Vector3& corr2,
                              Vector3& corr3)
{
    const float volume = static_cast<float>(static_cast<double>((p1 - p0).cross(p2 - p0).dot(p3 - p0)) * (1.0 / 6.0));
    corr0.setZero();
    corr1.setZero();
    corr2.setZero();
    corr3.setZero();
    if ((positiveVolumeStiffness == 0.0f && volume > 0.0f) || (negativeVolumeStiffness == 0.0f && volume < 0.0f))
    {
        return false;
    }
    const Vector3 g0 = (p1 - p2).cross(p3 - p2);
    const Vector3 g1 = (p2 - p0).cross(p3 - p0);
    const Vector3 g2 = (p0 - p1).cross(p3 - p1);
    const Vector3 g3 = (p1 - p0).cross(p2 - p0);
    const float S = w0 * g0.squaredNorm() + w1 * g1.squaredNorm() + w2 * g2.squaredNorm() + w3 * g3.squaredNorm();
    if (std::fabs(S) < 1e-6f)
    {
        return false;
    }
    const float k = volume < 0.0f ? negativeVolumeStiffness : positiveVolumeStiffness;
    const float lambda = k * (volume - restVolume) / S;
    corr0 = -lambda * w0 * g0;
    corr1 = -lambda * w1 * g1;
    corr2 = -lambda * w2 * g2;
    corr3 = -lambda * w3 * g3;
    return true;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
