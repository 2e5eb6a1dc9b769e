// Velocity-level contact kernels of the engine's kernel library: set-up and impulse passes for rigid body against
// rigid body, particle against rigid body, and particle against particle. The normal points from side 1 towards
// side 0; a negative separation means interpenetration. The kernels never change a body: they fill the contact
// record, update the caller's accumulated normal impulse and return velocity deltas.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// 15 floats, a 3x5 column-major matrix: the two contact points, the normal, the tangent, then the normal effective
/// mass, the tangential stop impulse and the target normal velocity.
struct ContactImpulseData
{
    Vector3 contactPoint0 = Vector3::Zero();
    Vector3 contactPoint1 = Vector3::Zero();
    Vector3 normal = Vector3::Zero();
    Vector3 tangent = Vector3::Zero();
    float normalEffectiveMass = 0.0f;
    float tangentialStopImpulse = 0.0f;
    float targetNormalVelocity = 0.0f;
};

static_assert(sizeof(ContactImpulseData) == 15 * sizeof(float), "ContactImpulseData is 15 floats");

/// A side's state as the kernels read it: inverse mass (0 immovable), centre, velocity, world inverse inertia and
/// angular velocity.
struct RigidBodyState
{
    float inverseMass = 0.0f;
    Vector3 position = Vector3::Zero();
    Vector3 velocity = Vector3::Zero();
    Matrix3 inverseInertia = Matrix3::Zero();
    Vector3 angularVelocity = Vector3::Zero();
};

/// Fills data for two rigid bodies; K is the sum of both point inverse-mass matrices. Always true; no test for
/// degenerate input.
bool InitRigidBodyContact(const RigidBodyState& body0, const RigidBodyState& body1, const Vector3& contactPoint0,
                          const Vector3& contactPoint1, const Vector3& normal, float restitution,
                          ContactImpulseData& data);
/// One velocity pass. False, with nothing written, when both inverse masses are 0. Writes the deltas of a side
/// only when its inverse mass is not 0.
bool SolveRigidBodyContactVelocity(const RigidBodyState& body0, const RigidBodyState& body1, float contactStiffness,
                                   float frictionCoefficient, float& accumulatedNormalImpulse,
                                   const ContactImpulseData& data, Vector3& dv0, Vector3& domega0, Vector3& dv1,
                                   Vector3& domega1);
/// Side 0 is a point mass: its inverse mass is added to K's diagonal.
bool InitParticleRigidBodyContact(float inverseMass0, const Vector3& velocity0, const RigidBodyState& body1,
                                  const Vector3& contactPoint0, const Vector3& contactPoint1, const Vector3& normal,
                                  float restitution, ContactImpulseData& data);
bool SolveParticleRigidBodyContactVelocity(float inverseMass0, const Vector3& velocity0, const RigidBodyState& body1,
                                           float contactStiffness, float frictionCoefficient,
                                           float& accumulatedNormalImpulse, const ContactImpulseData& data,
                                           Vector3& dv0, Vector3& dv1, Vector3& domega1);
/// Two point masses: effective mass 1 / (w0 + w1), stop impulse |t . u_rel| times it.
bool InitParticleParticleContact(float inverseMass0, const Vector3& velocity0, float inverseMass1,
                                 const Vector3& velocity1, const Vector3& contactPoint0, const Vector3& contactPoint1,
                                 const Vector3& normal, float restitution, ContactImpulseData& data);
bool SolveParticleParticleContactVelocity(float inverseMass0, const Vector3& velocity0, float inverseMass1,
                                          const Vector3& velocity1, float contactStiffness, float frictionCoefficient,
                                          float& accumulatedNormalImpulse, const ContactImpulseData& data, Vector3& dv0,
                                          Vector3& dv1);

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
