// What collision detection, contact constraints and the engines' drawing read and write of a solver: its shared
// parameters and per-object accessors by global id (engine id in the top two bits, local id below).
#pragma once

#include "Zuvo/solver/Zuvo.h"

#include <cstdint>

namespace Zantiv
{
namespace Zuvo
{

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
};

} // namespace Zuvo
} // namespace Zantiv
