// One detected contact, as every narrow-phase test appends it: the two bodies, their contact points, the velocity of
// the second body's surface, the normal from the second body towards the first and the signed gap.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

#include <cstdint>

namespace Zantiv
{
namespace Zuvo
{

enum ContactType : std::int32_t
{
    /// A particle against a sphere, plane or mesh collider.
    ContactType_ParticleCollisionMesh = 0,
    ContactType_CapsuleCapsule = 1,
    ContactType_ParticleParticle = 2,
    ContactType_ElastonElaston = 3,
    /// A collider against an Elaston.
    ContactType_CollisionMeshElaston = 4
};

struct ContactData
{
    std::int32_t type = ContactType_ParticleCollisionMesh;
    /// Global ids: particles, or constraints for capsules.
    std::uint32_t id1 = 0;
    std::uint32_t id2 = 0;
    PBD::Vector3 contactPoint1 = PBD::Vector3::Zero();
    PBD::Vector3 contactPoint2 = PBD::Vector3::Zero();
    /// World velocity of the second body's surface at contactPoint2 (mesh colliders; zero otherwise).
    PBD::Vector3 surfaceVelocity = PBD::Vector3::Zero();
    PBD::Vector3 normal = PBD::Vector3::Zero();
    /// Negative when penetrating.
    float distance = 0.0f;
};

} // namespace Zuvo
} // namespace Zantiv
