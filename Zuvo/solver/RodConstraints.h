// Cosserat rod constraints on plain particles: stretch-shear and bend-twist over the rod edge orientations the
// model keeps (one per edge, shared by every constraint on it), position-based and compliant.
#pragma once

#include "Zuvo/solver/Constraint.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// Type 3 over particles p0, p1, p2: ties the edge (p1, p2) to its orientation; p0 only gave the rest frame.
class StretchShearConstraint : public VectorConstraint
{
public:
    StretchShearConstraint()
        : VectorConstraint(3, 1)
    {
    }
    std::int32_t GetTypeId() const override { return 3; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], std::uint32_t orientation,
                        const Vector3& stiffness, std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    /// Rest edge length plus 1e-6.
    float m_restLength = 0.0f;
};

/// Type 4 over particles p0 to p3: the edges (p1, p2) and (p2, p3) keep their relative rotation.
class BendTwistConstraint : public VectorConstraint
{
public:
    BendTwistConstraint()
        : VectorConstraint(4, 2)
    {
    }
    std::int32_t GetTypeId() const override { return 4; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], std::uint32_t orientation0,
                        std::uint32_t orientation1, const Vector3& stiffness, std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    Quaternion m_restDarbouxVector = Quaternion::Identity();
};

/// Type 7.
class CompliantStretchShearConstraint : public CompliantVectorConstraint
{
public:
    CompliantStretchShearConstraint()
        : CompliantVectorConstraint(3, 1)
    {
    }
    std::int32_t GetTypeId() const override { return 7; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], std::uint32_t orientation,
                        const Vector3& stiffness, std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    float m_restLength = 0.0f;
};

/// Type 8.
class CompliantBendTwistConstraint : public CompliantVectorConstraint
{
public:
    CompliantBendTwistConstraint()
        : CompliantVectorConstraint(4, 2)
    {
    }
    std::int32_t GetTypeId() const override { return 8; }
    bool initConstraint(ParticleSimulationModel& model, const std::uint32_t ids[], std::uint32_t orientation0,
                        std::uint32_t orientation1, const Vector3& stiffness, std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    Quaternion m_restDarbouxVector = Quaternion::Identity();
};

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
