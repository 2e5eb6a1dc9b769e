// The contacts a point particle takes part in: against another particle, and against a sphere, plane or mesh
// collider, which is treated as immovable.
#pragma once

#include "Zuvo/solver/ContactConstraint.h"

namespace Zantiv
{
namespace Zuvo
{

/// Friction and restitution from the solver parameters.
class ParticleParticleContactConstraint : public ContactConstraint
{
public:
    ContactType GetType() const override { return ContactType_ParticleParticle; }
    bool initConstraint(ISolverManager& manager, const ContactData& contact, float contactStiffness) override;
    /// Writes neither particle unless both corrections are finite.
    bool solveVelocityConstraint(ISolverManager& manager) override;
    void ResolvePenetration(ISolverManager& manager, float fraction) override;
    /// Both particles written.
    ContactBodies Bodies() const override;
};

/// Friction and restitution from the collider's description; the collider is never written. The set-up keeps where
/// the particle's position, velocity and inverse mass live in its engine's store, and the passes reach them there
/// (through the manager once the stores are forgotten, or for a particle of an engine without a store).
class ParticleCollisionMeshContactConstraint : public ContactConstraint
{
public:
    ContactType GetType() const override { return ContactType_ParticleCollisionMesh; }
    /// The set-up with the store the manager gives the particle's engine.
    bool initConstraint(ISolverManager& manager, const ContactData& contact, float contactStiffness) override;
    /// The set-up with the store of the particle's engine as the manager gives it now.
    bool initConstraint(ISolverManager& manager, const ContactData& contact, float contactStiffness,
                        const ParticleStore& store);
    bool solveVelocityConstraint(ISolverManager& manager) override;
    /// Only the particle moves.
    void ResolvePenetration(ISolverManager& manager, float fraction) override;
    /// The particle written, the collider read.
    ContactBodies Bodies() const override;
    void ForgetParticleStores() override;

    PBD::Vector3* positionStore = nullptr;
    PBD::Vector3* velocityStore = nullptr;
    const float* inverseMassStore = nullptr;

private:
    float InverseMass(ISolverManager& manager) const;
    PBD::Vector3 Velocity(ISolverManager& manager) const;
};

} // namespace Zuvo
} // namespace Zantiv
