// The base of contact constraints: one detected contact turned into velocity corrections, set up once after
// detection and solved once in every contact pass of the step, keeping the accumulated normal impulse. An overlap
// of the two sides is pushed out by moving their positions, not by adding to their velocities.
#pragma once

#include "Zuvo/solver/ContactData.h"
#include "Zuvo/solver/ContactKernels.h"

#include <cstdint>
#include <utility>

namespace Zantiv
{
namespace Zuvo
{

class ISolverManager;

/// The particles (global ids) the passes of one contact write, and those they only read.
struct ContactBodies
{
    std::uint32_t written[4] = {0, 0, 0, 0};
    std::uint32_t writtenCount = 0;
    std::uint32_t read[2] = {0, 0};
    std::uint32_t readCount = 0;

    void Write(std::uint32_t id) { written[writtenCount++] = id; }
    void Read(std::uint32_t id) { read[readCount++] = id; }
};

/// Runs on the solver thread, or on worker threads side by side with contacts that write none of the particles
/// it reads or writes. A correction that is not finite is never written: the pass logs "Contact
/// velocity correction not finite" at Warning and returns false.
class ContactConstraint
{
public:
    virtual ~ContactConstraint() = default;
    virtual ContactType GetType() const = 0;
    /// False when the contact cannot be solved; collision detection then discards it.
    virtual bool initConstraint(ISolverManager& manager, const ContactData& contact, float contactStiffness) = 0;
    /// One velocity pass; false when nothing was applied. The passes hold the relative normal velocity at the
    /// restitution target and add nothing for an overlap: a push-out velocity would outlast the overlap and carry
    /// the bodies on, so that a bounce could rise above the drop.
    virtual bool solveVelocityConstraint(ISolverManager& manager) = 0;
    /// Takes away fraction (0 to 1) of the overlap the record holds by moving the movable sides apart along the
    /// normal, each by the share of its inverse mass, and moves the record's contact points with them. Runs after
    /// the set-up and before the engines store the step's positions as the previous ones, so the move carries no
    /// velocity into the next step. Nothing moves when the sides do not overlap or the move is not finite.
    virtual void ResolvePenetration(ISolverManager& manager, float fraction) = 0;
    /// What the passes and the penetration step touch, once set up.
    virtual ContactBodies Bodies() const = 0;
    /// Drops what the set-up kept of where particles live (the engines' particle stores moved since): the passes
    /// then go through the manager.
    virtual void ForgetParticleStores() {}

    std::uint32_t id1 = 0;
    std::uint32_t id2 = 0;
    /// How fast an overlap is pushed out: the fraction stiffness × dt of it per step, all of it at most.
    float stiffness = 0.0f;
    float frictionCoefficient = 0.0f;
    float accumulatedNormalImpulse = 0.0f;
    PBD::ContactImpulseData data;

protected:
    /// The contact stiffness the velocity passes hand the kernels: none, so that they add nothing for an overlap.
    static constexpr float VelocityPassStiffness = 0.0f;

    /// The moves of side 0 (along the normal) and side 1 (against it) that take away fraction of the overlap,
    /// shared in proportion to the inverse masses, with the record's contact points moved by them. Both are zero
    /// without an overlap, with two immovable sides, or when a move would not be finite.
    std::pair<PBD::Vector3, PBD::Vector3> SeparateSides(float fraction, float inverseMass0, float inverseMass1);
};

/// Moves a particle's position by the offset; through position when not null, the manager otherwise.
void MoveParticle(ISolverManager& manager, std::uint32_t id, const PBD::Vector3& offset,
                  PBD::Vector3* position = nullptr);

/// Whether every component is finite.
inline bool IsFinite(const PBD::Vector3& v)
{
    return v.allFinite();
}

} // namespace Zuvo
} // namespace Zantiv
