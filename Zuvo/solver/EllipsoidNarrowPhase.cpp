// The narrow-phase tests of ellipsoidal Elastons with each other and with sphere, plane and mesh colliders.
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/EllipsoidContacts.h"
#include "Zuvo/solver/ISolverManager.h"
#include "Zuvo/solver/PolygonMesh.h"

namespace Zantiv
{
namespace Zuvo
{

using PBD::Quaternion;
using PBD::ToQuaternion;
using PBD::ToVector3;
using PBD::Vector3;

namespace
{

const CollisionObjectElaston& AsElaston(const CollisionObject& object)
{
    return static_cast<const CollisionObjectElaston&>(object);
}

// A contact of a collider (first body) against an Elaston (second body) from the Elaston-side routine result.
void AddColliderElastonContact(CollisionDetection& detection, const CollisionObject& collider,
                               const CollisionObject& elaston, const Vector3& elastonCentre,
                               const EllipsoidContact& hit, const Vector3& normalFromElaston,
                               std::vector<ContactData>& contacts)
{
    ContactData contact;
    contact.type = ContactType_CollisionMeshElaston;
    contact.id1 = collider.id;
    contact.id2 = elaston.id;
    contact.contactPoint2 = elastonCentre + hit.point;
    contact.contactPoint1 = contact.contactPoint2 + hit.distance * normalFromElaston;
    contact.normal = normalFromElaston;
    contact.distance = hit.distance - detection.GetCollisionTolerance();
    contacts.push_back(contact);
}

} // namespace

void CollisionDetection::CollideElastonElaston(CollisionDetection& detection, const CollisionObject& a,
                                               const CollisionObject& b, std::vector<ContactData>& contacts)
{
    ISolverManager& manager = detection.GetSolverManager();
    const CollisionObjectElaston& first = AsElaston(a);
    const CollisionObjectElaston& second = AsElaston(b);
    const Vector3 x1 = ToVector3(manager.GetParticlePosition(a.id));
    const Vector3 offset = ToVector3(manager.GetParticlePosition(b.id)) - x1;
    if (offset.norm() > first.boundingRadius + second.boundingRadius)
    {
        return;
    }
    const EllipsoidContact hit = ComputeEllipsoidEllipsoidContact(
        offset, ToQuaternion(manager.GetParticleRotation(a.id)), ToQuaternion(manager.GetParticleRotation(b.id)),
        first.radii, second.radii, detection.GetCollisionTolerance());
    if (!hit.hit)
    {
        return;
    }
    ContactData contact;
    contact.type = ContactType_ElastonElaston;
    contact.id1 = a.id;
    contact.id2 = b.id;
    contact.contactPoint1 = x1 + hit.point;
    contact.contactPoint2 = contact.contactPoint1 - hit.distance * hit.normal;
    contact.normal = hit.normal;
    contact.distance = hit.distance - detection.GetCollisionTolerance();
    contacts.push_back(contact);
}

void CollisionDetection::CollideSphereElaston(CollisionDetection& detection, const CollisionObject& a,
                                              const CollisionObject& b, std::vector<ContactData>& contacts)
{
    ISolverManager& manager = detection.GetSolverManager();
    const float sphereRadius = static_cast<const CollisionObjectSphere&>(a).radius;
    const CollisionObjectElaston& elaston = AsElaston(b);
    const Vector3 centre = ToVector3(manager.GetParticlePosition(b.id));
    const Vector3 offset = ToVector3(manager.GetParticlePosition(a.id)) - centre;
    if (offset.norm() > sphereRadius + elaston.boundingRadius)
    {
        return;
    }
    const EllipsoidContact hit =
        ComputeSphereEllipsoidContact(offset, ToQuaternion(manager.GetParticleRotation(b.id)), elaston.radii,
                                      sphereRadius, detection.GetCollisionTolerance());
    if (hit.hit)
    {
        AddColliderElastonContact(detection, a, b, centre, hit, -hit.normal, contacts);
    }
}

void CollisionDetection::CollidePlaneElaston(CollisionDetection& detection, const CollisionObject& a,
                                             const CollisionObject& b, std::vector<ContactData>& contacts)
{
    ISolverManager& manager = detection.GetSolverManager();
    const CollisionObjectElaston& elaston = AsElaston(b);
    const Vector3 origin = ToVector3(manager.GetParticlePosition(a.id));
    const Vector3 n = ToQuaternion(manager.GetParticleRotation(a.id))._transformVector(Vector3::UnitY());
    const Vector3 centre = ToVector3(manager.GetParticlePosition(b.id));
    if (n.dot(centre - origin) > elaston.boundingRadius)
    {
        return;
    }
    const EllipsoidContact hit =
        ComputeEllipsoidPlaneContact(ToQuaternion(manager.GetParticleRotation(b.id)), elaston.radii, origin - centre, n,
                                     detection.GetCollisionTolerance());
    if (hit.hit)
    {
        AddColliderElastonContact(detection, a, b, centre, hit, -n, contacts);
    }
}

void CollisionDetection::CollideCollisionMeshElaston(CollisionDetection& detection, const CollisionObject& a,
                                                     const CollisionObject& b, std::vector<ContactData>& contacts)
{
    const auto& meshObject = static_cast<const CollisionObjectCollisionMesh&>(a);
    if (!meshObject.mesh)
    {
        return;
    }
    ISolverManager& manager = detection.GetSolverManager();
    const CollisionObjectElaston& elaston = AsElaston(b);
    const float reach = elaston.boundingRadius + detection.GetCollisionTolerance();
    const Vector3 colliderPosition = ToVector3(manager.GetParticlePosition(a.id));
    const Quaternion rotation = ToQuaternion(manager.GetParticleRotation(a.id));
    const Vector3 centre = ToVector3(manager.GetParticlePosition(b.id));
    const Vector3 local = rotation.conjugate()._transformVector(centre - colliderPosition);
    const Vector3 previousLocal = ToQuaternion(manager.GetParticlePreviousRotation(a.id))
                                      .conjugate()
                                      ._transformVector(ToVector3(manager.GetParticlePreviousPosition(b.id)) -
                                                        ToVector3(manager.GetParticlePreviousPosition(a.id)));
    const MeshBounds bounds = meshObject.mesh->GetBoundingBox();
    if (!BoxesOverlap(local.cwiseMin(previousLocal).array() - reach, local.cwiseMax(previousLocal).array() + reach,
                      bounds.min, bounds.max))
    {
        return;
    }
    const MeshCollisionResult test = meshObject.mesh->CollisionTest(local, previousLocal, reach);
    if (!test.isColliding)
    {
        return;
    }
    const Vector3 surfacePoint = rotation._transformVector(test.closestPoint) + colliderPosition;
    Vector3 n = rotation._transformVector(test.normal);
    if (n.squaredNorm() > 0.0f)
    {
        n.normalize();
    }
    const EllipsoidContact hit =
        ComputeEllipsoidPlaneContact(ToQuaternion(manager.GetParticleRotation(b.id)), elaston.radii,
                                     surfacePoint - centre, n, detection.GetCollisionTolerance());
    if (hit.hit)
    {
        AddColliderElastonContact(detection, a, b, centre, hit, -n, contacts);
    }
}

} // namespace Zuvo
} // namespace Zantiv
