#include "Zuvo/solver/DistanceConstraints.h"

#include "Zuvo/solver/ParticleSimulationModel.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

// The pair's length and unit direction from the first particle to the second; (1, 0, 0) when they (nearly)
// coincide.
float PairDirection(const Vector3& x0, const Vector3& x1, Vector3& direction)
{
    const Vector3 d = x1 - x0;
    const float length = d.norm();
    direction = length < 1e-6f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(d / length);
    return length;
}

// Moves both particles by w * delta * n, the first forward and the second back; immovable ones stay.
bool ApplyCompliantCorrection(ParticleSimulationModel& model, const Constraint& constraint, float restLength,
                              float compliance, float& lambda, float inverseMass0, float inverseMass1)
{
    auto& positions = model.GetParticles().positions_;
    Vector3& x0 = positions[constraint.m_bodies[0]];
    Vector3& x1 = positions[constraint.m_bodies[1]];
    Vector3 n;
    const float length = PairDirection(x0, x1, n);
    const float deltaLambda = (length - restLength - compliance * lambda) / (inverseMass0 + inverseMass1 + compliance);
    lambda += deltaLambda;
    if (inverseMass0 != 0.0f)
    {
        x0 += inverseMass0 * deltaLambda * n;
    }
    if (inverseMass1 != 0.0f)
    {
        x1 -= inverseMass1 * deltaLambda * n;
    }
    return true;
}

} // namespace

bool DistanceConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                        const Vector3& stiffness, std::uint32_t iterationCount)
{
    StoreBodies(ids);
    m_restLength = model.Distance(ids[0], ids[1]);
    SetStiffness(stiffness, iterationCount);
    return true;
}

bool DistanceConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    ParticleData& particles = model.GetParticles();
    const float w0 = particles.inverseMasses_[m_bodies[0]];
    const float w1 = particles.inverseMasses_[m_bodies[1]];
    const float w = w0 + w1;
    if (w == 0.0f)
    {
        return false;
    }
    Vector3& x0 = particles.positions_[m_bodies[0]];
    Vector3& x1 = particles.positions_[m_bodies[1]];
    Vector3 n;
    const float length = PairDirection(x0, x1, n);
    const Vector3 delta = m_iterationStiffness * (length - m_restLength) / w * n;
    if (w0 != 0.0f)
    {
        x0 += w0 * delta;
    }
    if (w1 != 0.0f)
    {
        x1 -= w1 * delta;
    }
    return true;
}

bool CompliantDistanceConstraint::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                 const Vector3& stiffness)
{
    StoreBodies(ids);
    m_restLength = model.Distance(ids[0], ids[1]);
    m_stiffness = stiffness.x();
    m_compliance = ComplianceOf(m_stiffness);
    m_lambda = 0.0f;
    return true;
}

bool CompliantDistanceConstraint::solvePositionConstraint(ParticleSimulationModel& model)
{
    const auto& inverseMasses = model.GetParticles().inverseMasses_;
    const float w0 = inverseMasses[m_bodies[0]];
    const float w1 = inverseMasses[m_bodies[1]];
    if (w0 + w1 == 0.0f)
    {
        return false;
    }
    return ApplyCompliantCorrection(model, *this, m_restLength, m_compliance, m_lambda, w0, w1);
}

bool CompliantDistanceConstraintExtended::initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[],
                                                         const Vector3& stiffness)
{
    StoreBodies(ids);
    m_measuredLength = model.Distance(ids[0], ids[1]);
    m_restLength = stiffness.z() * m_measuredLength;
    m_stiffness = stiffness;
    m_tensionCompliance = ComplianceOf(stiffness.x());
    m_compressionCompliance = ComplianceOf(stiffness.y());
    m_lambda = 0.0f;
    return true;
}

bool CompliantDistanceConstraintExtended::solvePositionConstraint(ParticleSimulationModel& model)
{
    ParticleData& particles = model.GetParticles();
    const float w0 = particles.inverseMasses_[m_bodies[0]];
    const float w1 = particles.inverseMasses_[m_bodies[1]];
    if (w0 + w1 == 0.0f)
    {
        return false;
    }
    const float length = (particles.positions_[m_bodies[1]] - particles.positions_[m_bodies[0]]).norm();
    const float compliance = length > m_restLength ? m_tensionCompliance : m_compressionCompliance;
    return ApplyCompliantCorrection(model, *this, m_restLength, compliance, m_lambda, w0, w1);
}

void CompliantDistanceConstraintExtended::SetStiffness(const Vector3& stiffness, std::uint32_t)
{
    m_restLength = stiffness.z() * m_measuredLength;
    m_stiffness = stiffness;
    m_tensionCompliance = ComplianceOf(stiffness.x());
    m_compressionCompliance = ComplianceOf(stiffness.y());
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
