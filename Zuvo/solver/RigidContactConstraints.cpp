#include "Zuvo/solver/RigidContactConstraints.h"

#include "NativeTools/Log.h"
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/ISolverManager.h"

#include <algorithm>
#include <iterator>

namespace Zantiv
{
namespace Zuvo
{

using PBD::Matrix3;
using PBD::ToVector3;
using PBD::ToZuvo;
using PBD::Vector3;

namespace
{

float InverseOrZero(float value)
{
    return value == 0.0f ? 0.0f : 1.0f / value;
}

bool ReportRigidNotFinite()
{
    ZANTIV_LOG_WARNING("Contact velocity correction not finite");
    return false;
}

// One capsule body from its two ends (positions, velocities, inverse masses).
PBD::RigidBodyState CapsuleBody(const Vector3 x[2], const Vector3 u[2], const float w[2], Vector3 leverArms[2])
{
    PBD::RigidBodyState body;
    const float m[2] = {InverseOrZero(w[0]), InverseOrZero(w[1])};
    const float total = m[0] + m[1];
    body.inverseMass = (w[0] != 0.0f && w[1] != 0.0f) ? 1.0f / total : 0.0f;
    const float a[2] = {total != 0.0f ? m[0] / total : 0.5f, total != 0.0f ? m[1] / total : 0.5f};
    body.position = a[0] * x[0] + a[1] * x[1];
    body.velocity = a[0] * u[0] + a[1] * u[1];
    leverArms[0] = x[0] - body.position;
    leverArms[1] = x[1] - body.position;
    if (body.inverseMass == 0.0f)
    {
        return body;
    }
    float s = 0.0f;
    for (int i = 0; i < 2; ++i)
    {
        const float length2 = leverArms[i].squaredNorm();
        if (length2 != 0.0f)
        {
            body.angularVelocity += a[i] * leverArms[i].cross(u[i] - body.velocity) / length2;
            s += w[i] / length2;
        }
    }
    Vector3 axis = x[0] - x[1];
    const float axisLength2 = axis.squaredNorm();
    if (axisLength2 > 0.0f)
    {
        axis /= std::sqrt(axisLength2);
    }
    body.inverseInertia = s * (Matrix3::Identity() - axis * axis.transpose());
    return body;
}

// Whether the corrections of every movable body are finite (nothing is written otherwise).
bool CorrectionsFinite(const PBD::RigidBodyState bodies[2], const Vector3 dv[2], const Vector3 domega[2])
{
    for (int k = 0; k < 2; ++k)
    {
        if (bodies[k].inverseMass != 0.0f && (!IsFinite(dv[k]) || !IsFinite(domega[k])))
        {
            return false;
        }
    }
    return true;
}

Vector3 DirectionOrZero(const Vector3& v)
{
    const float length2 = v.squaredNorm();
    return length2 > 0.0f ? Vector3(v / std::sqrt(length2)) : v;
}

} // namespace

CapsuleSide LoadCapsuleSide(ISolverManager& manager, std::uint32_t capsuleId)
{
    const std::uint32_t mask = ConstraintInformation_ParticleIds | ConstraintInformation_FrictionCoefficient |
                               ConstraintInformation_RestitutionCoefficient;
    Zuvo_ConstraintDescription description{};
    manager.GetConstraintDescription(capsuleId, description, mask);
    CapsuleSide side;
    side.frictionCoefficient = description.frictionCoefficient;
    side.restitutionCoefficient = description.restitutionCoefficient;
    Vector3 x[2];
    Vector3 u[2];
    for (int i = 0; i < 2; ++i)
    {
        const std::uint32_t particle = description.particleIds[i];
        side.particleIds[i] = particle;
        const ParticleStore store = manager.GetParticleStore(GetEngineId(particle));
        const std::uint32_t local = GetLocalId(particle);
        side.positionStores[i] = local < store.count ? store.positions + local : nullptr;
        side.velocityStores[i] = local < store.count ? store.velocities + local : nullptr;
        x[i] = side.positionStores[i] != nullptr ? *side.positionStores[i]
                                                 : ToVector3(manager.GetParticlePosition(particle));
        u[i] = side.velocityStores[i] != nullptr ? *side.velocityStores[i]
                                                 : ToVector3(manager.GetParticleVelocity(particle));
        side.inverseMasses[i] =
            local < store.count ? store.inverseMasses[local] : manager.GetParticleInverseMass(particle);
    }
    side.body = CapsuleBody(x, u, side.inverseMasses, side.leverArms);
    return side;
}

bool CapsuleCapsuleContactConstraint::initConstraint(ISolverManager& manager, const ContactData& contact,
                                                     float contactStiffness)
{
    return InitFromSides(LoadCapsuleSide(manager, contact.id1), LoadCapsuleSide(manager, contact.id2), contact,
                         contactStiffness);
}

bool CapsuleCapsuleContactConstraint::InitFromSides(const CapsuleSide& first, const CapsuleSide& second,
                                                    const ContactData& contact, float contactStiffness)
{
    const CapsuleSide* sides[2] = {&first, &second};
    for (int capsule = 0; capsule < 2; ++capsule)
    {
        for (int end = 0; end < 2; ++end)
        {
            const int i = 2 * capsule + end;
            particleIds[i] = sides[capsule]->particleIds[end];
            positionStores[i] = sides[capsule]->positionStores[end];
            velocityStores[i] = sides[capsule]->velocityStores[end];
            particleInverseMasses[i] = sides[capsule]->inverseMasses[end];
            leverArms[i] = sides[capsule]->leverArms[end];
        }
        bodies[capsule] = sides[capsule]->body;
    }
    Vector3 normal = contact.normal;
    if (normal.norm() == 0.0f)
    {
        ZANTIV_LOG_VERBOSE("Zero collision normal, recomputing");
        const Vector3 e1 = DirectionOrZero(bodies[0].velocity);
        const Vector3 e2 = DirectionOrZero(bodies[1].velocity);
        const Vector3 h = (e1 + e2) / 2.0f - e1;
        if (h.norm() == 0.0f)
        {
            return false;
        }
        normal = h.normalized();
    }
    id1 = contact.id1;
    id2 = contact.id2;
    accumulatedNormalImpulse = 0.0f;
    stiffness = contactStiffness;
    frictionCoefficient = first.frictionCoefficient + second.frictionCoefficient;
    const float restitution = first.restitutionCoefficient * second.restitutionCoefficient;
    return PBD::InitRigidBodyContact(bodies[0], bodies[1], contact.contactPoint1, contact.contactPoint2, normal,
                                     restitution, data);
}

bool CapsuleCapsuleContactConstraint::VelocityCorrections(ParticleCorrection* const corrections[4])
{
    for (int i = 0; i < 4; ++i)
    {
        corrections[i]->apply = 0;
    }
    Vector3 dv[2] = {Vector3::Zero(), Vector3::Zero()};
    Vector3 domega[2] = {Vector3::Zero(), Vector3::Zero()};
    if (!PBD::SolveRigidBodyContactVelocity(bodies[0], bodies[1], VelocityPassStiffness, frictionCoefficient,
                                            accumulatedNormalImpulse, data, dv[0], domega[0], dv[1], domega[1]))
    {
        return false;
    }
    if (!CorrectionsFinite(bodies, dv, domega))
    {
        return ReportRigidNotFinite();
    }
    for (int capsule = 0; capsule < 2; ++capsule)
    {
        if (bodies[capsule].inverseMass == 0.0f)
        {
            continue;
        }
        bodies[capsule].velocity += dv[capsule];
        bodies[capsule].angularVelocity += domega[capsule];
        for (int end = 0; end < 2; ++end)
        {
            const int i = 2 * capsule + end;
            *corrections[i] = {dv[capsule], domega[capsule].cross(leverArms[i]), 1};
        }
    }
    return true;
}

bool CapsuleCapsuleContactConstraint::solveVelocityConstraint(ISolverManager& manager)
{
    ParticleCorrection made[4];
    ParticleCorrection* const corrections[4] = {&made[0], &made[1], &made[2], &made[3]};
    if (!VelocityCorrections(corrections))
    {
        return false;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (made[i].apply == 0)
        {
            continue;
        }
        if (Vector3* velocity = velocityStores[i])
        {
            *velocity = Vector3(*velocity + made[i].first + made[i].second);
            continue;
        }
        const Vector3 current = ToVector3(manager.GetParticleVelocity(particleIds[i]));
        manager.SetParticleVelocity(particleIds[i], ToZuvo(Vector3(current + made[i].first + made[i].second)));
    }
    return true;
}

void CapsuleCapsuleContactConstraint::PenetrationCorrections(float fraction, ParticleCorrection* const corrections[4])
{
    const auto moves = SeparateSides(fraction, bodies[0].inverseMass, bodies[1].inverseMass);
    const Vector3 capsuleMoves[2] = {moves.first, moves.second};
    for (int capsule = 0; capsule < 2; ++capsule)
    {
        const bool movable = bodies[capsule].inverseMass != 0.0f;
        if (movable)
        {
            bodies[capsule].position += capsuleMoves[capsule];
        }
        // A zero move leaves the particle as it is (adding it would turn a -0 into +0).
        const bool shifted = movable && !capsuleMoves[capsule].isZero(0.0f);
        for (int end = 0; end < 2; ++end)
        {
            *corrections[2 * capsule + end] = {capsuleMoves[capsule], Vector3::Zero(), shifted ? 1u : 0u};
        }
    }
}

void CapsuleCapsuleContactConstraint::ResolvePenetration(ISolverManager& manager, float fraction)
{
    ParticleCorrection made[4];
    ParticleCorrection* const corrections[4] = {&made[0], &made[1], &made[2], &made[3]};
    PenetrationCorrections(fraction, corrections);
    for (int i = 0; i < 4; ++i)
    {
        if (made[i].apply != 0)
        {
            MoveParticle(manager, particleIds[i], made[i].first, positionStores[i]);
        }
    }
}

void CapsuleCapsuleContactConstraint::ForgetParticleStores()
{
    std::fill(std::begin(positionStores), std::end(positionStores), nullptr);
    std::fill(std::begin(velocityStores), std::end(velocityStores), nullptr);
}

ContactBodies CapsuleCapsuleContactConstraint::Bodies() const
{
    ContactBodies touched;
    for (const std::uint32_t id : particleIds)
    {
        touched.Write(id);
    }
    return touched;
}

void RigidContactConstraintBase::LoadBodies(ISolverManager& manager)
{
    const std::uint32_t ids[2] = {id1, id2};
    for (int k = 0; k < 2; ++k)
    {
        Zuvo_ParticleDescription description{};
        description.rotation = Zuvo_Quaternion{{0, 0, 0, 1}};
        manager.GetParticleDescription(ids[k], description,
                                       ParticleInformation_Position | ParticleInformation_Velocity |
                                           ParticleInformation_Mass | ParticleInformation_Rotation |
                                           ParticleInformation_AngularVelocity | ParticleInformation_InertiaMoment);
        PBD::RigidBodyState& body = bodies[k];
        body.inverseMass = InverseOrZero(description.mass);
        body.position = ToVector3(description.x);
        body.velocity = ToVector3(description.v);
        body.angularVelocity = ToVector3(description.angularVelocity);
        rotations[k] = PBD::ToQuaternion(description.rotation);
        const Vector3 inverseMoments(InverseOrZero(description.inertiaMoment[0]),
                                     InverseOrZero(description.inertiaMoment[1]),
                                     InverseOrZero(description.inertiaMoment[2]));
        const Matrix3 R = rotations[k].toRotationMatrix();
        body.inverseInertia = R * inverseMoments.asDiagonal() * R.transpose();
    }
}

bool RigidContactConstraintBase::InitRigidContact(ISolverManager& manager, const ContactData& contact,
                                                  float contactStiffness, float friction, float restitution)
{
    id1 = contact.id1;
    id2 = contact.id2;
    accumulatedNormalImpulse = 0.0f;
    stiffness = contactStiffness;
    frictionCoefficient = friction;
    LoadBodies(manager);
    return PBD::InitRigidBodyContact(bodies[0], bodies[1], contact.contactPoint1, contact.contactPoint2, contact.normal,
                                     restitution, data);
}

bool RigidContactConstraintBase::solveVelocityConstraint(ISolverManager& manager)
{
    Vector3 dv[2] = {Vector3::Zero(), Vector3::Zero()};
    Vector3 domega[2] = {Vector3::Zero(), Vector3::Zero()};
    if (!PBD::SolveRigidBodyContactVelocity(bodies[0], bodies[1], VelocityPassStiffness, frictionCoefficient,
                                            accumulatedNormalImpulse, data, dv[0], domega[0], dv[1], domega[1]))
    {
        return false;
    }
    if (!CorrectionsFinite(bodies, dv, domega))
    {
        return ReportRigidNotFinite();
    }
    const std::uint32_t ids[2] = {id1, id2};
    for (int k = 0; k < 2; ++k)
    {
        if (bodies[k].inverseMass == 0.0f)
        {
            continue;
        }
        bodies[k].velocity += dv[k];
        bodies[k].angularVelocity += domega[k];
        const Vector3 velocity = ToVector3(manager.GetParticleVelocity(ids[k])) + dv[k];
        const Vector3 angularVelocity = ToVector3(manager.GetParticleAngularVelocity(ids[k])) + domega[k];
        manager.SetParticleVelocity(ids[k], ToZuvo(velocity));
        manager.SetParticleAngularVelocity(ids[k], ToZuvo(angularVelocity));
    }
    return true;
}

void RigidContactConstraintBase::ResolvePenetration(ISolverManager& manager, float fraction)
{
    const auto moves = SeparateSides(fraction, bodies[0].inverseMass, bodies[1].inverseMass);
    const Vector3 bodyMoves[2] = {moves.first, moves.second};
    const std::uint32_t ids[2] = {id1, id2};
    for (int k = 0; k < 2; ++k)
    {
        if (bodies[k].inverseMass != 0.0f)
        {
            bodies[k].position += bodyMoves[k];
            MoveParticle(manager, ids[k], bodyMoves[k]);
        }
    }
}

ContactBodies RigidContactConstraintBase::Bodies() const
{
    ContactBodies touched;
    const std::uint32_t ids[2] = {id1, id2};
    for (int k = 0; k < 2; ++k)
    {
        if (bodies[k].inverseMass != 0.0f)
        {
            touched.Write(ids[k]);
        }
        else
        {
            touched.Read(ids[k]);
        }
    }
    return touched;
}

bool ElastonElastonContactConstraint::initConstraint(ISolverManager& manager, const ContactData& contact,
                                                     float contactStiffness)
{
    const Zuvo_SolverParams& parameters = manager.GetSolverParams();
    return InitRigidContact(manager, contact, contactStiffness, parameters.pbdParticleFrictionCoefficient,
                            parameters.pbdParticleRestitutionCoefficient);
}

bool CollisionMeshElastonContactConstraint::initConstraint(ISolverManager& manager, const ContactData& contact,
                                                           float contactStiffness)
{
    Zuvo_ParticleDescription collider{};
    manager.GetParticleDescription(
        contact.id1, collider, ParticleInformation_FrictionCoefficient | ParticleInformation_RestitutionCoefficient);
    return InitRigidContact(manager, contact, contactStiffness, collider.frictionCoefficient,
                            collider.restitutionCoefficient);
}

} // namespace Zuvo
} // namespace Zantiv
