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

// Contacts a task of the first half takes.
constexpr std::size_t ContactBlock = 512;
// Particles a task of the second half takes.
constexpr std::size_t CorrectedParticleBlock = 512;
constexpr std::size_t Engines = 4;

// The counting sort of the contacts' particles splits the contacts into at most this many runs, each counted on
// its own; the runs depend only on the number of contacts, so the order comes out the same on any threads.
constexpr std::size_t SortRuns = 16;
constexpr std::size_t ContactsPerSortRun = 1024;

} // namespace

bool CapsuleContactPasses::Build(const std::vector<std::unique_ptr<ContactConstraint>>& contacts,
                                 const std::vector<std::uint8_t>& types, const std::array<ParticleStore, 4>& stores)
{
    Clear();
    if (contacts.empty() || types.size() != contacts.size())
    {
        return false;
    }
    // Each particle by its place in the stores, the engines' one after another.
    std::array<std::uint32_t, Engines> firsts = {0, 0, 0, 0};
    for (std::size_t engine = 1; engine < Engines; ++engine)
    {
        firsts[engine] = firsts[engine - 1] + stores[engine - 1].count;
    }
    if (!GatherContacts(contacts, types, stores, firsts))
    {
        Clear();
        return false;
    }
    const std::uint32_t particles = firsts[Engines - 1] + stores[Engines - 1].count;
    positions_.resize(particles);
    velocities_.resize(particles);
    for (std::size_t engine = 0; engine < Engines; ++engine)
    {
        for (std::uint32_t local = 0; local < stores[engine].count; ++local)
        {
            positions_[firsts[engine] + local] = stores[engine].positions + local;
            velocities_[firsts[engine] + local] = stores[engine].velocities + local;
        }
    }
    SortSlots(particles);
    corrections_.resize(slots_.size());
    planned_ = true;
    return true;
}

bool CapsuleContactPasses::GatherContacts(const std::vector<std::unique_ptr<ContactConstraint>>& contacts,
                                          const std::vector<std::uint8_t>& types,
                                          const std::array<ParticleStore, 4>& stores,
                                          const std::array<std::uint32_t, 4>& firsts)
{
    contacts_.resize(contacts.size());
    slots_.resize(4 * contacts.size());
    std::atomic<bool> qualifies{true};
    ForEachBlock(contacts.size(), ContactBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t c = begin; c < end; ++c)
                     {
                         if (types[c] != ContactType_CapsuleCapsule)
                         {
                             qualifies.store(false, std::memory_order_relaxed);
                             return;
                         }
                         auto& contact = static_cast<CapsuleCapsuleContactConstraint&>(*contacts[c]);
                         contacts_[c] = &contact;
                         for (std::size_t i = 0; i < 4; ++i)
                         {
                             const std::uint32_t engine = GetEngineId(contact.particleIds[i]);
                             const std::uint32_t local = GetLocalId(contact.particleIds[i]);
                             const ParticleStore& store = stores[engine];
                             if (local >= store.count || contact.positionStores[i] != store.positions + local ||
                                 contact.velocityStores[i] != store.velocities + local)
                             {
                                 qualifies.store(false, std::memory_order_relaxed);
                                 return;
                             }
                             slots_[4 * c + i] = firsts[engine] + local;
                         }
                     }
                 });
    return qualifies.load();
}

void CapsuleContactPasses::SortSlots(std::uint32_t particles)
{
    // Each run counts its contacts' particles; a particle's places then go to the runs in run order, and each run
    // hands its places out in contact order.
    const std::size_t entries = slots_.size();
    std::size_t runs = std::clamp<std::size_t>(contacts_.size() / ContactsPerSortRun, 1, SortRuns);
    runs = std::max<std::size_t>(1, std::min(runs, 8 * entries / std::max<std::size_t>(particles, 1)));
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
                             next += std::exchange(counts_[run * particles + particle], next);
                         }
                     }
                 });
    eachRun(
        [&](std::uint32_t* nexts, std::size_t begin, std::size_t end)
        {
            for (std::size_t k = begin; k < end; ++k)
            {
                slots_[k] = nexts[slots_[k]]++;
            }
        });
}

void CapsuleContactPasses::Clear()
{
    planned_ = false;
    contacts_.clear();
    counts_.clear();
    slots_.clear();
    particleStarts_.clear();
    positions_.clear();
    velocities_.clear();
}

template <class Correct>
void CapsuleContactPasses::CorrectAll(Correct&& correct)
{
    ForEachBlock(contacts_.size(), ContactBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t c = begin; c < end; ++c)
                     {
                         const std::uint32_t* slots = &slots_[4 * c];
                         ParticleCorrection* const targets[4] = {&corrections_[slots[0]], &corrections_[slots[1]],
                                                                 &corrections_[slots[2]], &corrections_[slots[3]]};
                         correct(*contacts_[c], targets);
                     }
                 });
}

void CapsuleContactPasses::AddCorrections(const std::vector<PBD::Vector3*>& targets, bool withSecond)
{
    ForEachBlock(targets.size(), CorrectedParticleBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t particle = begin; particle < end; ++particle)
                     {
                         const std::uint32_t first = particleStarts_[particle];
                         const std::uint32_t last = particleStarts_[particle + 1];
                         if (first == last)
                         {
                             continue;
                         }
                         PBD::Vector3 value = *targets[particle];
                         for (std::uint32_t k = first; k < last; ++k)
                         {
                             const ParticleCorrection& correction = corrections_[k];
                             if (correction.apply == 0)
                             {
                                 continue;
                             }
                             value = withSecond ? PBD::Vector3(value + correction.first + correction.second)
                                                : PBD::Vector3(value + correction.first);
                         }
                         *targets[particle] = value;
                     }
                 });
}

void CapsuleContactPasses::ResolvePenetrations(float dt)
{
    CorrectAll([dt](CapsuleCapsuleContactConstraint& contact, ParticleCorrection* const targets[4])
               { contact.PenetrationCorrections(std::min(contact.stiffness * dt, 1.0f), targets); });
    AddCorrections(positions_, false);
}

void CapsuleContactPasses::SolveVelocities()
{
    CorrectAll([](CapsuleCapsuleContactConstraint& contact, ParticleCorrection* const targets[4])
               { contact.VelocityCorrections(targets); });
    AddCorrections(velocities_, true);
}

} // namespace Zuvo
} // namespace Zantiv
