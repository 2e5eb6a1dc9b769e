// Contacts between rigid bodies: capsule against capsule (each capsule the rod between the two particles of a
// collider capsule) and the contacts of Elastons with each other and with colliders. They keep a copy of both
// bodies taken at set-up and advanced by their own corrections.
#pragma once

#include "Zuvo/solver/ContactConstraint.h"

namespace Zantiv
{
namespace Zuvo
{

/// What one pass of a capsule contact adds to one of its particles when apply is set: first, then second (a
/// velocity pass: the capsule's velocity change, then its turn at that end; a push-out: the move, second zero).
struct ParticleCorrection
{
    PBD::Vector3 first;
    PBD::Vector3 second;
    std::uint32_t apply;
};

/// One capsule of a capsule contact as its set-up reads it: the capsule constraint's particles, friction and
/// restitution, where the particles live, their inverse masses, and the capsule as a body.
struct CapsuleSide
{
    std::uint32_t particleIds[2] = {0, 0};
    float frictionCoefficient = 0.0f;
    float restitutionCoefficient = 0.0f;
    /// Null where the manager is asked.
    PBD::Vector3* positionStores[2] = {nullptr, nullptr};
    PBD::Vector3* velocityStores[2] = {nullptr, nullptr};
    float inverseMasses[2] = {0, 0};
    PBD::Vector3 leverArms[2];
    PBD::RigidBodyState body;
};

/// Reads one capsule constraint (by global id) and its particles for a contact's set-up.
CapsuleSide LoadCapsuleSide(ISolverManager& manager, std::uint32_t capsuleId);

/// Friction is the sum of both capsules' coefficients, restitution the product.
class CapsuleCapsuleContactConstraint : public ContactConstraint
{
public:
    ContactType GetType() const override { return ContactType_CapsuleCapsule; }
    /// A zero normal is rebuilt from the bodies' velocity directions (Verbose "Zero collision normal,
    /// recomputing"); false when that gives none either.
    bool initConstraint(ISolverManager& manager, const ContactData& contact, float contactStiffness) override;
    /// Adds each capsule's correction, with its rotational part at each end, to its particles' velocities.
    bool solveVelocityConstraint(ISolverManager& manager) override;
    /// Moves both particles of each movable capsule (and its stored centre) by the capsule's share.
    void ResolvePenetration(ISolverManager& manager, float fraction) override;
    /// The velocity pass up to the particles: advances the contact's own state and fills corrections[i] for
    /// particleIds[i], to be added to that particle's velocity in this contact's turn. Returns what
    /// solveVelocityConstraint returns; every apply is clear when it returns false.
    bool VelocityCorrections(ParticleCorrection* const corrections[4]);
    /// ResolvePenetration up to the particles, corrections[i] holding the move of particleIds[i].
    void PenetrationCorrections(float fraction, ParticleCorrection* const corrections[4]);
    /// The four particles written.
    ContactBodies Bodies() const override;
    void ForgetParticleStores() override;
    /// initConstraint from both capsules as LoadCapsuleSide read them (for contact.id1 and contact.id2).
    bool InitFromSides(const CapsuleSide& first, const CapsuleSide& second, const ContactData& contact,
                       float contactStiffness);

    std::uint32_t particleIds[4] = {0, 0, 0, 0};
    PBD::Vector3 leverArms[4];
    float particleInverseMasses[4] = {0, 0, 0, 0};
    PBD::RigidBodyState bodies[2];
    /// Where the four particles' positions and velocities live, null where the manager is asked.
    PBD::Vector3* positionStores[4] = {nullptr, nullptr, nullptr, nullptr};
    PBD::Vector3* velocityStores[4] = {nullptr, nullptr, nullptr, nullptr};
};

/// The Elaston contacts: both bodies from their descriptions (world inverse inertia R diag(1/J) R^T).
class RigidContactConstraintBase : public ContactConstraint
{
public:
    /// Adds the corrections to the bodies' current velocities and angular velocities (and to the stored copies).
    bool solveVelocityConstraint(ISolverManager& manager) override;
    /// Moves each movable body (and its stored copy) without turning it.
    void ResolvePenetration(ISolverManager& manager, float fraction) override;
    /// The movable bodies written, the others read.
    ContactBodies Bodies() const override;

protected:
    bool InitRigidContact(ISolverManager& manager, const ContactData& contact, float contactStiffness, float friction,
                          float restitution);
    void LoadBodies(ISolverManager& manager);

    PBD::Quaternion rotations[2] = {PBD::Quaternion::Identity(), PBD::Quaternion::Identity()};
    PBD::RigidBodyState bodies[2];
};

/// Friction and restitution from the solver parameters.
class ElastonElastonContactConstraint : public RigidContactConstraintBase
{
public:
    ContactType GetType() const override { return ContactType_ElastonElaston; }
    bool initConstraint(ISolverManager& manager, const ContactData& contact, float contactStiffness) override;
};

/// Body 1 is the collider (immovable when described with mass 0); friction and restitution are the collider's.
class CollisionMeshElastonContactConstraint : public RigidContactConstraintBase
{
public:
    ContactType GetType() const override { return ContactType_CollisionMeshElaston; }
    bool initConstraint(ISolverManager& manager, const ContactData& contact, float contactStiffness) override;
};

} // namespace Zuvo
} // namespace Zantiv
