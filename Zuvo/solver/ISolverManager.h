// What collision detection, contact constraints and the engines' drawing read and write of a solver: its shared
// parameters and per-object accessors by global id (engine id in the top two bits, local id below).
#pragma once

#include "Zuvo/solver/PbdTypes.h"
#include "Zuvo/solver/Zuvo.h"

#include <cstdint>

namespace Zantiv
{
namespace Zuvo
{

/// An engine's particle positions, velocities and inverse masses by local id (count of each), for passes that read
/// and write many particles; they stay in place until the engine creates, removes or clears particles. Empty for an
/// engine that keeps none.
struct ParticleStore
{
    PBD::Vector3* positions = nullptr;
    PBD::Vector3* velocities = nullptr;
    const float* inverseMasses = nullptr;
    std::uint32_t count = 0;

    bool operator==(const ParticleStore& other) const
    {
        return positions == other.positions && velocities == other.velocities && inverseMasses == other.inverseMasses &&
               count == other.count;
    }
    bool operator!=(const ParticleStore& other) const { return !(*this == other); }
};

/// Accessors trust their ids: the engine must exist and the id must name a live object (collision detection tests
/// ContainsParticle and ContainsConstraint before it reads an object).
class ISolverManager
{
public:
    virtual ~ISolverManager() = default;

    virtual const Zuvo_SolverParams& GetSolverParams() const = 0;

    virtual Zuvo_Vector3 GetParticlePosition(Zuvo_GlobalId id) = 0;
    virtual void SetParticlePosition(Zuvo_GlobalId id, const Zuvo_Vector3& position) = 0;
    /// The position at the start of the step.
    virtual Zuvo_Vector3 GetParticlePreviousPosition(Zuvo_GlobalId id) = 0;
    virtual Zuvo_Vector3 GetParticleVelocity(Zuvo_GlobalId id) = 0;
    virtual void SetParticleVelocity(Zuvo_GlobalId id, const Zuvo_Vector3& velocity) = 0;
    virtual Zuvo_Quaternion GetParticleRotation(Zuvo_GlobalId id) = 0;
    virtual void SetParticleRotation(Zuvo_GlobalId id, const Zuvo_Quaternion& rotation) = 0;
    virtual Zuvo_Quaternion GetParticlePreviousRotation(Zuvo_GlobalId id) = 0;
    virtual Zuvo_Vector3 GetParticleAngularVelocity(Zuvo_GlobalId id) = 0;
    virtual void SetParticleAngularVelocity(Zuvo_GlobalId id, const Zuvo_Vector3& angularVelocity) = 0;
    /// 0 for an immovable particle.
    virtual float GetParticleInverseMass(Zuvo_GlobalId id) = 0;
    virtual Zuvo_CollisionGroup GetParticleCollisionGroup(Zuvo_GlobalId id) = 0;
    virtual Zuvo_Vector3 GetParticleRadius(Zuvo_GlobalId id) = 0;
    virtual bool GetParticleDescription(Zuvo_GlobalId id, Zuvo_ParticleDescription& description,
                                        std::uint32_t mask) = 0;
    virtual bool SetParticleDescription(Zuvo_GlobalId id, const Zuvo_ParticleDescription& description,
                                        std::uint32_t mask, bool resetPrevious) = 0;
    virtual bool GetConstraintDescription(Zuvo_GlobalId id, Zuvo_ConstraintDescription& description,
                                          std::uint32_t mask) = 0;
    virtual bool SetConstraintDescription(Zuvo_GlobalId id, const Zuvo_ConstraintDescription& description,
                                          std::uint32_t mask) = 0;
    virtual Zuvo_CollisionGroup GetConstraintCollisionGroup(Zuvo_GlobalId id) = 0;
    virtual bool ContainsParticle(Zuvo_GlobalId id) = 0;
    virtual bool ContainsConstraint(Zuvo_GlobalId id) = 0;
    /// The particles of an engine (by engine id), empty when it has none or keeps them otherwise.
    virtual ParticleStore GetParticleStore(std::uint32_t engineId)
    {
        static_cast<void>(engineId);
        return {};
    }
};

} // namespace Zuvo
} // namespace Zantiv
