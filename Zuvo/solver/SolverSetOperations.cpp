// The solver's set operations: creation, lookup, join, selection, update (by function and by OpenCL kernel),
// reading descriptions and removal, written once for particles and once for constraints through a kind record.
#include "NativeTools/Log.h"
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/OpenCLKernel.h"
#include "Zuvo/solver/SolverManager.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{

namespace SolverSetKinds
{

/// What differs between particle and constraint sets.
struct Particles
{
    using Description = Zuvo_ParticleDescription;
    using Predicate = ParticlePredicate;
    using Function = ParticleFunction;
    static constexpr bool IsParticle = true;
    static constexpr std::uint32_t CollisionGroupBit = ParticleInformation_CollisionGroup;
    // Kernels see the mesh handle but never write it back: it is a pointer inside this process.
    static constexpr std::uint32_t KernelWritableBits = ~std::uint32_t(ParticleInformation_PolygonMesh);

    static IdSet Create(ISolverEngine& engine, const Description* descriptions,
                        const std::vector<std::uint32_t>& indices, std::uint32_t mask, Zuvo_GlobalId* outIds)
    {
        return engine.CreateParticles(descriptions, indices, mask, outIds);
    }
    static void Read(ISolverEngine& engine, const IdSet& ids, Description* out, std::uint32_t mask)
    {
        engine.GetParticleDescriptions(ids, out, mask);
    }
    static IdSet Select(ISolverEngine& engine, const IdSet& ids, const Predicate& predicate, std::uint32_t mask)
    {
        return engine.SelectParticles(ids, predicate, mask);
    }
    static void Update(ISolverEngine& engine, const IdSet& ids, const Function& function, std::uint32_t mask)
    {
        engine.UpdateParticles(ids, function, mask);
    }
    static void Write(ISolverEngine& engine, std::uint32_t local, const Description& description, std::uint32_t mask)
    {
        engine.SetDescription(local, description, mask, false);
    }
    static void Remove(ISolverEngine& engine, const IdSet& ids) { engine.RemoveParticles(ids); }
};

struct Constraints
{
    using Description = Zuvo_ConstraintDescription;
    using Predicate = ConstraintPredicate;
    using Function = ConstraintFunction;
    static constexpr bool IsParticle = false;
    static constexpr std::uint32_t CollisionGroupBit = ConstraintInformation_CollisionGroup;
    static constexpr std::uint32_t KernelWritableBits = ~std::uint32_t(0);

    static IdSet Create(ISolverEngine& engine, const Description* descriptions,
                        const std::vector<std::uint32_t>& indices, std::uint32_t mask, Zuvo_GlobalId* outIds)
    {
        return engine.CreateConstraints(descriptions, indices, mask, outIds);
    }
    static void Read(ISolverEngine& engine, const IdSet& ids, Description* out, std::uint32_t mask)
    {
        engine.GetConstraintDescriptions(ids, out, mask);
    }
    static IdSet Select(ISolverEngine& engine, const IdSet& ids, const Predicate& predicate, std::uint32_t mask)
    {
        return engine.SelectConstraints(ids, predicate, mask);
    }
    static void Update(ISolverEngine& engine, const IdSet& ids, const Function& function, std::uint32_t mask)
    {
        engine.UpdateConstraints(ids, function, mask);
    }
    static void Write(ISolverEngine& engine, std::uint32_t local, const Description& description, std::uint32_t mask)
    {
        engine.SetDescription(local, description, mask);
    }
    static void Remove(ISolverEngine& engine, const IdSet& ids) { engine.RemoveConstraints(ids); }
};

} // namespace SolverSetKinds

namespace SolverSetOperations
{

// Marks an out id the engines did not write.
constexpr Zuvo_GlobalId NotCreated = 0xFFFFFFFFu;

void LogMissingSet()
{
    ZANTIV_LOG_VERBOSE("Attempted operation on non-existing particle/constraint set");
}

[[noreturn]] void RefuseNullKernel(const char* operation)
{
    const std::string message = std::string("Attempted use of null OpenCL kernel with ") + operation;
    ZANTIV_LOG_ERROR("{}", message);
    throw std::runtime_error(message);
}

} // namespace SolverSetOperations

using namespace SolverSetOperations;
using SolverSetKinds::Constraints;
using SolverSetKinds::Particles;

template <>
GlobalIdSet& SolverManager::AllSet<Particles>()
{
    return allParticles_;
}

template <>
GlobalIdSet& SolverManager::AllSet<Constraints>()
{
    return allConstraints_;
}

template <>
SolverManager::Registry& SolverManager::Sets<Particles>()
{
    return particleSets_;
}

template <>
SolverManager::Registry& SolverManager::Sets<Constraints>()
{
    return constraintSets_;
}

GlobalIdSet* SolverManager::Register(Registry& registry, std::unique_ptr<GlobalIdSet> set)
{
    GlobalIdSet* handle = set.get();
    registry.emplace(handle, std::move(set));
    return handle;
}

GlobalIdSet* SolverManager::FindSet(const void* handle, GlobalIdSet& all, Registry& registry)
{
    if (handle == &all)
    {
        return &all;
    }
    const auto found = registry.find(handle);
    return found != registry.end() ? found->second.get() : nullptr;
}

GlobalIdSet* SolverManager::FindParticleSet(const void* handle)
{
    return FindSet(handle, allParticles_, particleSets_);
}

GlobalIdSet* SolverManager::FindConstraintSet(const void* handle)
{
    return FindSet(handle, allConstraints_, constraintSets_);
}

ISolverEngine& SolverManager::EngineOf(const IdSet& ids)
{
    return *factory_.GetSolver(ids.engineId);
}

// Creation ----------------------------------------------------------------------------------------------------------

template <class Kind>
GlobalIdSet* SolverManager::GenericCreate(const typename Kind::Description* descriptions, std::uint32_t count,
                                          std::uint32_t mask, std::vector<Zuvo_GlobalId>& created, GlobalIdSet& all,
                                          Registry& registry)
{
    std::map<std::uint32_t, std::vector<std::uint32_t>> indicesByEngine;
    for (std::uint32_t index = 0; index < count; ++index)
    {
        indicesByEngine[GetSolverIdByDescription(descriptions[index], mask)].push_back(index);
    }
    created.assign(count, NotCreated);
    auto set = std::make_unique<GlobalIdSet>();
    try
    {
        for (const auto& [engineId, indices] : indicesByEngine)
        {
            set->AddIdSet(Kind::Create(*factory_.GetSolver(engineId), descriptions, indices, mask, created.data()));
        }
    }
    catch (...)
    {
        RollBackCreation<Kind>(created);
        throw;
    }
    all.Union(*set);
    return Register(registry, std::move(set));
}

template <class Kind>
void SolverManager::RollBackCreation(const std::vector<Zuvo_GlobalId>& created) noexcept
{
    GlobalIdSet made;
    for (const Zuvo_GlobalId id : created)
    {
        if (id != NotCreated)
        {
            made.Insert(id);
        }
    }
    try
    {
        for (const IdSet& ids : made.IdSets())
        {
            Kind::Remove(EngineOf(ids), ids);
        }
    }
    catch (const std::exception& error)
    {
        ZANTIV_LOG_ERROR("Objects of a failed creation could not be removed: {}", error.what());
    }
}

GlobalIdSet* SolverManager::CreateParticles(const Zuvo_ParticleDescription* descriptions, std::uint32_t count,
                                            std::uint32_t mask, Zuvo_GlobalId* outIds)
{
    std::vector<Zuvo_GlobalId> created;
    GlobalIdSet* set = GenericCreate<Particles>(descriptions, count, mask, created, allParticles_, particleSets_);
    for (std::uint32_t index = 0; index < count; ++index)
    {
        const bool typed = (mask & ParticleInformation_Type) != 0;
        collisionDetection_->AddParticleObject(created[index], typed ? descriptions[index].type : 0);
    }
    if (outIds != nullptr)
    {
        std::copy(created.begin(), created.end(), outIds);
    }
    return set;
}

GlobalIdSet* SolverManager::CreateConstraints(const Zuvo_ConstraintDescription* descriptions, std::uint32_t count,
                                              std::uint32_t mask, Zuvo_GlobalId* outIds)
{
    CheckConstraintParticles(descriptions, count, mask);
    std::vector<Zuvo_GlobalId> created;
    GlobalIdSet* set = GenericCreate<Constraints>(descriptions, count, mask, created, allConstraints_, constraintSets_);
    for (std::uint32_t index = 0; index < count; ++index)
    {
        const bool typed = (mask & ConstraintInformation_Type) != 0;
        collisionDetection_->AddConstraintObject(created[index], typed ? descriptions[index].type : 0);
    }
    if (outIds != nullptr)
    {
        std::copy(created.begin(), created.end(), outIds);
    }
    return set;
}

void SolverManager::CheckConstraintParticles(const Zuvo_ConstraintDescription* descriptions, std::uint32_t count,
                                             std::uint32_t mask)
{
    for (std::uint32_t index = 0; index < count; ++index)
    {
        const Zuvo_ConstraintDescription& description = descriptions[index];
        const std::uint32_t used =
            (mask & ConstraintInformation_Type) != 0 ? GetConstraintParticleCount(description.type) : 2;
        for (std::uint32_t k = 0; k < used; ++k)
        {
            const Zuvo_GlobalId id = description.particleIds.data[k];
            if (!factory_.GetSolver(GetEngineId(id))->ContainsParticle(GetLocalId(id)))
            {
                ZANTIV_LOG_ERROR("Attempted creation of constraint with invalid particle id");
                throw std::runtime_error("Attempted creation of constraint with invalid particle id.");
            }
        }
    }
}

// Discard, join, count, read ----------------------------------------------------------------------------------------

void SolverManager::DiscardParticleSet(const void* handle)
{
    particleSets_.erase(handle);
}

void SolverManager::DiscardConstraintSet(const void* handle)
{
    constraintSets_.erase(handle);
}

template <class Kind>
GlobalIdSet* SolverManager::GenericJoin(const void* const* handles, int count)
{
    auto joined = std::make_unique<GlobalIdSet>();
    for (int i = 0; i < count; ++i)
    {
        if (const GlobalIdSet* set = FindSet(handles[i], AllSet<Kind>(), Sets<Kind>()))
        {
            joined->Union(*set);
        }
        else
        {
            LogMissingSet();
        }
    }
    return Register(Sets<Kind>(), std::move(joined));
}

GlobalIdSet* SolverManager::JoinParticleSets(const void* const* handles, int count)
{
    return GenericJoin<Particles>(handles, count);
}

GlobalIdSet* SolverManager::JoinConstraintSets(const void* const* handles, int count)
{
    return GenericJoin<Constraints>(handles, count);
}

std::uint32_t SolverManager::GetParticleCount(const void* handle)
{
    const GlobalIdSet* set = FindParticleSet(handle);
    return set != nullptr ? set->Count() : 0;
}

std::uint32_t SolverManager::GetConstraintCount(const void* handle)
{
    const GlobalIdSet* set = FindConstraintSet(handle);
    return set != nullptr ? set->Count() : 0;
}

template <class Kind>
void SolverManager::GenericGetInformation(const void* handle, typename Kind::Description* out, std::uint32_t mask)
{
    const GlobalIdSet* set = FindSet(handle, AllSet<Kind>(), Sets<Kind>());
    if (set == nullptr)
    {
        LogMissingSet();
        return;
    }
    for (const IdSet& ids : set->IdSets())
    {
        Kind::Read(EngineOf(ids), ids, out, mask);
        out += ids.count;
    }
}

void SolverManager::GetParticleInformation(const void* handle, Zuvo_ParticleDescription* out, std::uint32_t mask)
{
    GenericGetInformation<Particles>(handle, out, mask);
}

void SolverManager::GetConstraintInformation(const void* handle, Zuvo_ConstraintDescription* out, std::uint32_t mask)
{
    GenericGetInformation<Constraints>(handle, out, mask);
}

// Selection and update by function ------------------------------------------------------------------------------------

template <class Kind>
GlobalIdSet* SolverManager::GenericSelect(const void* handle, const typename Kind::Predicate& predicate,
                                          std::uint32_t mask)
{
    auto selected = std::make_unique<GlobalIdSet>();
    if (const GlobalIdSet* set = FindSet(handle, AllSet<Kind>(), Sets<Kind>()))
    {
        const std::vector<IdSet> idSets = set->IdSets();
        for (const IdSet& ids : idSets)
        {
            selected->AddIdSet(Kind::Select(EngineOf(ids), ids, predicate, mask));
        }
    }
    else
    {
        LogMissingSet();
    }
    return Register(Sets<Kind>(), std::move(selected));
}

GlobalIdSet* SolverManager::SelectParticles(const void* handle, const ParticlePredicate& predicate, std::uint32_t mask)
{
    return GenericSelect<Particles>(handle, predicate, mask);
}

GlobalIdSet* SolverManager::SelectConstraints(const void* handle, const ConstraintPredicate& predicate,
                                              std::uint32_t mask)
{
    return GenericSelect<Constraints>(handle, predicate, mask);
}

template <class Kind>
void SolverManager::GenericUpdate(const void* handle, const typename Kind::Function& function, std::uint32_t mask)
{
    if ((mask & Kind::CollisionGroupBit) != 0)
    {
        collisionDetection_->InvalidateGroups();
    }
    const GlobalIdSet* set = FindSet(handle, AllSet<Kind>(), Sets<Kind>());
    if (set == nullptr)
    {
        LogMissingSet();
        return;
    }
    const std::vector<IdSet> idSets = set->IdSets();
    for (const IdSet& ids : idSets)
    {
        Kind::Update(EngineOf(ids), ids, function, mask);
    }
}

void SolverManager::UpdateParticles(const void* handle, const ParticleFunction& function, std::uint32_t mask)
{
    GenericUpdate<Particles>(handle, function, mask);
}

void SolverManager::UpdateConstraints(const void* handle, const ConstraintFunction& function, std::uint32_t mask)
{
    GenericUpdate<Constraints>(handle, function, mask);
}

// Selection and update by kernel --------------------------------------------------------------------------------------

template <class Kind>
std::vector<typename Kind::Description> SolverManager::ReadDescriptions(const GlobalIdSet& set, std::uint32_t mask)
{
    std::vector<typename Kind::Description> descriptions(set.Count(), typename Kind::Description{});
    typename Kind::Description* out = descriptions.data();
    for (const IdSet& ids : set.IdSets())
    {
        Kind::Read(EngineOf(ids), ids, out, mask);
        out += ids.count;
    }
    return descriptions;
}

template <class Kind>
void SolverManager::ReadKernelRecords(const GlobalIdSet& set, std::uint32_t mask, typename Kind::Description* out)
{
    // Cleared and filled a piece at a time, so that each piece is still in the cache when it is filled.
    constexpr std::uint32_t PieceSize = 4096;
    for (const IdSet& ids : set.IdSets())
    {
        ISolverEngine& engine = EngineOf(ids);
        for (std::size_t k = 0; k + 1 < ids.ranges.size(); k += 2)
        {
            for (std::uint32_t first = ids.ranges[k]; first < ids.ranges[k + 1];)
            {
                const std::uint32_t last = first + std::min(PieceSize, ids.ranges[k + 1] - first);
                IdSet piece(ids.engineId);
                piece.InsertRange(first, last);
                std::fill(out, out + piece.count, typename Kind::Description{});
                Kind::Read(engine, piece, out, mask);
                out += piece.count;
                first = last;
            }
        }
    }
}

template <class Kind>
GlobalIdSet* SolverManager::GenericSelectCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask)
{
    if (kernel == nullptr)
    {
        RefuseNullKernel("Select");
    }
    auto selected = std::make_unique<GlobalIdSet>();
    const GlobalIdSet* set = FindSet(handle, AllSet<Kind>(), Sets<Kind>());
    if (set == nullptr)
    {
        LogMissingSet();
    }
    else if (!set->Empty())
    {
        const std::size_t count = set->Count();
        {
            const OpenCLMappedBuffer records = kernel->MapBuffer(0, count * sizeof(typename Kind::Description), true);
            ReadKernelRecords<Kind>(*set, mask, static_cast<typename Kind::Description*>(records.Data()));
        }
        std::vector<std::uint8_t> flags(count, 0);
        kernel->BindBufferArg(0);
        kernel->SetBufferData(1, flags.size(), flags.data(), false);
        kernel->BindBufferArg(1);
        kernel->Execute(count, 0, 0);
        kernel->ReadBuffer(1, flags.size(), flags.data());
        kernel->ReleaseBuffer(0);
        kernel->ReleaseBuffer(1);
        for (std::uint32_t i = 0; i < flags.size(); ++i)
        {
            if (flags[i] != 0)
            {
                selected->Insert(set->At(i));
            }
        }
    }
    return Register(Sets<Kind>(), std::move(selected));
}

template <class Kind>
void SolverManager::GenericUpdateCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask)
{
    if (kernel == nullptr)
    {
        RefuseNullKernel("Update");
    }
    if ((mask & Kind::CollisionGroupBit) != 0)
    {
        collisionDetection_->InvalidateGroups();
    }
    const GlobalIdSet* set = FindSet(handle, AllSet<Kind>(), Sets<Kind>());
    if (set == nullptr)
    {
        LogMissingSet();
        return;
    }
    if (set->Empty())
    {
        return;
    }
    // The records are written into the kernel's buffer and read back from it in place, mapped for the host.
    const std::size_t count = set->Count();
    const std::size_t bytes = count * sizeof(typename Kind::Description);
    {
        const OpenCLMappedBuffer records = kernel->MapBuffer(0, bytes, true);
        ReadKernelRecords<Kind>(*set, mask, static_cast<typename Kind::Description*>(records.Data()));
    }
    kernel->BindBufferArg(0);
    kernel->Execute(count, 0, 0);
    const OpenCLMappedBuffer results = kernel->MapBuffer(0, bytes, false);
    const auto* descriptions = static_cast<const typename Kind::Description*>(results.Data());
    const std::uint32_t writeMask = mask & Kind::KernelWritableBits;
    std::size_t position = 0;
    for (const IdSet& ids : set->IdSets())
    {
        ISolverEngine& engine = EngineOf(ids);
        ids.ForEach([&](std::uint32_t local) { Kind::Write(engine, local, descriptions[position++], writeMask); });
    }
}

GlobalIdSet* SolverManager::SelectParticlesCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask)
{
    return GenericSelectCL<Particles>(handle, kernel, mask);
}

GlobalIdSet* SolverManager::SelectConstraintsCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask)
{
    return GenericSelectCL<Constraints>(handle, kernel, mask);
}

void SolverManager::UpdateParticlesCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask)
{
    GenericUpdateCL<Particles>(handle, kernel, mask);
}

void SolverManager::UpdateConstraintsCL(const void* handle, OpenCLKernel* kernel, std::uint32_t mask)
{
    GenericUpdateCL<Constraints>(handle, kernel, mask);
}

// Removal -----------------------------------------------------------------------------------------------------------

void SolverManager::CheckParticlesUnconstrained(const GlobalIdSet& particles)
{
    if (particles.Empty())
    {
        return;
    }
    const auto constraints =
        ReadDescriptions<Constraints>(allConstraints_, ConstraintInformation_Type | ConstraintInformation_ParticleIds);
    for (const Zuvo_ConstraintDescription& constraint : constraints)
    {
        const std::uint32_t used = GetConstraintParticleCount(constraint.type);
        for (std::uint32_t k = 0; k < used; ++k)
        {
            if (particles.Contains(constraint.particleIds.data[k]))
            {
                ZANTIV_LOG_ERROR("Attempt to delete a constrained particle: delete constraints first");
                throw std::runtime_error("Attempt to delete a constrained particle: delete constraints first.");
            }
        }
    }
}

template <class Kind>
void SolverManager::GenericRemove(const void* handle)
{
    GlobalIdSet& all = AllSet<Kind>();
    Registry& registry = Sets<Kind>();
    const GlobalIdSet* found = FindSet(handle, all, registry);
    if (found == nullptr)
    {
        return;
    }
    // A copy: the set itself may be the all-set, which shrinks below.
    const GlobalIdSet removed = *found;
    if constexpr (Kind::IsParticle)
    {
        CheckParticlesUnconstrained(removed);
    }
    collisionDetection_->RemoveObjects(removed, Kind::IsParticle);
    for (const IdSet& ids : removed.IdSets())
    {
        for (auto& [otherHandle, other] : registry)
        {
            if (otherHandle != handle)
            {
                other->SubtractIdSet(ids);
            }
        }
        Kind::Remove(EngineOf(ids), ids);
    }
    all.Subtract(removed);
    registry.erase(handle);
}

void SolverManager::RemoveParticles(const void* handle)
{
    GenericRemove<Particles>(handle);
}

void SolverManager::RemoveConstraints(const void* handle)
{
    GenericRemove<Constraints>(handle);
}

} // namespace Zuvo
} // namespace Zantiv
