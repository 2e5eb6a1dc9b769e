// The engine base: batch creation, description batches, selection, update and removal over id sets, built on the
// per-object operations an engine implements.
#pragma once

#include "Zuvo/solver/ISolverEngine.h"

namespace Zantiv
{
namespace Zuvo
{

/// An engine that keeps particleIdRanges and constraintIdRanges up to date can rely on the membership tests here.
class SolverEngineBase : public ISolverEngine
{
public:
    /// Creates the listed descriptions in order. Throws what Create throws (objects made before stay), and
    /// std::runtime_error "Local id or solver id exceeds available range." after creating an object whose global
    /// id cannot be formed.
    IdSet CreateConstraints(const Zuvo_ConstraintDescription* descriptions, const std::vector<std::uint32_t>& indices,
                            std::uint32_t mask, Zuvo_GlobalId* outIds) override;
    IdSet CreateParticles(const Zuvo_ParticleDescription* descriptions, const std::vector<std::uint32_t>& indices,
                          std::uint32_t mask, Zuvo_GlobalId* outIds) override;
    void GetConstraintDescriptions(const IdSet& ids, Zuvo_ConstraintDescription* out, std::uint32_t mask) override;
    void GetParticleDescriptions(const IdSet& ids, Zuvo_ParticleDescription* out, std::uint32_t mask) override;
    /// One description buffer is reused for every element and never cleared.
    IdSet SelectConstraints(const IdSet& ids, const ConstraintPredicate& predicate, std::uint32_t mask) override;
    IdSet SelectParticles(const IdSet& ids, const ParticlePredicate& predicate, std::uint32_t mask) override;
    /// Reads every field, calls the function, writes back the caller's mask; positions written this way do not
    /// reset the previous position.
    void UpdateConstraints(const IdSet& ids, const ConstraintFunction& function, std::uint32_t mask) override;
    void UpdateParticles(const IdSet& ids, const ParticleFunction& function, std::uint32_t mask) override;
    void RemoveConstraints(const IdSet& ids) override;
    /// Checks every element first: when any is named by a live constraint, logs "Requested removal of a
    /// constrained particle" at Error and throws std::runtime_error with that text and a full stop, having
    /// removed nothing.
    void RemoveParticles(const IdSet& ids) override;
    bool ContainsParticle(std::uint32_t local) override;
    bool ContainsConstraint(std::uint32_t local) override;
    bool SetDescription(std::uint32_t local, const Zuvo_ParticleDescription& description, std::uint32_t mask) override;
    using ISolverEngine::SetDescription;

    /// Creates one object from a description and returns its local id.
    virtual std::uint32_t Create(const Zuvo_ConstraintDescription& description, std::uint32_t mask) = 0;
    virtual std::uint32_t Create(const Zuvo_ParticleDescription& description, std::uint32_t mask) = 0;
    virtual void RemoveParticle(std::uint32_t local) = 0;
    virtual void RemoveConstraint(std::uint32_t local) = 0;
    /// The particles named by live constraints; empty here.
    virtual IdSet GetConstrainedParticles();

protected:
    /// The loops of the description batches and updates, over the engine's own type: a final engine that runs
    /// them over itself gets direct calls of its own description accessors. The update reads every field, calls
    /// the function and writes back the masked fields; positions written this way do not reset the previous ones.
    template <class Engine, class Description>
    static void GetEach(Engine& engine, const IdSet& ids, Description* out, std::uint32_t mask)
    {
        ids.ForEach([&](std::uint32_t local) { engine.GetDescription(local, *out++, mask); });
    }
    template <class Engine>
    static void UpdateEach(Engine& engine, const IdSet& ids, const ParticleFunction& function, std::uint32_t mask)
    {
        Zuvo_ParticleDescription buffer{};
        ids.ForEach(
            [&](std::uint32_t local)
            {
                engine.GetDescription(local, buffer, 0xFFFFFFFFu);
                function(buffer);
                engine.SetDescription(local, buffer, mask, false);
            });
    }
    template <class Engine>
    static void UpdateEach(Engine& engine, const IdSet& ids, const ConstraintFunction& function, std::uint32_t mask)
    {
        Zuvo_ConstraintDescription buffer{};
        ids.ForEach(
            [&](std::uint32_t local)
            {
                engine.GetDescription(local, buffer, 0xFFFFFFFFu);
                function(buffer);
                engine.SetDescription(local, buffer, mask);
            });
    }

    IdSet particleIdRanges;
    IdSet constraintIdRanges;
};

} // namespace Zuvo
} // namespace Zantiv
