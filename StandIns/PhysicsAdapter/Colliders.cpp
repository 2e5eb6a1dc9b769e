// The stand-in engine's collision shapes.
#include "StandIns/PhysicsAdapter/Colliders.h"

#include "Geometry/Native/IPolygonMesh.h"

#include <cmath>
#include <limits>

namespace Zantiv::PhysicsAdapter
{

using Geometry::Vector3;

namespace
{

/// Removes the part of the velocity that points against the normal.
void StopInto(Vector3& velocity, const Vector3& normal)
{
    const float into = velocity.dot(normal);
    if (into < 0.0f)
    {
        velocity -= normal * into;
    }
}

} // namespace

void BoxCollider::Collide(Vector3& position, Vector3& velocity, float radius) const
{
    float depth = std::numeric_limits<float>::max();
    int axis = -1;
    float target = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        const float low = box_.min()[k] - radius;
        const float high = box_.max()[k] + radius;
        if (position[k] <= low || position[k] >= high)
        {
            return;
        }
        if (position[k] - low < depth)
        {
            depth = position[k] - low;
            axis = k;
            target = low;
        }
        if (high - position[k] < depth)
        {
            depth = high - position[k];
            axis = k;
            target = high;
        }
    }
    position[axis] = target;
    velocity[axis] = 0.0f;
}

void SphereCollider::Collide(Vector3& position, Vector3& velocity, float radius) const
{
    const Vector3 offset = position - centre_;
    const float reach = radius_ + radius;
    const float distance = offset.length();
    if (distance >= reach)
    {
        return;
    }
    const Vector3 normal = distance > 0.0f ? offset * (1.0f / distance) : Vector3(0.0f, 1.0f, 0.0f);
    position = centre_ + normal * reach;
    StopInto(velocity, normal);
}

std::unique_ptr<MeshCollider> MeshCollider::Create(Geometry::IPolygonMesh& mesh, const Geometry::Transform& toWorld)
{
    std::vector<Geometry::Triangle> triangles;
    mesh.GetTriangles(triangles);
    Geometry::IndexedTriangles world;
    const unsigned vertexCount = mesh.GetVertexCount();
    world.vertices.reserve(vertexCount);
    for (unsigned k = 0; k < vertexCount; ++k)
    {
        world.vertices.push_back(toWorld.transformPoint(mesh.GetVertex(k)));
    }
    for (const Geometry::Triangle& triangle : triangles)
    {
        // Triangles naming vertices the mesh does not have are left out.
        if (unsigned(triangle[0]) < vertexCount && unsigned(triangle[1]) < vertexCount &&
            unsigned(triangle[2]) < vertexCount)
        {
            world.faces.push_back({std::uint64_t(triangle[0]), std::uint64_t(triangle[1]), std::uint64_t(triangle[2])});
        }
    }
    if (world.faces.empty())
    {
        return nullptr;
    }
    Geometry::Box<3, float> bounds = Geometry::Box<3, float>::makeEmpty();
    for (const Vector3& vertex : world.vertices)
    {
        bounds.expand(vertex);
    }
    const float depth = (bounds.max() - bounds.min()).length() / 20.0f;
    return std::unique_ptr<MeshCollider>(new MeshCollider(world, depth));
}

MeshCollider::MeshCollider(const Geometry::IndexedTriangles& triangles, float depth)
    : tree_(triangles)
    , depth_(depth)
{
}

void MeshCollider::Collide(Vector3& position, Vector3& velocity, float radius) const
{
    const Geometry::AabbTree::ClosestTriangle nearest = tree_.FindClosestTriangle(position);
    if (nearest.face == Geometry::AabbTree::NoFace || !std::isfinite(nearest.distance))
    {
        return;
    }
    const auto& [a, b, c] = nearest.corners;
    const Vector3 normal = (b - a).cross(c - a).Normalized();
    const bool behind = (position - nearest.point).dot(normal) < 0.0f;
    if (behind ? nearest.distance >= radius + depth_ : nearest.distance >= radius)
    {
        return;
    }
    position = nearest.point + normal * radius;
    StopInto(velocity, normal);
}

void CollideWithAll(const std::vector<const Collider*>& colliders, Vector3& position, Vector3& velocity, float radius)
{
    for (const Collider* collider : colliders)
    {
        collider->Collide(position, velocity, radius);
    }
}

} // namespace Zantiv::PhysicsAdapter
