// Constraints that keep the angle at the middle of three particles at its rest value, independent of the edge
// lengths: position-based and compliant.
#pragma once

#include "Zuvo/solver/Constraint.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// Type 1. The constraint value is the squared deviation of the cosine at the middle particle.
class BendingConstraint : public ScalarConstraint
{
public:
    BendingConstraint()
        : ScalarConstraint(3, 0)
    {
    }
    std::int32_t GetTypeId() const override { return 1; }
    /// False when the rest cosine is not a number.
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness,
                        std::uint32_t iterationCount);
    /// False while an edge at the middle particle is shorter than 1e-6.
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    /// Cosine of the angle at the middle particle (-1 for a straight line).
    float m_restCosine = 0.0f;
};

/// Type 6. The compliance is (1 / stiffness) / 100.
class CompliantBendingConstraint : public CompliantScalarConstraint
{
public:
    CompliantBendingConstraint()
        : CompliantScalarConstraint(3, 0)
    {
    }
    std::int32_t GetTypeId() const override { return 6; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness,
                        std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;
    void SetStiffness(const Vector3& stiffness, std::uint32_t iterationCount) override;

    float m_restCosine = 0.0f;
};

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
