// Exact nearest triangle through a bounding-volume hierarchy, ties settled as the sphere search settles them.
#include "Private/Mesh/NearestTriangleFinder.h"

#include "Geometry/Native/ClosestPointOnTriangle.h"
#include "Geometry/SignedDistance/ClosestTriangleScene.h"
#include "Geometry/SignedDistance/NearVertexGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Zantiv::Hirsuvel
{

// The state of one hierarchy search: the least squared distance so far, its triangle (the lowest index among
// equals) and closest point, every triangle at that distance (while they fit), and the candidates not measured yet.
//
// Candidates are measured in groups, the corners of a whole group fetched from memory together, rather than each
// as the hierarchy meets it: waiting on one triangle's corners at a time cost more than measuring them. The
// distance to beat only shrinks when a group is measured, so the hierarchy may meet a few more candidates; the
// first group is measured early while nothing bounds the search yet.
struct NearestTriangleFinder::NearestSearch
{
    static constexpr std::size_t MaxTied = 32;
    static constexpr std::size_t MaxPending = 64;
    static constexpr std::size_t FirstPending = 8;

    NearestSearch(const NearestTriangleFinder& owner, const Geometry::Vector3& query)
        : finder(owner)
        , point(query)
    {
    }

    const NearestTriangleFinder& finder;
    const Geometry::Vector3& point;
    float squaredDistance = std::numeric_limits<float>::max();
    float distance = std::sqrt(std::numeric_limits<float>::max());
    int triangle = -1;
    float s = 0.0f;
    float t = 0.0f;
    std::size_t tiedCount = 0; // may exceed MaxTied, then only the first MaxTied are kept
    std::uint32_t tied[MaxTied];
    std::size_t pendingCount = 0;
    std::uint32_t pending[MaxPending];

    // Takes one candidate; returns the distance a later one must come within.
    float operator()(std::uint32_t candidate)
    {
        pending[pendingCount++] = candidate;
        if (pendingCount == MaxPending || (pendingCount == FirstPending && triangle < 0))
        {
            MeasurePending();
        }
        return distance;
    }

    // Measures the candidates taken since the last call, in the order they came.
    void MeasurePending()
    {
        for (std::size_t k = 0; k < pendingCount; ++k)
        {
            finder.FetchCorners(pending[k]);
        }
        for (std::size_t k = 0; k < pendingCount; ++k)
        {
            Measure(pending[k]);
        }
        pendingCount = 0;
    }

    void Measure(std::uint32_t candidate)
    {
        // The hierarchy holds only triangles whose corners are inside the vertices.
        if (finder.repeatsVertex_[candidate])
        {
            TriangleSphereSearch::LogDegenerateTriangle(candidate);
            return;
        }
        const TriangleCorners& corners = finder.triangles_[candidate];
        float cs = 0.0f;
        float ct = 0.0f;
        const float l =
            GetClosestPointOnTriangle(point, corners.corner[0], corners.corner[1], corners.corner[2], &cs, &ct);
        if (l < squaredDistance)
        {
            tiedCount = 0;
        }
        else if (!(l == squaredDistance))
        {
            return;
        }
        if (tiedCount < MaxTied)
        {
            tied[tiedCount] = candidate;
        }
        ++tiedCount;
        if (tiedCount == 1 || int(candidate) < triangle)
        {
            squaredDistance = l;
            distance = std::sqrt(l);
            triangle = int(candidate);
            s = cs;
            t = ct;
        }
    }
};

std::vector<Geometry::Vector3> NearestTriangleFinder::ReadVertices(const IPolygonMeshSA* mesh,
                                                                   const Geometry::Transform* transform)
{
    const int count = mesh != nullptr ? mesh->GetVertexCount() : 0;
    std::vector<Geometry::Vector3> vertices(std::size_t(std::max(count, 0)));
    if (!vertices.empty())
    {
        mesh->GetVertices(0, count, vertices.data());
        if (transform != nullptr)
        {
            for (Geometry::Vector3& vertex : vertices)
            {
                vertex = transform->transformPoint(vertex);
            }
        }
    }
    return vertices;
}

std::vector<int> NearestTriangleFinder::ReadTriangles(const IPolygonMeshSA* mesh)
{
    const int count = mesh != nullptr ? mesh->GetTriangleCount() : 0;
    std::vector<int> indices(std::size_t(std::max(count, 0)) * 3);
    if (!indices.empty())
    {
        mesh->GetTriangleVertexIndices(0, count, indices.data());
    }
    return indices;
}

NearestTriangleFinder::NearestTriangleFinder(const Geometry::Transform* ownerTransform, const IPolygonMeshSA* mesh,
                                             const Geometry::Transform* meshTransform, SearchStart start)
    : NearestTriangleFinder(ownerTransform, mesh, meshTransform, ReadTriangles(mesh), start)
{
}

NearestTriangleFinder::NearestTriangleFinder(const Geometry::Transform* ownerTransform, const IPolygonMeshSA* mesh,
                                             const Geometry::Transform* meshTransform, const std::vector<int>& indices,
                                             SearchStart start)
    : ownerTransform_(ownerTransform)
    , vertices_(ReadVertices(mesh, meshTransform))
    , spheres_(mesh, vertices_, indices)
{
    triangleCount_ = unsigned(indices.size() / 3);
    // A negative index turns into one far outside the vertices, which the hierarchy leaves out.
    const std::vector<std::uint32_t> corners(indices.begin(), indices.end());
    CopyCorners(corners);
    scene_ = std::make_unique<Geometry::ClosestTriangleScene>(vertices_.empty() ? nullptr : vertices_.front().data(),
                                                              vertices_.size(), corners.data(), triangleCount_);
    if (start == SearchStart::NearVertex && scene_->IsUsable())
    {
        nearVertices_ = std::make_unique<Geometry::NearVertexGrid>(vertices_.front().data(), vertices_.size(),
                                                                   corners.data(), triangleCount_);
        if (!nearVertices_->IsUsable())
        {
            nearVertices_.reset();
        }
    }
}

void NearestTriangleFinder::CopyCorners(const std::vector<std::uint32_t>& corners)
{
    triangles_.resize(triangleCount_);
    repeatsVertex_.resize(triangleCount_);
    for (std::size_t t = 0; t < triangleCount_; ++t)
    {
        const std::uint32_t* c = &corners[3 * t];
        for (int k = 0; k < 3; ++k)
        {
            triangles_[t].corner[k] = c[k] < vertices_.size() ? vertices_[c[k]] : Geometry::Vector3(0.0f, 0.0f, 0.0f);
        }
        repeatsVertex_[t] = c[0] == c[1] || c[1] == c[2] || c[0] == c[2];
    }
}

void NearestTriangleFinder::FetchCorners(std::uint32_t triangle) const
{
    // A triangle's corners may straddle two cache lines.
    const char* first = reinterpret_cast<const char*>(&triangles_[triangle]);
    __builtin_prefetch(first);
    __builtin_prefetch(first + sizeof(TriangleCorners) - 1);
}

std::size_t NearestTriangleFinder::GetStartingRadiusBytes() const
{
    return nearVertices_ != nullptr ? nearVertices_->GetMemoryBytes() : 0;
}

float NearestTriangleFinder::StartingRadius(const Geometry::Vector3& point) const
{
    float least = std::numeric_limits<float>::infinity();
    if (nearVertices_ != nullptr)
    {
        // Each distance is the one the search's own measure gives the triangle, which the search meets (the grid
        // names only triangles of the hierarchy with distinct corners): the nearest lies within the least of them.
        const Geometry::NearVertexGrid::Triangles near = nearVertices_->TrianglesNear(point.data());
        for (const std::uint32_t* t = near.begin; t != near.end; ++t)
        {
            FetchCorners(*t);
        }
        for (const std::uint32_t* t = near.begin; t != near.end; ++t)
        {
            const TriangleCorners& corners = triangles_[*t];
            const float l = GetClosestPointOnTriangle(point, corners.corner[0], corners.corner[1], corners.corner[2]);
            least = l < least ? l : least;
        }
    }
    return std::sqrt(least);
}

NearestTriangleFinder::~NearestTriangleFinder() = default;

bool NearestTriangleFinder::FindNearestTriangle(const Geometry::Vector3& point, Geometry::Vector3& barycentric,
                                                float& squaredDistance, int& triangleIndex) const
{
    squaredDistance = std::numeric_limits<float>::max();
    // There is no nearest triangle for an empty mesh or a NaN point.
    if (triangleCount_ == 0 || !std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(point.z()))
    {
        return false;
    }
    if (!scene_->IsUsable())
    {
        return spheres_.FindNearest(point, barycentric, squaredDistance, triangleIndex, true);
    }
    NearestSearch search(*this, point);
    scene_->Search(point.data(), StartingRadius(point), search);
    search.MeasurePending();
    if (search.triangle < 0)
    {
        return false;
    }
    if (search.tiedCount > NearestSearch::MaxTied)
    {
        // Too many to settle by their list: the sphere search itself, when it finds that distance.
        Geometry::Vector3 tieBarycentric;
        float tieDistance = 0.0f;
        int tieTriangle = -1;
        if (spheres_.FindNearest(point, tieBarycentric, tieDistance, tieTriangle, false) &&
            tieDistance == search.squaredDistance)
        {
            barycentric = tieBarycentric;
            squaredDistance = tieDistance;
            triangleIndex = tieTriangle;
            return true;
        }
    }
    else if (search.tiedCount > 1)
    {
        const int settled = spheres_.SettleTie(point, search.tied, search.tiedCount, search.squaredDistance);
        if (settled >= 0 && settled != search.triangle)
        {
            const TriangleCorners& corners = triangles_[std::size_t(settled)];
            search.triangle = settled;
            GetClosestPointOnTriangle(point, corners.corner[0], corners.corner[1], corners.corner[2], &search.s,
                                      &search.t);
        }
    }
    barycentric = Geometry::Vector3(1.0f - search.s - search.t, search.s, search.t);
    squaredDistance = search.squaredDistance;
    triangleIndex = search.triangle;
    return true;
}

} // namespace Zantiv::Hirsuvel
