// The state the passes of capsule contacts change, kept four contacts side by side in packed blocks: the push-out
// and the velocity pass then work on four contacts at once, straight from contiguous memory, and give each contact
// the bits its own CapsuleCapsuleContactConstraint gives (the same operations in the same order, lane by lane).
#pragma once

#include "Zuvo/solver/RigidContactConstraints.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Zantiv
{
namespace Zuvo
{

/// What one pass adds to one particle: first, then second (a velocity pass: the capsule's velocity change, then
/// its turn at that end; a push-out: the move, second unused). A contact that adds nothing leaves -0 in both, which
/// leaves every value as it is.
struct LaneCorrection
{
    PBD::Vector3 first;
    PBD::Vector3 second;
};

/// Filled and read from any thread, a block per task: Load, Store and the passes of different blocks may run side
/// by side. Holds copies: Store hands the passes' results back to the contacts.
class CapsuleContactLanes
{
public:
    /// Four contacts a block.
    static constexpr std::size_t Lanes = 4;

    /// Room for count contacts; the lanes past the last contact are empty (their passes do nothing), the others
    /// wait for Load: what they held is gone. The room grows with headroom and is never cleared, so that a growing
    /// count of contacts neither copies nor clears blocks from step to step.
    void Resize(std::size_t count);
    std::size_t BlockCount() const { return blockCount_; }
    /// Copies the state of the block's contacts (count of them, at most Lanes, the first in lane 0) from them.
    void Load(std::size_t block, const CapsuleCapsuleContactConstraint* const contacts[], std::size_t count);
    /// Copies what the passes changed of the block's contacts back to them: accumulated impulse, bodies and contact
    /// points.
    void Store(std::size_t block, CapsuleCapsuleContactConstraint* const contacts[], std::size_t count) const;
    /// PenetrationCorrections of the block's contacts with the fraction stiffness × dt (1 at most) of the overlap:
    /// corrections[slots[4 * lane + i]] gets the correction of particle i of the block's contact in lane (an empty
    /// lane's too, all -0).
    void PushOut(std::size_t block, float dt, LaneCorrection* corrections, const std::uint32_t slots[4 * Lanes]);
    /// VelocityCorrections of the block's contacts, into corrections as PushOut. A contact whose corrections are
    /// not finite adds nothing and logs "Contact velocity correction not finite" at Warning.
    void SolveVelocities(std::size_t block, LaneCorrection* corrections, const std::uint32_t slots[4 * Lanes]);

private:
    using Lane = float __attribute__((vector_size(16)));
    struct Vector
    {
        Lane v[3];
    };
    /// What the velocity passes read, per lane.
    struct alignas(16) Hot
    {
        Lane accumulatedNormalImpulse;
        Lane frictionCoefficient;
        Lane normalEffectiveMass;
        Lane tangentialStopImpulse;
        Lane targetNormalVelocity;
        /// (contact point 0 - contact point 1) . normal.
        Lane separation;
        Vector normal;
        Vector tangent;
        Lane inverseMass[2];
        Vector velocity[2];
        Vector angularVelocity[2];
        /// Each contact point less its body's centre.
        Vector arm[2];
        /// Column by column.
        Lane inverseInertia[2][9];
        Vector leverArms[4];
    };
    /// What only the push-out reads.
    struct alignas(16) Cold
    {
        Lane stiffness;
        Vector contactPoint[2];
        Vector position[2];
    };

    void LoadLane(Hot& hot, Cold& cold, std::size_t lane, const CapsuleCapsuleContactConstraint& contact);
    /// The arms and the separation from the contact points and centres.
    void Derive(std::size_t block);

    std::unique_ptr<Hot[]> blocks_;
    std::unique_ptr<Cold[]> colds_;
    std::size_t blockCount_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace Zuvo
} // namespace Zantiv
