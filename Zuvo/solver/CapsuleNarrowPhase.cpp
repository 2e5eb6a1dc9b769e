// The narrow-phase test of two collider capsules on the CPU.
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/SegmentDistance.h"

namespace Zantiv
{
namespace Zuvo
{

void CollisionDetection::CollideCapsuleCapsule(CollisionDetection& detection, const CollisionObject& a,
                                               const CollisionObject& b, std::vector<ContactData>& contacts)
{
    const auto& first = static_cast<const CollisionObjectColliderCapsule&>(a);
    const auto& second = static_cast<const CollisionObjectColliderCapsule&>(b);
    if (!BoxesOverlap(first.boundsMin, first.boundsMax, second.boundsMin, second.boundsMax))
    {
        return;
    }
    const SegmentDistanceResult closest =
        SegmentSegmentDistance(first.positions[0], first.positions[1], second.positions[0], second.positions[1]);
    const float gap = closest.distance - first.radius - second.radius;
    if (gap > detection.GetCollisionTolerance())
    {
        return;
    }
    PBD::Vector3 n = closest.closest0 - closest.closest1;
    if (n.squaredNorm() > 0.0f)
    {
        n.normalize();
    }
    ContactData contact;
    contact.type = ContactType_CapsuleCapsule;
    contact.id1 = first.id;
    contact.id2 = second.id;
    contact.contactPoint1 = closest.closest0 - first.radius * n;
    contact.contactPoint2 = closest.closest1 + second.radius * n;
    contact.normal = n;
    contact.distance = gap;
    contacts.push_back(contact);
}

} // namespace Zuvo
} // namespace Zantiv
