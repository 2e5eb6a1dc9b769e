// The collision layer's view of collidable things: one object per particle (point particle, sphere, plane, mesh,
// ellipsoidal Elaston) and per collider capsule, holding only the global id and shape data cached once per step.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

#include <cstdint>
#include <memory>

namespace Zantiv
{
namespace Zuvo
{

class ISolverManager;
struct ParticleStore;
class PolygonMesh;

enum CollisionObjectType : std::int32_t
{
    CollisionObjectType_Particle = 0,
    CollisionObjectType_Sphere = 1,
    CollisionObjectType_Plane = 2,
    CollisionObjectType_CollisionMesh = 3,
    CollisionObjectType_Capsule = 4,
    CollisionObjectType_Elaston = 5
};

/// Owned by collision detection; read-only during the parallel narrow phase.
struct CollisionObject
{
    explicit CollisionObject(std::uint32_t objectId)
        : id(objectId)
    {
    }
    virtual ~CollisionObject() = default;
    virtual CollisionObjectType GetType() const = 0;
    /// False for capsules, whose id is a constraint id.
    virtual bool IsParticleObject() const { return true; }
    /// Refreshes the cached shape data; called once per detection on the solver thread.
    virtual void Update(float collisionTolerance, ISolverManager& manager);

    std::uint32_t id;
};

struct CollisionObjectParticle : CollisionObject
{
    using CollisionObject::CollisionObject;
    CollisionObjectType GetType() const override { return CollisionObjectType_Particle; }
    /// radius = the x component of the particle's radius; position = the particle's position.
    void Update(float collisionTolerance, ISolverManager& manager) override;
    /// Update for a live particle, its position read from store (its engine's store as the manager gives it now)
    /// when the store holds it.
    void Update(ISolverManager& manager, const ParticleStore& store);

    float radius = 0.0f;
    PBD::Vector3 position = PBD::Vector3::Zero();
};

struct CollisionObjectSphere : CollisionObject
{
    using CollisionObject::CollisionObject;
    CollisionObjectType GetType() const override { return CollisionObjectType_Sphere; }
    /// The same as a point particle's.
    void Update(float collisionTolerance, ISolverManager& manager) override;

    float radius = 0.0f;
    PBD::Vector3 position = PBD::Vector3::Zero();
};

struct CollisionObjectPlane : CollisionObject
{
    using CollisionObject::CollisionObject;
    CollisionObjectType GetType() const override { return CollisionObjectType_Plane; }
};

struct CollisionObjectCollisionMesh : CollisionObject
{
    using CollisionObject::CollisionObject;
    CollisionObjectType GetType() const override { return CollisionObjectType_CollisionMesh; }
    /// Takes a fresh reference to the particle's mesh (none when its handle names no live mesh: the object is then
    /// skipped for the step) and updates its bounds and face normals.
    void Update(float collisionTolerance, ISolverManager& manager) override;

    std::shared_ptr<PolygonMesh> mesh;
};

struct CollisionObjectColliderCapsule : CollisionObject
{
    using CollisionObject::CollisionObject;
    CollisionObjectType GetType() const override { return CollisionObjectType_Capsule; }
    bool IsParticleObject() const override { return false; }
    /// Particles, radius and end points from the constraint; the box of the end points grown by tolerance and
    /// radius.
    void Update(float collisionTolerance, ISolverManager& manager) override;

    std::uint32_t particleIds[2] = {0, 0};
    float radius = 0.0f;
    PBD::Vector3 positions[2] = {PBD::Vector3::Zero(), PBD::Vector3::Zero()};
    PBD::Vector3 boundsMin = PBD::Vector3::Zero();
    PBD::Vector3 boundsMax = PBD::Vector3::Zero();
};

struct CollisionObjectElaston : CollisionObject
{
    using CollisionObject::CollisionObject;
    CollisionObjectType GetType() const override { return CollisionObjectType_Elaston; }
    /// The semi-axes, tolerance plus the largest of them, and the centre.
    void Update(float collisionTolerance, ISolverManager& manager) override;

    PBD::Vector3 radii = PBD::Vector3::Zero();
    float boundingRadius = 0.0f;
    PBD::Vector3 position = PBD::Vector3::Zero();
};

/// Boxes overlap unless, on some axis, one box's minimum exceeds the other's maximum.
inline bool BoxesOverlap(const PBD::Vector3& min0, const PBD::Vector3& max0, const PBD::Vector3& min1,
                         const PBD::Vector3& max1)
{
    return !((min0.array() > max1.array()).any() || (min1.array() > max0.array()).any());
}

} // namespace Zuvo
} // namespace Zantiv
