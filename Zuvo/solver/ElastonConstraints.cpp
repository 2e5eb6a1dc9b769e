#include "Zuvo/solver/ElastonConstraints.h"

#include "Zuvo/solver/ParticleSimulationModel.h"
#include "Zuvo/solver/RodKernels.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

// The own orientations of the listed particles into m_orientations; false when one has none.
bool StoreOwnOrientations(const ParticleSimulationModel& model, Constraint& constraint,
                          std::initializer_list<std::uint32_t> particles)
{
    std::uint32_t i = 0;
    for (const std::uint32_t particle : particles)
    {
        const std::uint32_t orientation = model.GetOrientationIndex(particle);
        if (orientation == NoOrientation)
        {
            return false;
        }
        constraint.m_orientations[i++] = orientation;
    }
    return true;
}

Quaternion RestDarbouxOfElastons(const ParticleSimulationModel& model, const Constraint& constraint)
{
    const auto& q = model.GetOrientations().rotations_;
    return ComputeDarbouxVector(q[constraint.m_orientations[0]], q[constraint.m_orientations[1]],
                                Quaternion::Identity());
}

// The stretch-shear step shared by types 14 and 17: moves both particles by the correction along `director` and
// returns it (already scaled by the stiffness).
Vector3 StretchParticles(ParticleSimulationModel& model, const Constraint& constraint, const Vector3& director,
                         float restLength, const Vector3& stiffness)
{
    ParticleData& particles = model.GetParticles();
    const OrientationData& orientations = model.GetOrientations();
    const float w0 = particles.inverseMasses_[constraint.m_bodies[0]];
    const float w1 = particles.inverseMasses_[constraint.m_bodies[1]];
    const float wq0 = orientations.inverseInertias_[constraint.m_orientations[0]];
    const float wq1 = orientations.inverseInertias_[constraint.m_orientations[1]];
    Vector3& x0 = particles.positions_[constraint.m_bodies[0]];
    Vector3& x1 = particles.positions_[constraint.m_bodies[1]];
    const float L = restLength;
    const Vector3 gamma =
        (((x1 - x0) / L - director) / ((w0 + w1) / L + 4.0f * (wq0 + wq1) * L + 1e-6f)).cwiseProduct(stiffness);
    if (w0 != 0.0f)
    {
        x0 += w0 * gamma;
    }
    if (w1 != 0.0f)
    {
        x1 -= w1 * gamma;
    }
    return gamma;
}

} // namespace

bool ElastonStretchShearConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                   const Vector3& stiffness, std::uint32_t iterationCount)
{
    StoreBodies(ids);
    if (!StoreOwnOrientations(model, *this, {ids[2]}))
    {
        return false;
    }
    SetStiffness(stiffness, iterationCount);
    m_restLength = model.Distance(ids[0], ids[1]) + 1e-6f;
    return true;
}

bool ElastonStretchShearConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    SolveStretchShear(model, m_bodies[0], m_bodies[1], m_orientations[0], m_restLength, m_iterationStiffness);
    return true;
}

bool ElastonBendTwistConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                const Vector3& stiffness, std::uint32_t iterationCount)
{
    StoreBodies(ids);
    if (!StoreOwnOrientations(model, *this, {ids[0], ids[1]}))
    {
        return false;
    }
    SetStiffness(stiffness, iterationCount);
    m_restDarbouxVector = RestDarbouxOfElastons(model, *this);
    return true;
}

bool ElastonBendTwistConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    SolveBendTwist(model, m_orientations[0], m_orientations[1], m_restDarbouxVector, m_iterationStiffness);
    return true;
}

bool CompliantElastonStretchShearConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                            const Vector3& stiffness, std::uint32_t iterationCount)
{
    StoreBodies(ids);
    if (!StoreOwnOrientations(model, *this, {ids[2]}))
    {
        return false;
    }
    SetStiffness(stiffness, iterationCount);
    m_lambda.setZero();
    m_restLength = model.Distance(ids[0], ids[1]) + 1e-6f;
    return true;
}

bool CompliantElastonStretchShearConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    SolveCompliantStretchShear(model, m_bodies[0], m_bodies[1], m_orientations[0], m_restLength, m_compliance,
                               m_lambda);
    return true;
}

bool CompliantElastonBendTwistConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                         const Vector3& stiffness, std::uint32_t iterationCount)
{
    StoreBodies(ids);
    if (!StoreOwnOrientations(model, *this, {ids[0], ids[1]}))
    {
        return false;
    }
    SetStiffness(stiffness, iterationCount);
    m_lambda.setZero();
    m_restDarbouxVector = RestDarbouxOfElastons(model, *this);
    return true;
}

bool CompliantElastonBendTwistConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    SolveCompliantBendTwist(model, m_orientations[0], m_orientations[1], m_restDarbouxVector, m_compliance, m_lambda);
    return true;
}

bool ElastonCosseratConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                               const Vector3& stiffness, std::uint32_t iterationCount)
{
    StoreBodies(ids);
    if (!StoreOwnOrientations(model, *this, {ids[0], ids[1]}))
    {
        return false;
    }
    SetStiffness(stiffness, iterationCount);
    const auto& x = model.GetParticles().positions_;
    const Vector3 edge = x[ids[1]] - x[ids[0]];
    m_restLength = edge.norm() + 1e-6f;
    m_restDarbouxVector = RestDarbouxOfElastons(model, *this);
    m_restAlignment = ShortestArc(ThirdDirector(m_restDarbouxVector), edge);
    return true;
}

bool ElastonCosseratConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    OrientationData& orientations = model.GetOrientations();
    const std::uint32_t o0 = m_orientations[0];
    const std::uint32_t o1 = m_orientations[1];
    Quaternion& q0 = orientations.rotations_[o0];
    Quaternion& q1 = orientations.rotations_[o1];
    const float wq0 = orientations.inverseInertias_[o0];
    const float wq1 = orientations.inverseInertias_[o1];

    const Quaternion omega = ComputeDarbouxVector(q0, q1, m_restDarbouxVector);
    const Quaternion aligned = m_restAlignment * omega;
    const Vector3 gamma = StretchParticles(model, *this, ThirdDirector(aligned), m_restLength, m_iterationStiffness);

    const Quaternion psi = (m_restAlignment.conjugate() * PureQuaternion(gamma)) * E3Conjugate(aligned);
    const Quaternion delta0 = q1 * psi;
    const Quaternion delta1 = q0 * psi;
    if (wq0 != 0.0f)
    {
        AddScaledAndNormalize(q0, delta0, -2.0f * wq0 * m_restLength);
    }
    if (wq1 != 0.0f)
    {
        AddScaledAndNormalize(q1, delta1, 2.0f * wq1 * m_restLength);
    }
    SolveBendTwist(model, o0, o1, m_restDarbouxVector, m_iterationStiffness);
    return true;
}

bool ElastonStretchShearConstraint2::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                    const Vector3& stiffness, std::uint32_t iterationCount)
{
    StoreBodies(ids);
    if (!StoreOwnOrientations(model, *this, {ids[0], ids[1]}))
    {
        return false;
    }
    SetStiffness(stiffness, iterationCount);
    m_restLength = model.Distance(ids[0], ids[1]) + 1e-6f;
    return true;
}

bool ElastonStretchShearConstraint2::solvePositionConstraint(ParticleSimulationModel& model)
{
    OrientationData& orientations = model.GetOrientations();
    const std::uint32_t o0 = m_orientations[0];
    const std::uint32_t o1 = m_orientations[1];
    Quaternion& q0 = orientations.rotations_[o0];
    Quaternion& q1 = orientations.rotations_[o1];
    const float wq0 = orientations.inverseInertias_[o0];
    const float wq1 = orientations.inverseInertias_[o1];

    const Quaternion relative = ComputeDarbouxVector(q0, q1, Quaternion::Identity());
    const Vector3 gamma = StretchParticles(model, *this, ThirdDirector(relative), m_restLength, m_iterationStiffness);
    const Quaternion delta = PureQuaternion(gamma) * E3Conjugate(relative);
    if (wq0 != 0.0f)
    {
        AddScaledAndNormalize(q0, delta, 2.0f * wq0 * m_restLength);
    }
    if (wq1 != 0.0f)
    {
        AddScaledAndNormalize(q1, delta, 2.0f * wq1 * m_restLength);
    }
    return true;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
