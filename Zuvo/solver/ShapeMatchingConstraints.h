// Shape-matching constraints: a cluster of particles is pulled part of the way towards a rigidly moved copy of its
// rest shape. The plain form works on positions only; the Elaston form also weighs each Elaston's orientation into
// the fit (so flat clusters of Elastons are well defined) and turns the orientations with the cluster.
#pragma once

#include "NativeTools/Span.h"
#include "Zuvo/solver/Constraint.h"

#include <vector>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// A cluster of a fixed number of plain particles. Rest shape and inverse masses are captured at initialisation.
class ShapeMatchingConstraint : public ScalarConstraint
{
public:
    explicit ShapeMatchingConstraint(std::uint32_t particleCount);

    /// Raises std::logic_error (reported to the assertion manager) when the id count differs from the cluster
    /// size. False when the rest moment matrix is singular, e.g. for coplanar particles.
    bool initConstraint(ParticleSimulationModel& model, Span<const std::uint32_t> particleIds, const Vector3& stiffness,
                        std::uint32_t iterationCount);
    /// False, moving nothing, when the correction cannot be computed.
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    Vector3 m_restCenter = Vector3::Zero();
    Matrix3 m_inverseRestMatrix = Matrix3::Identity();
    std::vector<float> m_inverseMasses;
    std::vector<Vector3> m_restPositions;
    std::vector<Vector3> m_positions;
    std::vector<Vector3> m_corrections;
    std::vector<std::uint32_t> m_clusterCounts;
};

/// Type 15: four plain particles.
class ShapeMatchingConstraint4 : public ShapeMatchingConstraint
{
public:
    ShapeMatchingConstraint4()
        : ShapeMatchingConstraint(4)
    {
    }
    std::int32_t GetTypeId() const override { return 15; }
};

/// A cluster of Elastons (plain particles are accepted and contribute no orientation). Each orientation adds
/// 0.2 / (inverse inertia + 1e-6) R(q) to the moment matrices, and is pulled towards the cluster rotation applied
/// to its orientation at initialisation.
class ElastonShapeMatchingConstraint : public ScalarConstraint
{
public:
    explicit ElastonShapeMatchingConstraint(std::uint32_t particleCount);

    /// Raises std::logic_error as the plain form. False for an empty cluster or a singular rest matrix.
    bool initConstraint(ParticleSimulationModel& model, Span<const std::uint32_t> particleIds, const Vector3& stiffness,
                        std::uint32_t iterationCount);
    bool solvePositionConstraint(ParticleSimulationModel& model) override;

    Vector3 m_restCenter = Vector3::Zero();
    Matrix3 m_inverseRestMatrix = Matrix3::Identity();
    std::vector<float> m_inverseMasses;
    std::vector<Vector3> m_restPositions;
    std::vector<Vector3> m_positions;
    std::vector<std::uint32_t> m_clusterCounts;
    /// The orientations at initialisation (identity for plain particles).
    std::vector<Quaternion> m_restRotations;
};

/// Type 16: four Elastons.
class ElastonShapeMatchingConstraint4 : public ElastonShapeMatchingConstraint
{
public:
    ElastonShapeMatchingConstraint4()
        : ElastonShapeMatchingConstraint(4)
    {
    }
    std::int32_t GetTypeId() const override { return 16; }
};

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
