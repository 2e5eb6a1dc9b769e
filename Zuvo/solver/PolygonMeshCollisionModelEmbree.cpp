#include "Zuvo/solver/PolygonMeshCollisionModelEmbree.h"

#include <embree3/rtcore.h>

#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Zuvo
{

using PBD::Vector3;

namespace
{

RTCDevice Device(void* device)
{
    return static_cast<RTCDevice>(device);
}

RTCScene Scene(void* scene)
{
    return static_cast<RTCScene>(scene);
}

// The first hit of a ray; tfar is +infinity when nothing is hit.
RTCRayHit Cast(RTCScene scene, const Vector3& origin, const Vector3& direction)
{
    RTCRayHit query{};
    query.ray.org_x = origin.x();
    query.ray.org_y = origin.y();
    query.ray.org_z = origin.z();
    query.ray.dir_x = direction.x();
    query.ray.dir_y = direction.y();
    query.ray.dir_z = direction.z();
    query.ray.tnear = 0.0f;
    query.ray.tfar = std::numeric_limits<float>::infinity();
    query.ray.mask = 0xFFFFFFFFu;
    query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    rtcIntersect1(scene, &context, &query);
    return query;
}

bool Hit(const RTCRayHit& query)
{
    return query.hit.geomID != RTC_INVALID_GEOMETRY_ID;
}

Vector3 NegatedNormal(const RTCRayHit& query)
{
    return -Vector3(query.hit.Ng_x, query.hit.Ng_y, query.hit.Ng_z);
}

} // namespace

PolygonMeshCollisionModelEmbree::PolygonMeshCollisionModelEmbree()
{
    device_ = rtcNewDevice(nullptr);
    if (device_ != nullptr)
    {
        scene_ = rtcNewScene(Device(device_));
    }
}

PolygonMeshCollisionModelEmbree::~PolygonMeshCollisionModelEmbree()
{
    if (scene_ != nullptr)
    {
        rtcReleaseScene(Scene(scene_));
    }
    if (device_ != nullptr)
    {
        rtcReleaseDevice(Device(device_));
    }
}

CollisionModelResult PolygonMeshCollisionModelEmbree::Distance(const Vector3&, float) const
{
    return CollisionModelResult();
}

bool PolygonMeshCollisionModelEmbree::Build(const std::vector<Vector3>& vertices,
                                            const std::vector<std::uint32_t>& faceIndices)
{
    if (scene_ == nullptr)
    {
        return false;
    }
    if (geometryId_ >= 0)
    {
        rtcDetachGeometry(Scene(scene_), static_cast<unsigned>(geometryId_));
        geometryId_ = -1;
    }
    const std::size_t triangleCount = faceIndices.size() / 3;
    RTCGeometry geometry = rtcNewGeometry(Device(device_), RTC_GEOMETRY_TYPE_TRIANGLE);
    if (geometry == nullptr)
    {
        return false;
    }
    auto* vertexBuffer = static_cast<float*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 4 * sizeof(float), vertices.size()));
    auto* indexBuffer = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), triangleCount));
    if (vertexBuffer == nullptr || indexBuffer == nullptr)
    {
        rtcReleaseGeometry(geometry);
        return false;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        vertexBuffer[4 * i] = vertices[i].x();
        vertexBuffer[4 * i + 1] = vertices[i].y();
        vertexBuffer[4 * i + 2] = vertices[i].z();
        vertexBuffer[4 * i + 3] = 0.0f;
    }
    for (std::size_t i = 0; i < 3 * triangleCount; ++i)
    {
        indexBuffer[i] = faceIndices[i];
    }
    rtcCommitGeometry(geometry);
    geometryId_ = static_cast<int>(rtcAttachGeometry(Scene(scene_), geometry));
    rtcReleaseGeometry(geometry);
    rtcCommitScene(Scene(scene_));
    return true;
}

CollisionModelResult PolygonMeshCollisionModelEmbree::Intersect(const Vector3& start, const Vector3& end,
                                                                float radius) const
{
    CollisionModelResult result;
    if (scene_ == nullptr || geometryId_ < 0)
    {
        return result;
    }
    Vector3 direction = end - start;
    const float length = direction.norm();
    if (direction.squaredNorm() > 0.0f)
    {
        direction /= length;
    }
    RTCRayHit query = Cast(Scene(scene_), start, direction);
    if (!Hit(query))
    {
        return result;
    }
    result.hit = query.ray.tfar <= length + radius;
    result.normal = NegatedNormal(query);
    result.distance = query.ray.tfar - length;
    result.backFacing = direction.dot(result.normal) >= 0.0f;
    if (result.backFacing && !result.hit)
    {
        const RTCRayHit behind = Cast(Scene(scene_), start, -direction);
        if (Hit(behind))
        {
            query = behind;
            direction = -direction;
            result.hit = true;
            result.normal = NegatedNormal(query);
            result.distance = length + query.ray.tfar;
        }
    }
    result.point = start + direction * query.ray.tfar;
    result.barycentric = Vector3(query.hit.u, query.hit.v, 1.0f - query.hit.u - query.hit.v);
    result.faceIndex = static_cast<std::int32_t>(query.hit.primID);
    return result;
}

} // namespace Zuvo
} // namespace Zantiv
