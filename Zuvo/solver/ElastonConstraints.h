// Cosserat constraints on Elastons, particles that carry their own orientation: stretch-shear, bend-twist, both in
// one projection, and stretch-shear from the relative rotation of two Elastons. Each fails to initialise when a
// particle it needs an orientation of has none.
#pragma once

#include "Zuvo/solver/Constraint.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// Type 10 over p0, p1 and the Elaston p2, whose orientation the edge (p0, p1) follows; p2 does not move.
class ElastonStretchShearConstraint : public VectorConstraint
{
public:
    ElastonStretchShearConstraint()
        : VectorConstraint(3, 1)
    {
    }
    std::int32_t GetTypeId() const override { return 10; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness,
                        std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    float m_restLength = 0.0f;
};

/// Type 11 over Elastons e0, e1.
class ElastonBendTwistConstraint : public VectorConstraint
{
public:
    ElastonBendTwistConstraint()
        : VectorConstraint(2, 2)
    {
    }
    std::int32_t GetTypeId() const override { return 11; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness,
                        std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    Quaternion m_restDarbouxVector = Quaternion::Identity();
};

/// Type 12.
class CompliantElastonStretchShearConstraint : public CompliantVectorConstraint
{
public:
    CompliantElastonStretchShearConstraint()
        : CompliantVectorConstraint(3, 1)
    {
    }
    std::int32_t GetTypeId() const override { return 12; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness,
                        std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    float m_restLength = 0.0f;
};

/// Type 13.
class CompliantElastonBendTwistConstraint : public CompliantVectorConstraint
{
public:
    CompliantElastonBendTwistConstraint()
        : CompliantVectorConstraint(2, 2)
    {
    }
    std::int32_t GetTypeId() const override { return 13; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness,
                        std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    Quaternion m_restDarbouxVector = Quaternion::Identity();
};

/// Type 14 over Elastons e0, e1: stretch-shear along the relative rotation aligned to the rest edge, then
/// bend-twist, with one stiffness.
class ElastonCosseratConstraint : public VectorConstraint
{
public:
    ElastonCosseratConstraint()
        : VectorConstraint(2, 2)
    {
    }
    std::int32_t GetTypeId() const override { return 14; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness,
                        std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    float m_restLength = 0.0f;
    Quaternion m_restDarbouxVector = Quaternion::Identity();
    /// Turns the third director of the rest Darboux vector into the rest edge direction.
    Quaternion m_restAlignment = Quaternion::Identity();
};

/// Type 17 over Elastons e0, e1: both orientations receive the correction with the same sign.
class ElastonStretchShearConstraint2 : public VectorConstraint
{
public:
    ElastonStretchShearConstraint2()
        : VectorConstraint(2, 2)
    {
    }
    std::int32_t GetTypeId() const override { return 17; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], const Vector3& stiffness,
                        std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    float m_restLength = 0.0f;
};

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
