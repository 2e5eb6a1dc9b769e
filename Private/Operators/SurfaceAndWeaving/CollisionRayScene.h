// CollisionRayScene: the ray-tracing scene of the resolve-collisions operator. All target meshes go into one
// committed scene, which answers three queries from any number of threads: whether a point lies inside the
// meshes, and the first hit along the segments of a strand or of part of it.
#pragma once

#include "NativeTools/Span.h"
#include "Private/Mesh/PolygonMeshWithTransform.h"

struct RTCDeviceTy;
struct RTCSceneTy;

namespace Zantiv
{
namespace Hirsuvel
{

class CollisionRayScene
{
public:
    CollisionRayScene() = default;
    ~CollisionRayScene();
    CollisionRayScene(const CollisionRayScene&) = delete;
    CollisionRayScene& operator=(const CollisionRayScene&) = delete;

    // Puts every target mesh, its vertices mapped through its transform, into a new scene and commits it. False,
    // with nothing usable, after an Error message: "Embree device create failed", "Embree scene create failed",
    // "rtcMapBuffer buffer failed", a null mesh (reported as "targetCollisionObject.mesh != nullptr") or a mesh
    // without triangles. Any earlier scene is released first.
    bool Build(Span<const PolygonMeshWithTransform> targets);

    // Counts the crossings of the ray from origin along direction (+1 where the hit's normal, taken against the
    // right-hand rule of its corners, faces along the ray, -1 otherwise): inside when the count is negative, as for
    // points enclosed by meshes whose faces wind counter-clockwise seen from outside.
    bool IsInside(const Vector3& origin, const Vector3& direction) const;

    // The first segment of the polyline (points[i] to points[i + 1], from i = 0) that the meshes cut, its turning
    // axis (segment × the hit's normal as above, normalised) to axis and its index to segment when they are given.
    // Segment starts are excluded by 0.0001 of the segment unless the segment index is asked for.
    bool FirstHitAlongStrand(const Vector3* points, int count, Vector3* axis, int* segment) const;

    // The same over segments first..last (inclusive); only segment 0 excludes its start.
    bool FirstHitInSegmentRange(const Vector3* points, int first, int last, Vector3* axis) const;

private:
    // The nearest hit of the ray in [tnear, tfar]: its distance and geometric normal. False without a hit.
    bool Intersect(const Vector3& origin, const Vector3& direction, float tnear, float tfar, float& t,
                   Vector3& normal) const;
    bool SegmentHit(const Vector3* points, int segment, float tnear, Vector3* axis) const;
    void Release();

    RTCDeviceTy* device_ = nullptr;
    RTCSceneTy* scene_ = nullptr;
};

} // namespace Hirsuvel
} // namespace Zantiv
