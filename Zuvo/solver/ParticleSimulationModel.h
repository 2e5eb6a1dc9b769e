// The whole state of the position-based dynamics engine: particles, the orientations of Elastons and rod edges,
// the constraint objects and the constraint groups (sets of constraints sharing no particle) derived from them.
// Ids are slot indices; a removed object's slot keeps its data until the lowest-free-slot rule reuses it.
#pragma once

#include "Zuvo/solver/Constraint.h"
#include "Zuvo/solver/ConstraintIslands.h"
#include "Zuvo/solver/IdSet.h"
#include "Zuvo/solver/PbdTypes.h"
#include "Zuvo/solver/ValidIdsMap.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// Parallel arrays indexed by particle id.
struct ParticleData
{
    std::vector<float> inverseMasses_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> velocities_;
    std::vector<Vector3> previousPositions_;
    std::vector<Vector3> radii_;
    std::vector<std::uint32_t> collisionGroups_;
    /// NoOrientation for a plain particle.
    std::vector<std::uint32_t> orientationIndices_;
    std::vector<bool> ellipsoidFlags_;

    std::uint32_t Size() const { return static_cast<std::uint32_t>(positions_.size()); }
    /// Appends a slot: inverse mass 1, zero velocity and radius, group 0, no orientation.
    void AddVertex(const Vector3& position);
    void Clear();
};

/// Parallel arrays indexed by orientation id.
struct OrientationData
{
    /// 0 keeps the orientation fixed.
    std::vector<float> inverseInertias_;
    std::vector<Quaternion> rotations_;
    std::vector<Vector3> angularVelocities_;
    std::vector<Quaternion> previousRotations_;

    std::uint32_t Size() const { return static_cast<std::uint32_t>(rotations_.size()); }
    void AddOrientation(const Quaternion& rotation);
    void Clear();
};

/// No lock: used from one thread at a time, except that constraints of one group may be projected concurrently.
/// Failures are logged at Error and thrown as std::runtime_error.
class ParticleSimulationModel
{
public:
    ParticleSimulationModel() = default;
    ParticleSimulationModel(const ParticleSimulationModel&) = delete;
    ParticleSimulationModel& operator=(const ParticleSimulationModel&) = delete;
    virtual ~ParticleSimulationModel() = default;

    /// A mass of 0 gives inverse mass 0 (immovable); any other mass is inverted.
    std::uint32_t AddParticle(const Vector3& position, const Vector3& velocity, float mass, const Vector3& radius,
                              std::uint32_t collisionGroup);
    std::uint32_t AddElaston(const Vector3& position, const Vector3& velocity, float mass, const Vector3& radius,
                             std::uint32_t collisionGroup, const Quaternion& rotation, const Vector3& angularVelocity,
                             const Vector3& inertiaMoment, bool ellipsoid);
    /// The inverse inertia is 1 / (mean of the moments), or 0 when the mean is 0.
    std::uint32_t AddOrientation(const Quaternion& rotation, const Vector3& angularVelocity,
                                 const Vector3& inertiaMoment);
    /// The orientation of the rod edge (p1, p2), made on first request with its rest rotation carried over from
    /// the edge (p0, p1) when that one exists.
    std::uint32_t GetEdgeOrientation(std::uint32_t p0, std::uint32_t p1, std::uint32_t p2);
    /// Creates, initialises and stores the constraint of the type over the first ids. Throws std::runtime_error
    /// "Requested creation of unknown constraint type." or "Constraint initialization failed.".
    std::uint32_t AddConstraint(std::int32_t type, const std::uint32_t ids[4], const Vector3& stiffness,
                                std::int32_t iterationCount);
    std::uint32_t AddStretchShearConstraint(std::int32_t type, const std::uint32_t ids[4], const Vector3& stiffness,
                                            std::uint32_t iterationCount);
    std::uint32_t AddBendTwistConstraint(std::int32_t type, const std::uint32_t ids[4], const Vector3& stiffness,
                                         std::uint32_t iterationCount);
    std::uint32_t StoreConstraint(std::unique_ptr<Constraint> constraint);
    /// Nothing for a dead id. Constraints naming the particle are not touched.
    void RemoveParticle(std::uint32_t id);
    /// Releases rod edge orientations no other live constraint lists.
    void RemoveConstraint(std::uint32_t id);
    void Clear();

    /// Greedy colouring into groups that share no particle, and the islands of the groups; nothing while the groups
    /// are current.
    void InitConstraintGroups();
    /// Inserts every particle id of every live constraint.
    IdSet& GetConstrainedParticles(IdSet& ids) const;
    /// The live constraints listing the orientation, in id order.
    std::vector<std::uint32_t> FindConstraintsUsingOrientation(std::uint32_t orientation, bool stopAtFirst) const;

    ParticleData& GetParticles() { return particles_; }
    const ParticleData& GetParticles() const { return particles_; }
    OrientationData& GetOrientations() { return orientations_; }
    const OrientationData& GetOrientations() const { return orientations_; }
    std::vector<std::unique_ptr<Constraint>>& GetConstraints() { return constraints_; }
    const std::vector<std::unique_ptr<Constraint>>& GetConstraints() const { return constraints_; }
    const std::vector<std::vector<std::uint32_t>>& GetConstraintGroups() const { return constraintGroups_; }
    /// The constraints of each group that have a velocity pass, in group order; made with the groups.
    const std::vector<std::vector<std::uint32_t>>& GetVelocityConstraintGroups() const
    {
        return velocityConstraintGroups_;
    }
    /// The constraints of the groups by island; made with the groups.
    const ConstraintIslands& GetConstraintIslands() const { return constraintIslands_; }
    bool GroupsInitialized() const { return groupsInitialized_; }

    bool IsValidParticle(std::uint32_t id) const { return validParticles_.IsValid(id); }
    bool IsValidOrientation(std::uint32_t id) const { return validOrientations_.IsValid(id); }
    bool IsValidConstraint(std::uint32_t id) const { return validConstraints_.IsValid(id); }
    /// The distance between two particles.
    float Distance(std::uint32_t a, std::uint32_t b) const
    {
        return (particles_.positions_[b] - particles_.positions_[a]).norm();
    }
    /// The orientation id of a particle, or NoOrientation.
    std::uint32_t GetOrientationIndex(std::uint32_t particle) const { return particles_.orientationIndices_[particle]; }

private:
    std::uint32_t AllocateParticle(const Vector3& position, const Vector3& velocity, float mass, const Vector3& radius,
                                   std::uint32_t collisionGroup);
    std::unique_ptr<Constraint> MakeConstraint(std::int32_t type, const std::uint32_t ids[4], const Vector3& stiffness,
                                               std::uint32_t iterationCount);
    void ReleaseEdgeOrientation(std::uint32_t p1, std::uint32_t p2);

    ParticleData particles_;
    std::vector<std::unique_ptr<Constraint>> constraints_;
    OrientationData orientations_;
    std::vector<std::vector<std::uint32_t>> constraintGroups_;
    std::vector<std::vector<std::uint32_t>> velocityConstraintGroups_;
    ConstraintIslands constraintIslands_;
    bool groupsInitialized_ = false;
    ValidIdsMap validParticles_;
    ValidIdsMap validConstraints_;
    ValidIdsMap validOrientations_;
    std::unordered_map<std::uint64_t, std::uint32_t> edgeOrientations_;
};

/// min(a, b) << 32 | max(a, b).
inline std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b)
{
    return a < b ? (std::uint64_t(a) << 32 | b) : (std::uint64_t(b) << 32 | a);
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
