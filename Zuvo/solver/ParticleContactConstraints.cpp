#include "Zuvo/solver/ParticleContactConstraints.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/ISolverManager.h"

namespace Zantiv
{
namespace Zuvo
{

using PBD::ToVector3;
using PBD::Vector3;

namespace
{

bool ReportNotFinite()
{
    ZANTIV_LOG_WARNING("Contact velocity correction not finite");
    return false;
}

// The collider as a rigid body that never moves under contacts.
PBD::RigidBodyState ColliderBody(const Vector3& position, const Vector3& velocity, const Vector3& angularVelocity)
{
    PBD::RigidBodyState body;
    body.position = position;
    body.velocity = velocity;
    body.angularVelocity = angularVelocity;
    return body;
}

} // namespace

bool ParticleParticleContactConstraint::initConstraint(ISolverManager& manager, const ContactData& contact,
                                                       float contactStiffness)
{
    id1 = contact.id1;
    id2 = contact.id2;
    accumulatedNormalImpulse = 0.0f;
    stiffness = contactStiffness;
    const Zuvo_SolverParams& parameters = manager.GetSolverParams();
    frictionCoefficient = parameters.pbdParticleFrictionCoefficient;
    return PBD::InitParticleParticleContact(
        manager.GetParticleInverseMass(id1), ToVector3(manager.GetParticleVelocity(id1)),
        manager.GetParticleInverseMass(id2), ToVector3(manager.GetParticleVelocity(id2)), contact.contactPoint1,
        contact.contactPoint2, contact.normal, parameters.pbdParticleRestitutionCoefficient, data);
}

bool ParticleParticleContactConstraint::solveVelocityConstraint(ISolverManager& manager)
{
    const float w0 = manager.GetParticleInverseMass(id1);
    const float w1 = manager.GetParticleInverseMass(id2);
    const Vector3 v0 = ToVector3(manager.GetParticleVelocity(id1));
    const Vector3 v1 = ToVector3(manager.GetParticleVelocity(id2));
    Vector3 dv0 = Vector3::Zero();
    Vector3 dv1 = Vector3::Zero();
    if (!PBD::SolveParticleParticleContactVelocity(w0, v0, w1, v1, VelocityPassStiffness, frictionCoefficient,
                                                   accumulatedNormalImpulse, data, dv0, dv1))
    {
        return false;
    }
    if ((w0 != 0.0f && !IsFinite(dv0)) || (w1 != 0.0f && !IsFinite(dv1)))
    {
        return ReportNotFinite();
    }
    if (w0 != 0.0f)
    {
        manager.SetParticleVelocity(id1, PBD::ToZuvo(Vector3(v0 + dv0)));
    }
    if (w1 != 0.0f)
    {
        manager.SetParticleVelocity(id2, PBD::ToZuvo(Vector3(v1 + dv1)));
    }
    return true;
}

void ParticleParticleContactConstraint::ResolvePenetration(ISolverManager& manager, float fraction)
{
    const auto moves =
        SeparateSides(fraction, manager.GetParticleInverseMass(id1), manager.GetParticleInverseMass(id2));
    MoveParticle(manager, id1, moves.first);
    MoveParticle(manager, id2, moves.second);
}

ContactBodies ParticleParticleContactConstraint::Bodies() const
{
    ContactBodies bodies;
    bodies.Write(id1);
    bodies.Write(id2);
    return bodies;
}

bool ParticleCollisionMeshContactConstraint::initConstraint(ISolverManager& manager, const ContactData& contact,
                                                            float contactStiffness)
{
    return initConstraint(manager, contact, contactStiffness, manager.GetParticleStore(GetEngineId(contact.id1)));
}

bool ParticleCollisionMeshContactConstraint::initConstraint(ISolverManager& manager, const ContactData& contact,
                                                            float contactStiffness, const ParticleStore& store)
{
    id1 = contact.id1;
    id2 = contact.id2;
    accumulatedNormalImpulse = 0.0f;
    stiffness = contactStiffness;
    const std::uint32_t local = GetLocalId(id1);
    const bool stored = local < store.count;
    positionStore = stored ? store.positions + local : nullptr;
    velocityStore = stored ? store.velocities + local : nullptr;
    inverseMassStore = stored ? store.inverseMasses + local : nullptr;
    Zuvo_ParticleDescription collider{};
    manager.GetParticleDescription(id2, collider,
                                   ParticleInformation_Position | ParticleInformation_Velocity |
                                       ParticleInformation_FrictionCoefficient |
                                       ParticleInformation_RestitutionCoefficient | ParticleInformation_Rotation |
                                       ParticleInformation_AngularVelocity);
    frictionCoefficient = collider.frictionCoefficient;
    const PBD::RigidBodyState body = ColliderBody(
        ToVector3(collider.x), ToVector3(collider.v) + contact.surfaceVelocity, ToVector3(collider.angularVelocity));
    return PBD::InitParticleRigidBodyContact(InverseMass(manager), Velocity(manager), body, contact.contactPoint1,
                                             contact.contactPoint2, contact.normal, collider.restitutionCoefficient,
                                             data);
}

float ParticleCollisionMeshContactConstraint::InverseMass(ISolverManager& manager) const
{
    return inverseMassStore != nullptr ? *inverseMassStore : manager.GetParticleInverseMass(id1);
}

Vector3 ParticleCollisionMeshContactConstraint::Velocity(ISolverManager& manager) const
{
    return velocityStore != nullptr ? *velocityStore : ToVector3(manager.GetParticleVelocity(id1));
}

bool ParticleCollisionMeshContactConstraint::solveVelocityConstraint(ISolverManager& manager)
{
    const float w0 = InverseMass(manager);
    const Vector3 v0 = Velocity(manager);
    const PBD::RigidBodyState body = ColliderBody(ToVector3(manager.GetParticlePosition(id2)),
                                                  ToVector3(manager.GetParticleVelocity(id2)), Vector3::Zero());
    Vector3 dv0 = Vector3::Zero();
    Vector3 dv1 = Vector3::Zero();
    Vector3 domega1 = Vector3::Zero();
    const bool solved = PBD::SolveParticleRigidBodyContactVelocity(
        w0, v0, body, VelocityPassStiffness, frictionCoefficient, accumulatedNormalImpulse, data, dv0, dv1, domega1);
    if (solved && w0 != 0.0f)
    {
        if (!IsFinite(dv0))
        {
            return ReportNotFinite();
        }
        if (velocityStore != nullptr)
        {
            *velocityStore = Vector3(v0 + dv0);
        }
        else
        {
            manager.SetParticleVelocity(id1, PBD::ToZuvo(Vector3(v0 + dv0)));
        }
    }
    return solved;
}

void ParticleCollisionMeshContactConstraint::ResolvePenetration(ISolverManager& manager, float fraction)
{
    MoveParticle(manager, id1, SeparateSides(fraction, InverseMass(manager), 0.0f).first, positionStore);
}

ContactBodies ParticleCollisionMeshContactConstraint::Bodies() const
{
    ContactBodies bodies;
    bodies.Write(id1);
    bodies.Read(id2);
    return bodies;
}

void ParticleCollisionMeshContactConstraint::ForgetParticleStores()
{
    positionStore = nullptr;
    velocityStore = nullptr;
    inverseMassStore = nullptr;
}

} // namespace Zuvo
} // namespace Zantiv
