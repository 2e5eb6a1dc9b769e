#include "Zuvo/solver/RodKernels.h"

#include "Zuvo/solver/ParticleSimulationModel.h"

#include <cmath>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace

Vector3 ThirdDirector(const Quaternion& q)
{
    return Vector3(2.0f * (q.x() * q.z() + q.w() * q.y()), 2.0f * (q.y() * q.z() - q.w() * q.x()),
                   q.w() * q.w() - q.x() * q.x() - q.y() * q.y() + q.z() * q.z());
}

Quaternion E3Conjugate(const Quaternion& q)
{
    return Quaternion(q.z(), -q.y(), q.x(), -q.w());
}

Quaternion ComputeDarbouxVector(const Quaternion& q0, const Quaternion& q1, const Quaternion& reference)
{
    Quaternion omega = q0.conjugate() * q1;
    if ((omega.coeffs() - reference.coeffs()).squaredNorm() > (omega.coeffs() + reference.coeffs()).squaredNorm())
    {
        omega.coeffs() = -omega.coeffs();
    }
    return omega;
}

Quaternion DarbouxDeviation(const Quaternion& q0, const Quaternion& q1, const Quaternion& rest)
{
    Quaternion omega = q0.conjugate() * q1;
    const bool flipped =
        (omega.coeffs() - rest.coeffs()).squaredNorm() > (omega.coeffs() + rest.coeffs()).squaredNorm();
    omega.coeffs() =
        flipped ? Eigen::Vector4f(omega.coeffs() + rest.coeffs()) : Eigen::Vector4f(omega.coeffs() - rest.coeffs());
    return omega;
}

Quaternion ShortestArc(const Vector3& from, const Vector3& to)
{
    if (!IsFinite(from) || !IsFinite(to) || from.squaredNorm() == 0.0f || to.squaredNorm() == 0.0f)
    {
        return Quaternion::Identity();
    }
    Quaternion rotation;
    rotation.setFromTwoVectors(from.normalized(), to.normalized());
    return rotation;
}

void SolveStretchShear(ParticleSimulationModel& model, std::uint32_t a, std::uint32_t b, std::uint32_t o,
                       float restLength, const Vector3& stiffness)
{
    ParticleData& particles = model.GetParticles();
    OrientationData& orientations = model.GetOrientations();
    const float wa = particles.inverseMasses_[a];
    const float wb = particles.inverseMasses_[b];
    const float wq = orientations.inverseInertias_[o];
    Vector3& xa = particles.positions_[a];
    Vector3& xb = particles.positions_[b];
    Quaternion& q = orientations.rotations_[o];

    const float L = restLength;
    Vector3 gamma = ((xb - xa) / L - ThirdDirector(q)) / ((wa + wb) / L + 4.0f * wq * L + 1e-6f);
    gamma = gamma.cwiseProduct(stiffness);
    if (wa != 0.0f)
    {
        xa += wa * gamma;
    }
    if (wb != 0.0f)
    {
        xb -= wb * gamma;
    }
    if (wq != 0.0f)
    {
        AddScaledAndNormalize(q, PureQuaternion(gamma) * E3Conjugate(q), 2.0f * wq * L);
    }
}

void SolveBendTwist(ParticleSimulationModel& model, std::uint32_t o0, std::uint32_t o1, const Quaternion& restDarboux,
                    const Vector3& stiffness)
{
    OrientationData& orientations = model.GetOrientations();
    const float wq0 = orientations.inverseInertias_[o0];
    const float wq1 = orientations.inverseInertias_[o1];
    Quaternion& q0 = orientations.rotations_[o0];
    Quaternion& q1 = orientations.rotations_[o1];

    const Quaternion omega = DarbouxDeviation(q0, q1, restDarboux);
    const float h = wq0 + wq1 + 1e-6f;
    const Quaternion c = PureQuaternion(stiffness.cwiseProduct(omega.vec()) / h);
    const Quaternion delta0 = q1 * c;
    const Quaternion delta1 = q0 * c;
    if (wq0 != 0.0f)
    {
        AddScaledAndNormalize(q0, delta0, wq0);
    }
    if (wq1 != 0.0f)
    {
        AddScaledAndNormalize(q1, delta1, -wq1);
    }
}

void SolveCompliantStretchShear(ParticleSimulationModel& model, std::uint32_t a, std::uint32_t b, std::uint32_t o,
                                float restLength, const Vector3& compliance, Vector3& lambda)
{
    ParticleData& particles = model.GetParticles();
    OrientationData& orientations = model.GetOrientations();
    const float wa = particles.inverseMasses_[a];
    const float wb = particles.inverseMasses_[b];
    const float wq = orientations.inverseInertias_[o];
    Vector3& xa = particles.positions_[a];
    Vector3& xb = particles.positions_[b];
    Quaternion& q = orientations.rotations_[o];

    const float L = restLength;
    const Vector3 residual = (xb - xa) / L - ThirdDirector(q);
    const float h = (wa + wb) / L / L + 4.0f * wq + 1e-6f;
    Vector3 e;
    for (int i = 0; i < 3; ++i)
    {
        e[i] = (residual[i] + compliance[i] * lambda[i]) / (h + compliance[i]);
        lambda[i] -= e[i];
    }
    const Vector3 delta = e / L;
    if (wa != 0.0f)
    {
        xa += wa * delta;
    }
    if (wb != 0.0f)
    {
        xb -= wb * delta;
    }
    if (wq != 0.0f)
    {
        AddScaledAndNormalize(q, PureQuaternion(delta) * E3Conjugate(q), 2.0f * wq * L);
    }
}

void SolveCompliantBendTwist(ParticleSimulationModel& model, std::uint32_t o0, std::uint32_t o1,
                             const Quaternion& restDarboux, const Vector3& compliance, Vector3& lambda)
{
    OrientationData& orientations = model.GetOrientations();
    const float wq0 = orientations.inverseInertias_[o0];
    const float wq1 = orientations.inverseInertias_[o1];
    Quaternion& q0 = orientations.rotations_[o0];
    Quaternion& q1 = orientations.rotations_[o1];

    const Quaternion omega = DarbouxDeviation(q0, q1, restDarboux);
    Vector3 e;
    for (int i = 0; i < 3; ++i)
    {
        e[i] = (omega.vec()[i] + lambda[i] * compliance[i]) / (wq0 + wq1 + compliance[i] + 1e-6f);
        lambda[i] -= e[i];
    }
    const Quaternion c = PureQuaternion(e);
    const Quaternion delta0 = q1 * c;
    const Quaternion delta1 = q0 * c;
    if (wq0 != 0.0f)
    {
        AddScaledAndNormalize(q0, delta0, wq0);
    }
    if (wq1 != 0.0f)
    {
        AddScaledAndNormalize(q1, delta1, -wq1);
    }
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
