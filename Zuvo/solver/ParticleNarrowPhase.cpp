// The narrow-phase tests of a point particle against another particle, a sphere, a plane and a mesh collider.
#include "Zuvo/solver/CollisionDetection.h"
#include "Zuvo/solver/ISolverManager.h"
#include "Zuvo/solver/PolygonMesh.h"

#include <algorithm>
#include <array>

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

namespace
{

// A particle's test against a mesh collider in the mesh's frame, and what turns its result into a contact.
struct ParticleMeshQuery
{
    Vector3 particle;
    Vector3 local;
    Vector3 previousLocal;
    float radius = 0.0f;
    float reach = 0.0f;
    // Whether the particle's sweep meets the mesh's bounds (no test otherwise).
    bool nearMesh = false;
};

// Where a mesh collider is this step.
struct ColliderPlacement
{
    Vector3 position;
    Quaternion rotation;
    Quaternion previousRotation;
    Vector3 previousPosition;
};

ColliderPlacement PlacementOf(ISolverManager& manager, const CollisionObject& collider)
{
    return ColliderPlacement{ToVector3(manager.GetParticlePosition(collider.id)),
                             ToQuaternion(manager.GetParticleRotation(collider.id)),
                             ToQuaternion(manager.GetParticlePreviousRotation(collider.id)),
                             ToVector3(manager.GetParticlePreviousPosition(collider.id))};
}

ParticleMeshQuery PrepareParticleMeshQuery(CollisionDetection& detection, const CollisionObject& particle,
                                           const PolygonMesh& mesh, const ColliderPlacement& placement)
{
    ISolverManager& manager = detection.GetSolverManager();
    ParticleMeshQuery query;
    query.radius = RadiusOf(particle);
    query.reach = detection.GetCollisionTolerance() + query.radius;
    query.particle = ToVector3(manager.GetParticlePosition(particle.id));
    query.local = placement.rotation.conjugate()._transformVector(query.particle - placement.position);
    query.previousLocal = placement.previousRotation.conjugate()._transformVector(
        ToVector3(manager.GetParticlePreviousPosition(particle.id)) - placement.previousPosition);
    const MeshBounds bounds = mesh.GetBoundingBox();
    const Vector3 sweepMin = query.local.cwiseMin(query.previousLocal).array() - query.reach;
    const Vector3 sweepMax = query.local.cwiseMax(query.previousLocal).array() + query.reach;
    query.nearMesh = BoxesOverlap(sweepMin, sweepMax, bounds.min, bounds.max);
    return query;
}

void AddParticleMeshContact(const CollisionObject& particle, const CollisionObject& collider,
                            const ParticleMeshQuery& query, const ColliderPlacement& placement,
                            const MeshCollisionResult& hit, std::vector<ContactData>& contacts)
{
    if (!hit.isColliding)
    {
        return;
    }
    const Vector3 n = placement.rotation._transformVector(hit.normal);
    ContactData contact;
    contact.type = ContactType_ParticleCollisionMesh;
    contact.id1 = particle.id;
    contact.id2 = collider.id;
    contact.contactPoint1 = query.particle - query.radius * n;
    contact.contactPoint2 = placement.rotation._transformVector(hit.closestPoint) + placement.position;
    // The mesh reports vertex velocities in its own frame: turned into the world like the normal.
    contact.surfaceVelocity = placement.rotation._transformVector(hit.velocity);
    contact.normal = n;
    contact.distance = hit.distance - query.reach;
    contacts.push_back(contact);
}

// How many particles CollideParticlesCollisionMesh hands to the mesh at once.
constexpr std::size_t ParticleMeshBatch = 16;

} // namespace

void CollisionDetection::CollideParticleCollisionMesh(CollisionDetection& detection, const CollisionObject& a,
                                                      const CollisionObject& b, std::vector<ContactData>& contacts)
{
    const auto& meshObject = static_cast<const CollisionObjectCollisionMesh&>(b);
    if (!meshObject.mesh)
    {
        return;
    }
    const ColliderPlacement placement = PlacementOf(detection.GetSolverManager(), b);
    const ParticleMeshQuery query = PrepareParticleMeshQuery(detection, a, *meshObject.mesh, placement);
    if (!query.nearMesh)
    {
        return;
    }
    const MeshCollisionResult hit = meshObject.mesh->CollisionTest(query.local, query.previousLocal, query.reach);
    AddParticleMeshContact(a, b, query, placement, hit, contacts);
}

void CollisionDetection::CollideParticlesCollisionMesh(CollisionDetection& detection,
                                                       const CollisionObject* const* particles, std::size_t count,
                                                       const CollisionObject& mesh, std::vector<ContactData>& contacts)
{
    const auto& meshObject = static_cast<const CollisionObjectCollisionMesh&>(mesh);
    if (!meshObject.mesh)
    {
        return;
    }
    const ColliderPlacement placement = PlacementOf(detection.GetSolverManager(), mesh);
    std::array<ParticleMeshQuery, ParticleMeshBatch> queries;
    std::array<std::size_t, ParticleMeshBatch> tested;
    std::array<Vector3, ParticleMeshBatch> points;
    std::array<float, ParticleMeshBatch> reaches;
    std::array<MeshCollisionResult, ParticleMeshBatch> hits;
    for (std::size_t first = 0; first < count; first += ParticleMeshBatch)
    {
        const std::size_t batch = std::min(ParticleMeshBatch, count - first);
        std::size_t testCount = 0;
        for (std::size_t k = 0; k < batch; ++k)
        {
            queries[k] = PrepareParticleMeshQuery(detection, *particles[first + k], *meshObject.mesh, placement);
            if (queries[k].nearMesh)
            {
                tested[testCount] = k;
                points[testCount] = queries[k].local;
                reaches[testCount] = queries[k].reach;
                ++testCount;
            }
        }
        meshObject.mesh->CollisionTests(points.data(), reaches.data(), testCount, hits.data());
        for (std::size_t t = 0; t < testCount; ++t)
        {
            const std::size_t k = tested[t];
            AddParticleMeshContact(*particles[first + k], mesh, queries[k], placement, hits[t], contacts);
        }
    }
}

} // namespace Zuvo
} // namespace Zantiv
