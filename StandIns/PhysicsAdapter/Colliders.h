// The shapes the stand-in engine's particles collide with, in world space: static boxes (placed by their
// translation, axis-aligned), spheres, and triangle meshes.
#pragma once

#include "Geometry/Native/AabbTree.h"
#include "Geometry/Native/Box.h"
#include "Geometry/Native/Matrix.h"

#include <memory>
#include <vector>

namespace Zantiv::Geometry
{
class IPolygonMesh;
}

namespace Zantiv::PhysicsAdapter
{

/// A shape that pushes a particle of the given radius out of itself; immutable, so many threads may use one.
class Collider
{
public:
    virtual ~Collider() = default;
    /// Moves position (and removes the velocity into the shape) when the particle overlaps the shape.
    virtual void Collide(Geometry::Vector3& position, Geometry::Vector3& velocity, float radius) const = 0;
};

/// Pushed out along the axis of least penetration.
class BoxCollider final : public Collider
{
public:
    explicit BoxCollider(const Geometry::Box<3, float>& box)
        : box_(box)
    {
    }
    void Collide(Geometry::Vector3& position, Geometry::Vector3& velocity, float radius) const override;

private:
    Geometry::Box<3, float> box_;
};

class SphereCollider final : public Collider
{
public:
    SphereCollider(const Geometry::Vector3& centre, float radius)
        : centre_(centre)
        , radius_(radius)
    {
    }
    void Collide(Geometry::Vector3& position, Geometry::Vector3& velocity, float radius) const override;

private:
    Geometry::Vector3 centre_;
    float radius_;
};

/// A triangle mesh: a particle closer than its radius to the nearest triangle, or behind that triangle (inside a
/// closed mesh) by less than a twentieth of the mesh's size, is put on the triangle's outer side at its radius.
/// Particles deeper behind an open mesh are left alone.
class MeshCollider final : public Collider
{
public:
    /// The mesh's triangles with the vertices mapped by the transform; null for a mesh without a triangle.
    static std::unique_ptr<MeshCollider> Create(Geometry::IPolygonMesh& mesh, const Geometry::Transform& toWorld);
    void Collide(Geometry::Vector3& position, Geometry::Vector3& velocity, float radius) const override;

private:
    MeshCollider(const Geometry::IndexedTriangles& triangles, float depth);

    Geometry::AabbTree tree_;
    float depth_;
};

/// Runs every collider on the particle, in order.
void CollideWithAll(const std::vector<const Collider*>& colliders, Geometry::Vector3& position,
                    Geometry::Vector3& velocity, float radius);

} // namespace Zantiv::PhysicsAdapter
