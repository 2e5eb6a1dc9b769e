// The narrow-phase tests of a point particle against another particle, a sphere, a plane and a mesh collider.
#include "Zuvo/solver/CollisionDetection.h"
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

float RadiusOf(const CollisionObject& object)
{
    return object.GetType() == CollisionObjectType_Sphere ? static_cast<const CollisionObjectSphere&>(object).radius
                                                          : static_cast<const CollisionObjectParticle&>(object).radius;
}

// The centre cached by the object's update: the pair tests of a detection then read no solver state.
const Vector3& CentreOf(const CollisionObject& object)
{
    return object.GetType() == CollisionObjectType_Sphere
               ? static_cast<const CollisionObjectSphere&>(object).position
               : static_cast<const CollisionObjectParticle&>(object).position;
}

// Particle A against a sphere-shaped B; coincident centres have no normal and give no contact this step.
void CollideSpheres(CollisionDetection& detection, const CollisionObject& a, const CollisionObject& b, ContactType type,
                    std::vector<ContactData>& contacts)
{
    const Vector3& xa = CentreOf(a);
    const Vector3& xb = CentreOf(b);
    const float ra = RadiusOf(a);
    const float rb = RadiusOf(b);
    const Vector3 d = xa - xb;
    const float length = d.norm();
    const float gap = length - rb - ra - detection.GetCollisionTolerance();
    if (gap > 0.0f || !(length > 0.0f))
    {
        return;
    }
    const Vector3 n = d / length;
    ContactData contact;
    contact.type = type;
    contact.id1 = a.id;
    contact.id2 = b.id;
    contact.contactPoint1 = xa - ra * n;
    contact.contactPoint2 = xb + rb * n;
    contact.normal = n;
    contact.distance = gap;
    contacts.push_back(contact);
}

} // namespace

void CollisionDetection::CollideParticleParticle(CollisionDetection& detection, const CollisionObject& a,
                                                 const CollisionObject& b, std::vector<ContactData>& contacts)
{
    CollideSpheres(detection, a, b, ContactType_ParticleParticle, contacts);
}

void CollisionDetection::CollideParticleSphere(CollisionDetection& detection, const CollisionObject& a,
                                               const CollisionObject& b, std::vector<ContactData>& contacts)
{
    CollideSpheres(detection, a, b, ContactType_ParticleCollisionMesh, contacts);
}

void CollisionDetection::CollideParticlePlane(CollisionDetection& detection, const CollisionObject& a,
                                              const CollisionObject& b, std::vector<ContactData>& contacts)
{
    ISolverManager& manager = detection.GetSolverManager();
    const Vector3 x = ToVector3(manager.GetParticlePosition(a.id));
    const Vector3 origin = ToVector3(manager.GetParticlePosition(b.id));
    const Vector3 n = ToQuaternion(manager.GetParticleRotation(b.id))._transformVector(Vector3::UnitY());
    const float r = RadiusOf(a);
    const float height = n.dot(x - origin);
    const float gap = height - r - detection.GetCollisionTolerance();
    if (gap > 0.0f)
    {
        return;
    }
    ContactData contact;
    contact.type = ContactType_ParticleCollisionMesh;
    contact.id1 = a.id;
    contact.id2 = b.id;
    contact.contactPoint1 = x - r * n;
    contact.contactPoint2 = x - height * n;
    contact.normal = n;
    contact.distance = gap;
    contacts.push_back(contact);
}

void CollisionDetection::CollideParticleCollisionMesh(CollisionDetection& detection, const CollisionObject& a,
                                                      const CollisionObject& b, std::vector<ContactData>& contacts)
{
    const auto& meshObject = static_cast<const CollisionObjectCollisionMesh&>(b);
    if (!meshObject.mesh)
    {
        return;
    }
    ISolverManager& manager = detection.GetSolverManager();
    const float r = RadiusOf(a);
    const float reach = detection.GetCollisionTolerance() + r;
    const Vector3 particle = ToVector3(manager.GetParticlePosition(a.id));
    const Vector3 colliderPosition = ToVector3(manager.GetParticlePosition(b.id));
    const Quaternion rotation = ToQuaternion(manager.GetParticleRotation(b.id));
    const Vector3 local = rotation.conjugate()._transformVector(particle - colliderPosition);
    const Vector3 previousLocal = ToQuaternion(manager.GetParticlePreviousRotation(b.id))
                                      .conjugate()
                                      ._transformVector(ToVector3(manager.GetParticlePreviousPosition(a.id)) -
                                                        ToVector3(manager.GetParticlePreviousPosition(b.id)));
    const MeshBounds bounds = meshObject.mesh->GetBoundingBox();
    const Vector3 sweepMin = local.cwiseMin(previousLocal).array() - reach;
    const Vector3 sweepMax = local.cwiseMax(previousLocal).array() + reach;
    if (!BoxesOverlap(sweepMin, sweepMax, bounds.min, bounds.max))
    {
        return;
    }
    const MeshCollisionResult hit = meshObject.mesh->CollisionTest(local, previousLocal, reach);
    if (!hit.isColliding)
    {
        return;
    }
    const Vector3 n = rotation._transformVector(hit.normal);
    ContactData contact;
    contact.type = ContactType_ParticleCollisionMesh;
    contact.id1 = a.id;
    contact.id2 = b.id;
    contact.contactPoint1 = particle - r * n;
    contact.contactPoint2 = rotation._transformVector(hit.closestPoint) + colliderPosition;
    // The mesh reports vertex velocities in its own frame: turned into the world like the normal.
    contact.surfaceVelocity = rotation._transformVector(hit.velocity);
    contact.normal = n;
    contact.distance = hit.distance - reach;
    contacts.push_back(contact);
}

} // namespace Zuvo
} // namespace Zantiv
