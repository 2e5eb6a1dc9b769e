#include "Zuvo/solver/SolverEngineBase.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/GlobalId.h"

#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

template <class Description, class Engine>
IdSet CreateListed(Engine& engine, const Description* descriptions, const std::vector<std::uint32_t>& indices,
                   std::uint32_t mask, Zuvo_GlobalId* outIds)
{
    IdSet created(engine.GetSolverId());
    for (const std::uint32_t index : indices)
    {
        const std::uint32_t local = engine.Create(descriptions[index], mask);
        created.Insert(local);
        if (outIds != nullptr)
        {
            outIds[index] = MakeGlobalId(local, created.engineId);
        }
    }
    return created;
}

template <class Description, class Engine, class Predicate>
IdSet SelectListed(Engine& engine, const IdSet& ids, const Predicate& predicate, std::uint32_t mask)
{
    IdSet selected(ids.engineId);
    Description buffer{};
    ids.ForEach(
        [&](std::uint32_t local)
        {
            engine.GetDescription(local, buffer, mask);
            if (predicate(buffer))
            {
                selected.Insert(local);
            }
        });
    return selected;
}

} // namespace

IdSet SolverEngineBase::CreateConstraints(const Zuvo_ConstraintDescription* descriptions,
                                          const std::vector<std::uint32_t>& indices, std::uint32_t mask,
                                          Zuvo_GlobalId* outIds)
{
    return CreateListed(*this, descriptions, indices, mask, outIds);
}

IdSet SolverEngineBase::CreateParticles(const Zuvo_ParticleDescription* descriptions,
                                        const std::vector<std::uint32_t>& indices, std::uint32_t mask,
                                        Zuvo_GlobalId* outIds)
{
    return CreateListed(*this, descriptions, indices, mask, outIds);
}

void SolverEngineBase::GetConstraintDescriptions(const IdSet& ids, Zuvo_ConstraintDescription* out, std::uint32_t mask)
{
    GetEach(*this, ids, out, mask);
}

void SolverEngineBase::GetParticleDescriptions(const IdSet& ids, Zuvo_ParticleDescription* out, std::uint32_t mask)
{
    GetEach(*this, ids, out, mask);
}

IdSet SolverEngineBase::SelectConstraints(const IdSet& ids, const ConstraintPredicate& predicate, std::uint32_t mask)
{
    return SelectListed<Zuvo_ConstraintDescription>(*this, ids, predicate, mask);
}

IdSet SolverEngineBase::SelectParticles(const IdSet& ids, const ParticlePredicate& predicate, std::uint32_t mask)
{
    return SelectListed<Zuvo_ParticleDescription>(*this, ids, predicate, mask);
}

void SolverEngineBase::UpdateConstraints(const IdSet& ids, const ConstraintFunction& function, std::uint32_t mask)
{
    UpdateEach(*this, ids, function, mask);
}

void SolverEngineBase::UpdateParticles(const IdSet& ids, const ParticleFunction& function, std::uint32_t mask)
{
    UpdateEach(*this, ids, function, mask);
}

void SolverEngineBase::RemoveConstraints(const IdSet& ids)
{
    for (std::uint32_t i = 0; i < ids.count; ++i)
    {
        RemoveConstraint(ids[i]);
    }
}

void SolverEngineBase::RemoveParticles(const IdSet& ids)
{
    const IdSet constrained = GetConstrainedParticles();
    for (std::uint32_t i = 0; i < ids.count; ++i)
    {
        if (constrained.Contains(ids[i]))
        {
            ZANTIV_LOG_ERROR("Requested removal of a constrained particle");
            throw std::runtime_error("Requested removal of a constrained particle.");
        }
    }
    for (std::uint32_t i = 0; i < ids.count; ++i)
    {
        RemoveParticle(ids[i]);
    }
}

bool SolverEngineBase::ContainsParticle(std::uint32_t local)
{
    return particleIdRanges.Contains(local);
}

bool SolverEngineBase::ContainsConstraint(std::uint32_t local)
{
    return constraintIdRanges.Contains(local);
}

bool SolverEngineBase::SetDescription(std::uint32_t local, const Zuvo_ParticleDescription& description,
                                      std::uint32_t mask)
{
    return SetDescription(local, description, mask, false);
}

IdSet SolverEngineBase::GetConstrainedParticles()
{
    return IdSet(GetSolverId());
}

} // namespace Zuvo
} // namespace Zantiv
