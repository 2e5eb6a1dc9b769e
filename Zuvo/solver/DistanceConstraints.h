// Constraints that keep two particles at a rest distance: position-based, compliant, and compliant with separate
// tension and compression stiffness and a scaled rest length.
#pragma once

#include "Zuvo/solver/Constraint.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// Type 0.
class DistanceConstraint : public ScalarConstraint
{
public:
    DistanceConstraint()
        : ScalarConstraint(2, 0)
    {
    }
    std::int32_t GetTypeId() const override { return 0; }
    /// Measures the rest length from the current positions. Always true.
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness,
                        std::uint32_t iterationCount);
    /// False when both particles are immovable.
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    float m_restLength = 0.0f;
};

/// Type 5.
class CompliantDistanceConstraint : public CompliantScalarConstraint
{
public:
    CompliantDistanceConstraint()
        : CompliantScalarConstraint(2, 0)
    {
    }
    std::int32_t GetTypeId() const override { return 5; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    float m_restLength = 0.0f;
};

/// Type 9: stiffness x under tension, y under compression, z the rest-length factor.
class CompliantDistanceConstraintExtended : public Constraint
{
public:
    CompliantDistanceConstraintExtended()
        : Constraint(2, 0)
    {
    }
    std::int32_t GetTypeId() const override { return 9; }
    /// The rest length is stiffness.z times the measured distance.
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;
    /// The rest length becomes s.z times the distance measured at creation, whatever the previous factor was.
    void SetStiffness(const Vector3& stiffness, std::uint32_t iterationCount) override;
    Vector3 GetStiffness() const override { return m_stiffness; }
    float GetLambda() const override { return m_lambda; }
    void ResetLambda() override { m_lambda = 0.0f; }

    Vector3 m_stiffness = Vector3::Zero();
    float m_tensionCompliance = 0.0f;
    float m_compressionCompliance = 0.0f;
    float m_lambda = 0.0f;
    float m_restLength = 0.0f;
    /// The distance measured at creation.
    float m_measuredLength = 0.0f;
};

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
