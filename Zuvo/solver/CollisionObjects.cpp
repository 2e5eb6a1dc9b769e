#include "Zuvo/solver/CollisionObjects.h"

#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/ISolverManager.h"
#include "Zuvo/solver/PolygonMesh.h"

namespace Zantiv
{
namespace Zuvo
{

void CollisionObject::Update(float, ISolverManager&) {}

void CollisionObjectParticle::Update(float, ISolverManager& manager)
{
    radius = manager.GetParticleRadius(id)[0];
    position = PBD::ToVector3(manager.GetParticlePosition(id));
}

void CollisionObjectParticle::Update(ISolverManager& manager, const ParticleStore& store)
{
    radius = manager.GetParticleRadius(id)[0];
    const std::uint32_t local = GetLocalId(id);
    position = local < store.count ? store.positions[local] : PBD::ToVector3(manager.GetParticlePosition(id));
}

void CollisionObjectSphere::Update(float, ISolverManager& manager)
{
    radius = manager.GetParticleRadius(id)[0];
    position = PBD::ToVector3(manager.GetParticlePosition(id));
}

void CollisionObjectCollisionMesh::Update(float collisionTolerance, ISolverManager& manager)
{
    Zuvo_ParticleDescription description{};
    mesh.reset();
    if (!manager.GetParticleDescription(id, description, ParticleInformation_PolygonMesh))
    {
        return;
    }
    mesh = PolygonMesh::Find(description.polygonMesh);
    if (mesh)
    {
        mesh->UpdateBoundingBox(collisionTolerance);
        mesh->UpdateFaceNormals();
    }
}

void CollisionObjectColliderCapsule::Update(float collisionTolerance, ISolverManager& manager)
{
    Zuvo_ConstraintDescription description{};
    manager.GetConstraintDescription(id, description, ConstraintInformation_ParticleIds | ConstraintInformation_Radius);
    radius = description.radius;
    for (int end = 0; end < 2; ++end)
    {
        particleIds[end] = description.particleIds[end];
        positions[end] = PBD::ToVector3(manager.GetParticlePosition(particleIds[end]));
    }
    const float margin = collisionTolerance + radius;
    boundsMin = positions[0].cwiseMin(positions[1]).array() - margin;
    boundsMax = positions[0].cwiseMax(positions[1]).array() + margin;
}

void CollisionObjectElaston::Update(float collisionTolerance, ISolverManager& manager)
{
    radii = PBD::ToVector3(manager.GetParticleRadius(id));
    boundingRadius = collisionTolerance + radii.maxCoeff();
    position = PBD::ToVector3(manager.GetParticlePosition(id));
}

} // namespace Zuvo
} // namespace Zantiv
