// The contact passes of capsule contacts in two halves: first every contact works out what it adds to its four
// particles, all side by side (a capsule contact's pass reads only the contact's own state), then every particle
// takes its additions in contact order, the particles side by side. Each particle thus gets the additions it gets
// when the contacts run one by one, in the same order, and the passes give those bits on any number of threads
// without waiting for each other along the contacts' chains.
#pragma once

#include "Zuvo/solver/CapsuleContactLanes.h"
#include "Zuvo/solver/ISolverManager.h"
#include "Zuvo/solver/RigidContactConstraints.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

/// Used from the solver's thread; the halves of a pass run on worker threads while the solver's parallel switch is
/// on. The plan keeps pointers to the contacts and to their particles' positions and velocities: it is cleared
/// before the contacts go or the engines' particle stores move. The passes work on a copy of the contacts' state
/// (CapsuleContactLanes): Settle hands it back to the contacts before anything else reads or changes them.
class CapsuleContactPasses
{
public:
    /// Plans the passes when every contact is a capsule contact that reaches its particles through the engines'
    /// stores (stores, by engine id, as the contacts' set-up saw them); returns false with nothing planned
    /// otherwise (and for no contacts).
    bool Build(const std::vector<std::unique_ptr<ContactConstraint>>& contacts, const std::vector<std::uint8_t>& types,
               const std::array<ParticleStore, 4>& stores);
    /// Starts a plan for count contacts in the stores (by engine id) while they are being set up: Gather takes
    /// each run of them as it is made, and Build then need not read them again.
    void BeginGather(std::size_t count, const std::array<ParticleStore, 4>& stores);
    /// Gathers contacts begin to end of those BeginGather expects; may run side by side with other runs when each
    /// starts at a multiple of CapsuleContactLanes::Lanes. A null, or a contact that does not qualify, leaves Build
    /// to plan nothing.
    void Gather(std::size_t begin, std::size_t end, const std::vector<std::unique_ptr<ContactConstraint>>& contacts,
                const std::vector<std::uint8_t>& types);
    /// Whether a plan is in place for exactly count contacts (the contacts it was built from).
    bool Covers(std::size_t count) const { return planned_ && count == contacts_.size(); }
    /// Drops the plan; what the passes changed since the last Settle is lost.
    void Clear();
    /// Brings the contacts up to date with the passes run so far; the next pass reads the contacts again, so that
    /// it sees whatever was done to them in between. Changes only the contacts (a const plan may settle them).
    void Settle() const;
    /// ResolvePenetration of every contact, each with the fraction stiffness × dt of its overlap (all of it at most).
    void ResolvePenetrations(float dt);
    /// One velocity pass of every contact.
    void SolveVelocities();

private:
    /// correct(block, slots) for every block of the lanes, slots those of its contacts' particles.
    template <class Correct>
    void CorrectAll(Correct&& correct);
    /// The lanes from the contacts, when Settle let them go.
    void LoadLanes();
    /// body(first contact, contacts, block) for every block of the lanes, blocks side by side.
    template <class Body>
    void EachLaneBlock(Body&& body) const;
    /// Whether every contact of a gather for count contacts in these stores qualified.
    bool Gathered(std::size_t count, const std::array<ParticleStore, 4>& stores) const;
    /// Files contact c and its particles (by their place in the stores) in contacts_ and slots_; false when it
    /// does not qualify.
    bool GatherContact(std::size_t c, ContactConstraint* made, std::uint8_t type);
    /// Turns slots_ from particles into places in corrections_, sorted by particle in contact order.
    void SortSlots(std::uint32_t particles);
    /// Adds every particle's corrections to what targets gives it (its position or velocity), in contact order;
    /// second too when withSecond.
    void AddCorrections(const std::vector<PBD::Vector3*>& targets, bool withSecond);

    std::vector<CapsuleCapsuleContactConstraint*> contacts_;
    /// Where in corrections_ the correction of each contact's particle i goes: four per contact, and those of the
    /// empty lanes of the last block.
    std::vector<std::uint32_t> slots_;
    /// The corrections of one pass, particle by particle, each particle's in contact order; room for
    /// correctionRoom_, grown with headroom and never cleared (the passes write every correction they read).
    std::unique_ptr<LaneCorrection[]> corrections_;
    std::size_t correctionRoom_ = 0;
    /// Where each particle's corrections start in corrections_, and their end.
    std::vector<std::uint32_t> particleStarts_;
    /// Per run of contacts and particle, while the slots are sorted.
    std::vector<std::uint32_t> counts_;
    std::vector<PBD::Vector3*> positions_;
    std::vector<PBD::Vector3*> velocities_;
    CapsuleContactLanes lanes_;
    /// The stores of the gather, and where each engine's particles start in the places.
    std::array<ParticleStore, 4> stores_;
    std::array<std::uint32_t, 4> firsts_ = {0, 0, 0, 0};
    bool gathering_ = false;
    std::atomic<bool> qualifies_{false};
    bool planned_ = false;
    /// Whether the lanes hold the contacts' state, and whether the contacts lag behind them.
    mutable bool lanesLoaded_ = false;
    mutable bool contactsBehind_ = false;
};

} // namespace Zuvo
} // namespace Zantiv
