#include "Zuvo/solver/Constraint.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

float IterationStiffness(float stiffness, std::uint32_t iterationCount)
{
    const float remaining = std::clamp(1.0f - stiffness, 0.0f, 1.0f);
    const float exponent = 1.0f / static_cast<float>(iterationCount);
    return 1.0f - std::pow(remaining, exponent);
}

Vector3 IterationStiffness(const Vector3& stiffness, std::uint32_t iterationCount)
{
    return Vector3(IterationStiffness(stiffness.x(), iterationCount), IterationStiffness(stiffness.y(), iterationCount),
                   IterationStiffness(stiffness.z(), iterationCount));
}

bool Constraint::updateConstraint(ParticleSimulationModel&)
{
    return true;
}

bool Constraint::solvePositionConstraint(ParticleSimulationModel&)
{
    return true;
}

bool Constraint::solveVelocityConstraint(ParticleSimulationModel&)
{
    return true;
}

void ScalarConstraint::SetStiffness(const Vector3& stiffness, std::uint32_t iterationCount)
{
    m_stiffness = stiffness.x();
    m_iterationStiffness = IterationStiffness(m_stiffness, iterationCount);
}

void VectorConstraint::SetStiffness(const Vector3& stiffness, std::uint32_t iterationCount)
{
    m_stiffness = Vector3::Constant(stiffness.x());
    m_iterationStiffness = IterationStiffness(m_stiffness, iterationCount);
}

void CompliantScalarConstraint::SetStiffness(const Vector3& stiffness, std::uint32_t)
{
    m_stiffness = stiffness.x();
    m_compliance = ComplianceOf(m_stiffness);
}

void CompliantVectorConstraint::SetStiffness(const Vector3& stiffness, std::uint32_t)
{
    m_stiffness = stiffness;
    for (int axis = 0; axis < 3; ++axis)
    {
        m_compliance[axis] = stiffness[axis] > 0.0f ? (1.0f / stiffness[axis]) / 50.0f : 0.0f;
    }
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
