// Nearest-triangle searches through Embree's point queries.
#include "Geometry/SignedDistance/ClosestTriangleScene.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Zantiv::Geometry
{

namespace
{

// Roundings of the scene's extent by which a search widens its radius (see Search).
constexpr float MarginRoundings = 32.0f;

// One device for the process: creating one starts Embree's threads, which every scene can share. Null when Embree
// cannot create it (it then prints why).
RTCDevice SharedDevice()
{
    // Initialised once even when threads race for it. A null result is kept too, so creation is
    // not tried again.
    static const RTCDevice device = rtcNewDevice(nullptr);
    return device;
}

bool IsFinite(const float point[3])
{
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

// A visitor given as a function and its context.
struct FunctionVisitor
{
    // Gives a plain function pointer the callable form that the Search template takes, so both
    // kinds of search share one path.
    ClosestTriangleScene::Visitor visit;
    void* context;

    float operator()(std::uint32_t triangle) const { return visit(context, triangle); }
};

} // namespace

ClosestTriangleScene::ClosestTriangleScene(const float* positions, std::size_t vertexCount,
                                           const std::uint32_t* corners, std::size_t triangleCount,
                                           const std::vector<unsigned char>* include)
{
    // Every vertex counts, even one no kept triangle uses. Values that are not finite are skipped,
    // or the margin would stop being finite.
    for (std::size_t k = 0; k < vertexCount * 3; ++k)
    {
        if (std::isfinite(positions[k]))
        {
            extent_ = std::max(extent_, std::fabs(positions[k]));
        }
    }
    std::vector<std::uint32_t> kept;
    kept.reserve(triangleCount);
    for (std::size_t t = 0; t < triangleCount; ++t)
    {
        const std::uint32_t* c = corners + 3 * t;
        // Checked before anything is copied, so Embree never receives an index beyond the vertex
        // buffer.
        const bool inside = c[0] < vertexCount && c[1] < vertexCount && c[2] < vertexCount;
        if (inside && (include == nullptr || (*include)[t] != 0))
        {
            kept.push_back(std::uint32_t(t));
        }
    }
    triangleCount_ = kept.size();
    // Embree numbers the triangles it holds from 0. If triangle 1 of 5 is left out, kept is 0, 2,
    // 3, 4 and Embree's triangle 1 is input triangle 2; with none left out the numbers agree and
    // no table is stored.
    if (kept.size() != triangleCount)
    {
        inputIndices_ = kept;
    }

    const RTCDevice device = SharedDevice();
    // With no triangles left scene_ stays null as well, so IsUsable is false and searches visit
    // nothing.
    if (device == nullptr || kept.empty())
    {
        return;
    }
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geometry = scene != nullptr ? rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE) : nullptr;
    // Four floats per vertex: Embree reads whole 16-byte vectors.
    auto* vertices =
        geometry != nullptr
            ? static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                          4 * sizeof(float), std::max<std::size_t>(vertexCount, 1)))
            : nullptr;
    auto* indices =
        geometry != nullptr
            ? static_cast<std::uint32_t*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                  3 * sizeof(std::uint32_t), kept.size()))
            : nullptr;
    // A failure at any step above leaves null pointers behind it, so this one test covers them
    // all. The buffers belong to the geometry and go with it.
    if (vertices == nullptr || indices == nullptr)
    {
        if (geometry != nullptr)
        {
            rtcReleaseGeometry(geometry);
        }
        if (scene != nullptr)
        {
            rtcReleaseScene(scene);
        }
        return;
    }
    for (std::size_t v = 0; v < vertexCount; ++v)
    {
        std::copy(positions + 3 * v, positions + 3 * v + 3, vertices + 4 * v);
        // The fourth float is only padding; the format reads three per vertex.
        vertices[4 * v + 3] = 0.0f;
    }
    // Triangles go in by their order in kept, which is what makes inputIndices_ valid for Embree's
    // numbers.
    for (std::size_t k = 0; k < kept.size(); ++k)
    {
        std::copy(corners + 3 * std::size_t(kept[k]), corners + 3 * std::size_t(kept[k]) + 3, indices + 3 * k);
    }
    // The geometry is committed once its buffers are filled. Attaching gives the scene its own
    // reference, so ours can be released, and committing the scene builds the hierarchy. scene_ is
    // set last, when searches can use it.
    rtcCommitGeometry(geometry);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    scene_ = scene;
}

ClosestTriangleScene::~ClosestTriangleScene()
{
    if (scene_ != nullptr)
    {
        rtcReleaseScene(static_cast<RTCScene>(scene_));
    }
}

float ClosestTriangleScene::GetMargin(const float point[3]) const
{
    // The larger scale decides: with extent 10 and point (3, -100, 2) the magnitude is 100 and the
    // margin about 0.00038. FLT_MIN keeps the magnitude above zero when everything lies at the
    // origin.
    const float magnitude = std::max({extent_, std::fabs(point[0]), std::fabs(point[1]), std::fabs(point[2]), FLT_MIN});
    return MarginRoundings * FLT_EPSILON * magnitude;
}

void ClosestTriangleScene::Search(const float point[3], float radius, Visitor visit, void* context) const
{
    FunctionVisitor visitor{visit, context};
    Search(point, radius, visitor);
}

void ClosestTriangleScene::Query(const float point[3], float radius, RTCPointQueryFunction function,
                                 void* visitor) const
{
    if (scene_ == nullptr || !IsFinite(point))
    {
        return;
    }
    // Lives on the stack, which is enough because rtcPointQuery returns only after its last
    // callback. A null table tells Visiting to use Embree's number as it is.
    VisitContext context{visitor, inputIndices_.empty() ? nullptr : inputIndices_.data(), GetMargin(point)};
    RTCPointQuery query;
    query.x = point[0];
    query.y = point[1];
    query.z = point[2];
    // The starting radius gets the same margin that Visiting adds to each distance a visitor
    // returns.
    query.radius = radius + context.margin;
    query.time = 0.0f;
    RTCPointQueryContext queryContext;
    rtcInitPointQueryContext(&queryContext);
    // The last argument reaches the callback as userPtr, so function must be the Visiting instance
    // for the visitor's real type.
    rtcPointQuery(static_cast<RTCScene>(scene_), &query, &queryContext, function, &context);
}

} // namespace Zantiv::Geometry
