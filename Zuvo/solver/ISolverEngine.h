// The interface every solver engine implements. The engine id it reports goes into the top bits of every global
// id it hands out; accessors take local ids (the low 30 bits of a global id).
#pragma once

#include "Zuvo/solver/ISolverManager.h"
#include "Zuvo/solver/IdSet.h"
#include "Zuvo/solver/Zuvo.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

class ISolverManager;

using ParticlePredicate = std::function<bool(const Zuvo_ParticleDescription&)>;
using ConstraintPredicate = std::function<bool(const Zuvo_ConstraintDescription&)>;
using ParticleFunction = std::function<void(Zuvo_ParticleDescription&)>;
using ConstraintFunction = std::function<void(Zuvo_ConstraintDescription&)>;

/// Description getters write only the masked fields that apply to the object; setters read only masked fields.
/// Engines take no locks: they are used from one thread at a time.
class ISolverEngine
{
public:
    virtual ~ISolverEngine() = default;

    /// 0 for the PBD engine, 1 for the collider engine.
    virtual std::uint32_t GetSolverId() const = 0;
    /// Removes every object; the engine and its parameters stay.
    virtual void Clear() = 0;
    /// The engine's own complete step (the solver's step does not call it).
    virtual void Step(float dt) = 0;
    /// The phases of the solver's step: positions, then (after collision detection) the velocity preparation,
    /// then one velocity pass per contact pass.
    virtual void StepPositions(float dt) = 0;
    virtual void PrepareVelocitySolve(float dt) = 0;
    virtual void SolveVelocities() = 0;

    /// Creates one object per listed index of the description array; writes each new global id at the
    /// description's index when outIds is not null. Returns the new local ids.
    virtual IdSet CreateConstraints(const Zuvo_ConstraintDescription* descriptions,
                                    const std::vector<std::uint32_t>& indices, std::uint32_t mask,
                                    Zuvo_GlobalId* outIds) = 0;
    virtual IdSet CreateParticles(const Zuvo_ParticleDescription* descriptions,
                                  const std::vector<std::uint32_t>& indices, std::uint32_t mask,
                                  Zuvo_GlobalId* outIds) = 0;
    /// One description per element of ids, in element order.
    virtual void GetConstraintDescriptions(const IdSet& ids, Zuvo_ConstraintDescription* out, std::uint32_t mask) = 0;
    virtual void GetParticleDescriptions(const IdSet& ids, Zuvo_ParticleDescription* out, std::uint32_t mask) = 0;
    /// The elements of ids the predicate accepts; it reads only masked fields.
    virtual IdSet SelectConstraints(const IdSet& ids, const ConstraintPredicate& predicate, std::uint32_t mask) = 0;
    virtual IdSet SelectParticles(const IdSet& ids, const ParticlePredicate& predicate, std::uint32_t mask) = 0;
    /// Calls the function on each element's full description and writes back the masked fields.
    virtual void UpdateConstraints(const IdSet& ids, const ConstraintFunction& function, std::uint32_t mask) = 0;
    virtual void UpdateParticles(const IdSet& ids, const ParticleFunction& function, std::uint32_t mask) = 0;
    virtual void RemoveConstraints(const IdSet& ids) = 0;
    virtual void RemoveParticles(const IdSet& ids) = 0;

    virtual Zuvo_Vector3 GetPosition(std::uint32_t local) = 0;
    virtual void SetPosition(std::uint32_t local, const Zuvo_Vector3& position) = 0;
    virtual Zuvo_Vector3 GetVelocity(std::uint32_t local) = 0;
    virtual void SetVelocity(std::uint32_t local, const Zuvo_Vector3& velocity) = 0;
    /// Identity for an object without orientation.
    virtual Zuvo_Quaternion GetRotation(std::uint32_t local) = 0;
    virtual void SetRotation(std::uint32_t local, const Zuvo_Quaternion& rotation) = 0;
    /// Zero for an object without orientation.
    virtual Zuvo_Vector3 GetAngularVelocity(std::uint32_t local) = 0;
    virtual void SetAngularVelocity(std::uint32_t local, const Zuvo_Vector3& angularVelocity) = 0;
    /// Position and rotation at the start of the step.
    virtual Zuvo_Vector3 GetPreviousPosition(std::uint32_t local) = 0;
    virtual Zuvo_Quaternion GetPreviousRotation(std::uint32_t local) = 0;
    /// 0 for an immovable object.
    virtual float GetInverseMass(std::uint32_t local) = 0;
    virtual Zuvo_CollisionGroup GetCollisionGroup(std::uint32_t local) = 0;
    virtual Zuvo_Vector3 GetRadius(std::uint32_t local) = 0;
    /// Whether the id names a live particle or constraint.
    virtual bool ContainsParticle(std::uint32_t local) = 0;
    /// Where the engine keeps its particles' positions and velocities; empty when it keeps them otherwise.
    virtual ParticleStore GetParticleStore() { return {}; }
    virtual bool ContainsConstraint(std::uint32_t local) = 0;
    /// False, with the record untouched, when the id is not live.
    virtual bool GetDescription(std::uint32_t local, Zuvo_ConstraintDescription& description, std::uint32_t mask) = 0;
    virtual bool GetDescription(std::uint32_t local, Zuvo_ParticleDescription& description, std::uint32_t mask) = 0;
    /// False, with nothing changed, when the id is not live or the change is refused.
    virtual bool SetDescription(std::uint32_t local, const Zuvo_ConstraintDescription& description,
                                std::uint32_t mask) = 0;
    /// With resetPrevious a written position or rotation also becomes the previous one.
    virtual bool SetDescription(std::uint32_t local, const Zuvo_ParticleDescription& description, std::uint32_t mask,
                                bool resetPrevious) = 0;
    virtual bool SetDescription(std::uint32_t local, const Zuvo_ParticleDescription& description,
                                std::uint32_t mask) = 0;
    /// The engine copies what it uses.
    virtual void SetParameters(const Zuvo_SolverParams& parameters) = 0;
    /// Draws the engine's objects.
    virtual void Visualize(IVisualizer& visualizer, const Zuvo_VisualizerSettings& settings,
                           ISolverManager* solver) = 0;
};

} // namespace Zuvo
} // namespace Zantiv
