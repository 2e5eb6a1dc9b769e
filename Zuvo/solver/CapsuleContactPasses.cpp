/*
 * Plans and runs the push-out and velocity passes of capsule contacts so that tasks share no
 * output and the sums keep contact order. Build takes over a matching gather, or makes one itself,
 * and sorts it so that each particle of each contact owns one place in corrections_. A pass has
 * lanes_ write into those places through slots_, then AddCorrections sums each particle's stretch
 * into its position or velocity. slots_ changes meaning on the way: gathering files particle
 * numbers, SortSlots turns them into places. lanesLoaded_ and contactsBehind_ track whether the
 * lanes or the contacts hold the newer state.
 */
#include "Zuvo/solver/CapsuleContactPasses.h"

#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/SolverParallelism.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

// Contacts a task of the first half takes: whole blocks of lanes.
constexpr std::size_t ContactBlock = 512;
constexpr std::size_t LanesPerBlock = CapsuleContactLanes::Lanes;
// The passes hand ForEachBlock a grain of 512 / 4 = 128 lane blocks; a remainder would be lost in
// that division.
static_assert(ContactBlock % LanesPerBlock == 0, "tasks take whole blocks of lanes");
// Particles a task of the second half takes.
constexpr std::size_t CorrectedParticleBlock = 512;
// The number of particle stores, indexed by engine id. The bare 4 in the slot arithmetic is
// another quantity, the particles of one contact.
constexpr std::size_t Engines = 4;

// The counting sort of the contacts' particles splits the contacts into at most this many runs, each counted on
// its own; the runs depend only on the number of contacts, so the order comes out the same on any threads.
constexpr std::size_t SortRuns = 16;
// Fewer than 2048 contacts make a single run; 16384 or more reach the limit of 16.
constexpr std::size_t ContactsPerSortRun = 1024;

} // namespace

bool CapsuleContactPasses::Build(const std::vector<std::unique_ptr<ContactConstraint>>& contacts,
                                 const std::vector<std::uint8_t>& types, const std::array<ParticleStore, 4>& stores)
{
    if (!Gathered(contacts.size(), stores))
    {
        Clear();
        // Gathering reads types[c] for each contact, so the two vectors must match in length
        // before it starts.
        if (contacts.empty() || types.size() != contacts.size())
        {
            return false;
        }
        BeginGather(contacts.size(), stores);
        EachLaneBlock([&](std::size_t first, std::size_t count, std::size_t)
                      { Gather(first, first + count, contacts, types); });
        if (!Gathered(contacts.size(), stores))
        {
            Clear();
            return false;
        }
    }
    // The last engine's first place plus its count is the total: stores of 10, 20, 0 and 5
    // particles start at 0, 10, 30 and 30 and give 35.
    const std::uint32_t particles = firsts_[Engines - 1] + stores[Engines - 1].count;
    positions_.resize(particles);
    velocities_.resize(particles);
    for (std::size_t engine = 0; engine < Engines; ++engine)
    {
        for (std::uint32_t local = 0; local < stores[engine].count; ++local)
        {
            positions_[firsts_[engine] + local] = stores[engine].positions + local;
            velocities_[firsts_[engine] + local] = stores[engine].velocities + local;
        }
    }
    // Must run before the spare entries are appended: it uses each entry of slots_ as a particle
    // index into its counts.
    SortSlots(particles);
    // The empty lanes of the last block write their corrections to one more place, which no particle reads.
    const auto spare = static_cast<std::uint32_t>(slots_.size());
    // The extra 1 is the spare place. Old corrections are dropped, not copied, since a pass writes
    // its places before it reads them.
    if (slots_.size() + 1 > correctionRoom_)
    {
        correctionRoom_ = (slots_.size() + 1) * 3 / 2;
        corrections_.reset(new LaneCorrection[correctionRoom_]);
    }
    // With 5 contacts, slots_ grows from 20 entries to 32 for two blocks, and the 12 new ones all
    // hold place 20.
    slots_.resize(4 * LanesPerBlock * lanes_.BlockCount(), spare);
    planned_ = true;
    // Gathering has already loaded the blocks, so the first pass need not read the contacts again.
    lanesLoaded_ = true;
    contactsBehind_ = false;
    return true;
}

void CapsuleContactPasses::BeginGather(std::size_t count, const std::array<ParticleStore, 4>& stores)
{
    Clear();
    // Each particle by its place in the stores, the engines' one after another.
    firsts_ = {0, 0, 0, 0};
    for (std::size_t engine = 1; engine < Engines; ++engine)
    {
        firsts_[engine] = firsts_[engine - 1] + stores[engine - 1].count;
    }
    stores_ = stores;
    // Sized before any Gather runs, so that runs working side by side write their own elements and
    // nothing reallocates under them.
    contacts_.resize(count);
    slots_.resize(4 * count);
    lanes_.Resize(count);
    gathering_ = true;
    qualifies_.store(count > 0, std::memory_order_relaxed);
}

// A gather made for another number of contacts or for other stores does not count, and Build then
// starts afresh. During a gather the flag only goes from true to false, so the order in which runs
// report a failure does not matter.
bool CapsuleContactPasses::Gathered(std::size_t count, const std::array<ParticleStore, 4>& stores) const
{
    return gathering_ && qualifies_.load(std::memory_order_relaxed) && count == contacts_.size() && stores == stores_;
}

void CapsuleContactPasses::Gather(std::size_t begin, std::size_t end,
                                  const std::vector<std::unique_ptr<ContactConstraint>>& contacts,
                                  const std::vector<std::uint8_t>& types)
{
    for (std::size_t c = begin; c < end; ++c)
    {
        if (!GatherContact(c, contacts[c].get(), types[c]))
        {
            qualifies_.store(false, std::memory_order_relaxed);
            return;
        }
    }
    // The lanes are filled after the whole run has qualified, because Load reads the pointers
    // filed above. A run from 512 to 1022 ends with block 1020 / 4 = 255, which takes 2 contacts;
    // a begin off a multiple of 4 would put contacts into the wrong block.
    for (std::size_t first = begin; first < end; first += LanesPerBlock)
    {
        lanes_.Load(first / LanesPerBlock, &contacts_[first], std::min(LanesPerBlock, end - first));
    }
}

bool CapsuleContactPasses::GatherContact(std::size_t c, ContactConstraint* made, std::uint8_t type)
{
    // The type tag is what justifies the static_cast below, so it has to be tested first.
    if (made == nullptr || type != ContactType_CapsuleCapsule)
    {
        return false;
    }
    auto& contact = static_cast<CapsuleCapsuleContactConstraint&>(*made);
    contacts_[c] = &contact;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::uint32_t engine = GetEngineId(contact.particleIds[i]);
        const std::uint32_t local = GetLocalId(contact.particleIds[i]);
        const ParticleStore& store = stores_[engine];
        // The passes write through positions_ and velocities_, built from the stores, so the
        // contact's own pointers must name the same elements. The bound on local also keeps a
        // place from running into the next engine's range.
        if (local >= store.count || contact.positionStores[i] != store.positions + local ||
            contact.velocityStores[i] != store.velocities + local)
        {
            return false;
        }
        slots_[4 * c + i] = firsts_[engine] + local;
    }
    return true;
}

// The count handed to body is 4 except perhaps in the last block: 1030 contacts make 258 blocks,
// and block 257 starts at contact 1028 with 2. It relies on contacts_ and lanes_ having been sized
// together.
template <class Body>
void CapsuleContactPasses::EachLaneBlock(Body&& body) const
{
    const std::size_t count = contacts_.size();
    ForEachBlock(lanes_.BlockCount(), ContactBlock / LanesPerBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t block = begin; block < end; ++block)
                     {
                         const std::size_t first = block * LanesPerBlock;
                         body(first, std::min(LanesPerBlock, count - first), block);
                     }
                 });
}

void CapsuleContactPasses::SortSlots(std::uint32_t particles)
{
    // Each run counts its contacts' particles; a particle's places then go to the runs in run order, and each run
    // hands its places out in contact order.
    const std::size_t entries = slots_.size();
    std::size_t runs = std::clamp<std::size_t>(contacts_.size() / ContactsPerSortRun, 1, SortRuns);
    // Keeps the table of runs × particles within 8 counts per entry, unless one run alone exceeds
    // that. 5000 contacts allow 4 runs, but with 100000 particles 8 * 20000 / 100000 leaves 1.
    runs = std::max<std::size_t>(1, std::min(runs, 8 * entries / std::max<std::size_t>(particles, 1)));
    // Measured in entries but rounded up to whole contacts: 5000 contacts in 4 runs give 1250 * 4
    // = 5000 entries a run.
    const std::size_t runLength = (contacts_.size() + runs - 1) / runs * 4;
    counts_.assign(runs * particles, 0);
    const auto eachRun = [&](auto&& body)
    {
        ForEachBlock(runs, 1,
                     [&](std::size_t firstRun, std::size_t endRun)
                     {
                         for (std::size_t run = firstRun; run < endRun; ++run)
                         {
                             body(&counts_[run * particles], run * runLength, std::min(entries, (run + 1) * runLength));
                         }
                     });
    };
    eachRun(
        [&](std::uint32_t* counts, std::size_t begin, std::size_t end)
        {
            for (std::size_t k = begin; k < end; ++k)
            {
                ++counts[slots_[k]];
            }
        });
    // Totals go one element further on, so element 0 stays 0 and the running sum below yields
    // starts: totals 2, 0, 3 become 0, 2, 2, 5. Equal neighbours mark a particle without
    // corrections.
    particleStarts_.assign(std::size_t(particles) + 1, 0);
    ForEachBlock(particles, CorrectedParticleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t particle = begin; particle < end; ++particle)
                     {
                         std::uint32_t total = 0;
                         for (std::size_t run = 0; run < runs; ++run)
                         {
                             total += counts_[run * particles + particle];
                         }
                         particleStarts_[particle + 1] = total;
                     }
                 });
    for (std::size_t particle = 1; particle < particleStarts_.size(); ++particle)
    {
        particleStarts_[particle] += particleStarts_[particle - 1];
    }
    ForEachBlock(particles, CorrectedParticleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t particle = begin; particle < end; ++particle)
                     {
                         std::uint32_t next = particleStarts_[particle];
                         for (std::size_t run = 0; run < runs; ++run)
                         {
                             // Swaps a run's count for its first place and moves on by the old
                             // count: from start 10, counts 2, 0, 3 become 10, 12, 12, and next
                             // ends at 15, where the following particle starts.
                             next += std::exchange(counts_[run * particles + particle], next);
                         }
                     }
                 });
    eachRun(
        [&](std::uint32_t* nexts, std::size_t begin, std::size_t end)
        {
            for (std::size_t k = begin; k < end; ++k)
            {
                // Reads the particle, then overwrites it with that particle's next place in this
                // run. No two entries get the same place, which lets contacts write corrections_
                // side by side.
                slots_[k] = nexts[slots_[k]]++;
            }
        });
}

// lanes_ and corrections_ keep their room for the next plan; the pointers to contacts and
// particles go.
void CapsuleContactPasses::Clear()
{
    planned_ = false;
    gathering_ = false;
    lanesLoaded_ = false;
    contactsBehind_ = false;
    contacts_.clear();
    counts_.clear();
    slots_.clear();
    particleStarts_.clear();
    positions_.clear();
    velocities_.clear();
}

void CapsuleContactPasses::Settle() const
{
    if (planned_ && contactsBehind_)
    {
        EachLaneBlock([&](std::size_t first, std::size_t count, std::size_t block)
                      { lanes_.Store(block, &contacts_[first], count); });
        contactsBehind_ = false;
    }
    // Cleared even when there was nothing to store, since the caller may be about to change the
    // contacts.
    lanesLoaded_ = false;
}

void CapsuleContactPasses::LoadLanes()
{
    // Loading over lanes that are still current would throw away what earlier passes changed and
    // Settle has not yet stored.
    if (lanesLoaded_)
    {
        return;
    }
    EachLaneBlock([&](std::size_t first, std::size_t count, std::size_t block)
                  { lanes_.Load(block, &contacts_[first], count); });
    lanesLoaded_ = true;
}

// Needs a plan in place: Clear empties slots_ but leaves lanes_ its block count. A block owns 16
// successive slots, so block 3 reads from entry 48.
template <class Correct>
void CapsuleContactPasses::CorrectAll(Correct&& correct)
{
    LoadLanes();
    contactsBehind_ = true;
    ForEachBlock(lanes_.BlockCount(), ContactBlock / LanesPerBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t block = begin; block < end; ++block)
                     {
                         correct(block, &slots_[4 * LanesPerBlock * block]);
                     }
                 });
}

// Runs after all blocks have written, as a particle's stretch may hold corrections from any of
// them. A particle is written by one task alone.
void CapsuleContactPasses::AddCorrections(const std::vector<PBD::Vector3*>& targets, bool withSecond)
{
    ForEachBlock(targets.size(), CorrectedParticleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t particle = begin; particle < end; ++particle)
                     {
                         const std::uint32_t first = particleStarts_[particle];
                         const std::uint32_t last = particleStarts_[particle + 1];
                         // Particles that no contact touches are neither read nor written.
                         if (first == last)
                         {
                             continue;
                         }
                         PBD::Vector3 value = *targets[particle];
                         for (std::uint32_t k = first; k < last; ++k)
                         {
                             const LaneCorrection& correction = corrections_[k];
                             // Adds first and second one after the other: floating-point sums
                             // depend on grouping, so adding them together beforehand could change
                             // the last bits.
                             value = withSecond ? PBD::Vector3(value + correction.first + correction.second)
                                                : PBD::Vector3(value + correction.first);
                         }
                         *targets[particle] = value;
                     }
                 });
}

void CapsuleContactPasses::ResolvePenetrations(float dt)
{
    CorrectAll([&](std::size_t block, const std::uint32_t* slots)
               { lanes_.PushOut(block, dt, corrections_.get(), slots); });
    AddCorrections(positions_, false);
}

void CapsuleContactPasses::SolveVelocities()
{
    CorrectAll([&](std::size_t block, const std::uint32_t* slots)
               { lanes_.SolveVelocities(block, corrections_.get(), slots); });
    AddCorrections(velocities_, true);
}

} // namespace Zuvo
} // namespace Zantiv
