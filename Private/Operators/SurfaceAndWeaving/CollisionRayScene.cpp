#include "Private/Operators/SurfaceAndWeaving/CollisionRayScene.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <embree3/rtcore.h>

#include <limits>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// More crossings than any mesh of the system gives one ray: a guard against rays that never leave.
constexpr int MaximumCrossings = 1 << 20;
} // namespace

CollisionRayScene::~CollisionRayScene()
{
    Release();
}

void CollisionRayScene::Release()
{
    if (scene_ != nullptr)
    {
        rtcReleaseScene(scene_);
        scene_ = nullptr;
    }
    if (device_ != nullptr)
    {
        rtcReleaseDevice(device_);
        device_ = nullptr;
    }
}

bool CollisionRayScene::Build(Span<const PolygonMeshWithTransform> targets)
{
    Release();
    device_ = rtcNewDevice(nullptr);
    if (device_ == nullptr)
    {
        ZANTIV_LOG_ERROR("Embree device create failed");
        return false;
    }
    scene_ = rtcNewScene(device_);
    if (scene_ == nullptr)
    {
        ZANTIV_LOG_ERROR("Embree scene create failed");
        Release();
        return false;
    }
    rtcSetSceneFlags(scene_, RTC_SCENE_FLAG_NONE);
    for (int k = 0; k < targets.size(); ++k)
    {
        const PolygonMeshWithTransform& targetCollisionObject = targets[k];
        if (!ZANTIV_CHECK(targetCollisionObject.mesh != nullptr))
        {
            Release();
            return false;
        }
        const IPolygonMeshSA& mesh = *targetCollisionObject.mesh;
        const int triangleCount = mesh.GetTriangleCount();
        const int vertexCount = mesh.GetVertexCount();
        if (triangleCount <= 0)
        {
            ZANTIV_LOG_ERROR("Collision mesh {} has no triangles, cannot resolve collisions", k);
            Release();
            return false;
        }
        RTCGeometry geometry = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
        // Four floats per vertex, as the ray kernels read whole 16-byte vectors.
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 4 * sizeof(float), std::size_t(vertexCount)));
        auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), std::size_t(triangleCount)));
        if (geometry == nullptr || vertices == nullptr || indices == nullptr)
        {
            ZANTIV_LOG_ERROR("rtcMapBuffer buffer failed");
            if (geometry != nullptr)
            {
                rtcReleaseGeometry(geometry);
            }
            Release();
            return false;
        }
        std::vector<Vector3> points(static_cast<std::size_t>(vertexCount));
        mesh.GetVertices(0, vertexCount, points.data());
        for (int v = 0; v < vertexCount; ++v)
        {
            const Vector3 p = targetCollisionObject.transform.transformPoint(points[std::size_t(v)]);
            vertices[4 * v] = p[0];
            vertices[4 * v + 1] = p[1];
            vertices[4 * v + 2] = p[2];
            vertices[4 * v + 3] = 0.0f;
        }
        std::vector<int> corners(std::size_t(triangleCount) * 3u);
        mesh.GetTriangleVertexIndices(0, triangleCount, corners.data());
        for (std::size_t c = 0; c < corners.size(); ++c)
        {
            indices[c] = unsigned(corners[c]);
        }
        rtcCommitGeometry(geometry);
        rtcAttachGeometry(scene_, geometry);
        rtcReleaseGeometry(geometry);
    }
    rtcCommitScene(scene_);
    return true;
}

bool CollisionRayScene::Intersect(const Vector3& origin, const Vector3& direction, float tnear, float tfar, float& t,
                                  Vector3& normal) const
{
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit rayHit;
    rayHit.ray.org_x = origin[0];
    rayHit.ray.org_y = origin[1];
    rayHit.ray.org_z = origin[2];
    rayHit.ray.tnear = tnear;
    rayHit.ray.dir_x = direction[0];
    rayHit.ray.dir_y = direction[1];
    rayHit.ray.dir_z = direction[2];
    rayHit.ray.time = 0.0f;
    rayHit.ray.tfar = tfar;
    rayHit.ray.mask = ~0u;
    rayHit.ray.id = 0;
    rayHit.ray.flags = 0;
    rayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rayHit.hit.primID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene_, &context, &rayHit);
    if (rayHit.hit.geomID == RTC_INVALID_GEOMETRY_ID)
    {
        return false;
    }
    t = rayHit.ray.tfar;
    // The library gives the geometric normal by the right-hand rule of the corners; the crossing count and the
    // turning axes are written for the opposite orientation, so the normal is turned around here, once.
    normal = Vector3(-rayHit.hit.Ng_x, -rayHit.hit.Ng_y, -rayHit.hit.Ng_z);
    return true;
}

bool CollisionRayScene::IsInside(const Vector3& origin, const Vector3& direction) const
{
    if (scene_ == nullptr)
    {
        return false;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    float tnear = 0.0001f;
    int crossings = 0;
    for (int k = 0; k < MaximumCrossings; ++k)
    {
        float t = 0.0f;
        Vector3 normal;
        if (!Intersect(origin, direction, tnear, infinity, t, normal))
        {
            break;
        }
        // On faces wound counter-clockwise seen from outside the normal points inward: a ray leaving a closed mesh
        // meets it against the ray.
        crossings += normal.dot(direction) > 0.0f ? 1 : -1;
        tnear = t + 0.0001f;
    }
    return crossings < 0;
}

bool CollisionRayScene::SegmentHit(const Vector3* points, int segment, float tnear, Vector3* axis) const
{
    const Vector3 direction = points[segment + 1] - points[segment];
    float t = 0.0f;
    Vector3 normal;
    if (!Intersect(points[segment], direction, tnear, 1.0f, t, normal))
    {
        return false;
    }
    if (axis != nullptr)
    {
        *axis = direction.cross(normal).Normalized();
    }
    return true;
}

bool CollisionRayScene::FirstHitAlongStrand(const Vector3* points, int count, Vector3* axis, int* segment) const
{
    if (scene_ == nullptr)
    {
        return false;
    }
    const float tnear = segment != nullptr ? 0.0f : 0.0001f;
    for (int i = 0; i + 1 < count; ++i)
    {
        if (SegmentHit(points, i, tnear, axis))
        {
            if (segment != nullptr)
            {
                *segment = i;
            }
            return true;
        }
    }
    return false;
}

bool CollisionRayScene::FirstHitInSegmentRange(const Vector3* points, int first, int last, Vector3* axis) const
{
    if (scene_ == nullptr)
    {
        return false;
    }
    for (int i = first; i <= last; ++i)
    {
        if (SegmentHit(points, i, i == 0 ? 0.0001f : 0.0f, axis))
        {
            return true;
        }
    }
    return false;
}

} // namespace Hirsuvel
} // namespace Zantiv
