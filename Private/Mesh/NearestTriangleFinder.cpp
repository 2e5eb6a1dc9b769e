// Exact nearest triangle through a bounding-volume hierarchy, ties settled as the sphere search settles them.
#include "Private/Mesh/NearestTriangleFinder.h"

#include "Geometry/Native/ClosestPointOnTriangle.h"
#include "Geometry/SignedDistance/ClosestTriangleScene.h"
#include "Geometry/SignedDistance/NearVertexGrid.h"
#include "Private/Mesh/NearestTriangleFinderBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Zantiv::Hirsuvel
{

// The state of one hierarchy search: the least squared distance so far, its triangle (the lowest index among
// equals) and closest point, every triangle at that distance (while they fit), the candidates not measured yet, and
// the triangles measured before the search began.
//
// Candidates are measured in groups rather than each as the hierarchy meets it: the lower bounds of a whole group
// are fetched from memory together, then the corners of those the bounds keep, and only those are measured.
// Waiting on one triangle's data at a time cost more than measuring it. The distance to beat only shrinks when a
// group is measured, so the hierarchy may meet a few more candidates; the first group is measured early while
// nothing bounds the search yet.
struct NearestTriangleFinder::NearestSearch
{
    static constexpr std::size_t MaxTied = 32;
    static constexpr std::size_t MaxPending = 64;
    static constexpr std::size_t FirstPending = 8;
    static constexpr std::size_t MaxEarly = 32;

    NearestSearch(const NearestTriangleFinder& owner, const Geometry::Vector3& query)
        : finder(owner)
        , point(query)
        , margin(owner.scene_->GetMargin(query.data()))
    {
    }

    const NearestTriangleFinder& finder;
    const Geometry::Vector3& point;
    // The hierarchy's rounding margin: a triangle whose lower bound lies beyond the distance to beat widened by it
    // is farther than the nearest so far, neither nearer nor tied.
    double margin;
    // The least distance of the triangles measured early, which the answer lies within.
    float early = std::sqrt(std::numeric_limits<float>::max());
    float squaredDistance = std::numeric_limits<float>::max();
    float distance = std::sqrt(std::numeric_limits<float>::max());
    int triangle = -1;
    float s = 0.0f;
    float t = 0.0f;
    std::size_t tiedCount = 0; // may exceed MaxTied, then only the first MaxTied are kept
    std::uint32_t tied[MaxTied];
    std::size_t pendingCount = 0;
    std::uint32_t pending[MaxPending];
    // Triangles measured before the search, with their squared distances and closest points: when the hierarchy
    // meets one of them it takes the measure kept, so the search's state builds up in the hierarchy's order alone.
    std::size_t earlyCount = 0;
    std::uint32_t earlyTriangles[MaxEarly];
    float earlyMeasures[MaxEarly][3];

    // Measures the triangles [begin, end) (with distinct corners) before the hierarchy's search, which then starts
    // within the least of their distances; the first MaxEarly are kept for when the search meets them.
    void MeasureEarly(const std::uint32_t* begin, const std::uint32_t* end)
    {
        for (const std::uint32_t* t = begin; t != end; ++t)
        {
            finder.FetchCorners(*t);
        }
        float least = std::numeric_limits<float>::infinity();
        for (const std::uint32_t* t = begin; t != end; ++t)
        {
            const TriangleCorners& corners = finder.triangles_[*t];
            float cs = 0.0f;
            float ct = 0.0f;
            const float l =
                GetClosestPointOnTriangle(point, corners.corner[0], corners.corner[1], corners.corner[2], &cs, &ct);
            least = l < least ? l : least;
            if (earlyCount < MaxEarly)
            {
                earlyTriangles[earlyCount] = *t;
                earlyMeasures[earlyCount][0] = l;
                earlyMeasures[earlyCount][1] = cs;
                earlyMeasures[earlyCount][2] = ct;
                ++earlyCount;
            }
        }
        early = std::sqrt(least);
    }

    // The distance the answer surely lies within.
    float Bound() const { return distance < early ? distance : early; }

    // Takes one candidate; returns the distance a later one must come within.
    float operator()(std::uint32_t candidate)
    {
        pending[pendingCount++] = candidate;
        if (pendingCount == MaxPending || (pendingCount == FirstPending && triangle < 0 && earlyCount == 0))
        {
            MeasurePending();
        }
        return Bound();
    }

    // Measures the candidates taken since the last call, in the order they came, leaving out those whose lower
    // bound lies beyond reach.
    void MeasurePending()
    {
        if (finder.bounds_ == nullptr)
        {
            MeasureAllPending();
            return;
        }
        const TriangleDistanceBounds& bounds = *finder.bounds_;
        for (std::size_t k = 0; k < pendingCount; ++k)
        {
            bounds.Fetch(pending[k]);
        }
        double lower[MaxPending];
        std::size_t kept = 0;
        const double reach = double(Bound()) + margin;
        for (std::size_t k = 0; k < pendingCount; ++k)
        {
            const double bound = bounds.SquaredLowerBound(point, pending[k]);
            // A triangle without a bound (NaN) is kept.
            if (!(bound > reach * reach))
            {
                finder.FetchCorners(pending[k]);
                lower[kept] = bound;
                pending[kept++] = pending[k];
            }
        }
        for (std::size_t k = 0; k < kept; ++k)
        {
            const double nearer = double(Bound()) + margin;
            if (!(lower[k] > nearer * nearer))
            {
                Measure(pending[k]);
            }
        }
        pendingCount = 0;
    }

    // Measures every candidate taken since the last call, their corners fetched together first.
    void MeasureAllPending()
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

    // The squared distance and closest point of a candidate, measured now or before the search.
    float MeasureOrTake(std::uint32_t candidate, float& cs, float& ct) const
    {
        const std::uint32_t* kept = std::find(earlyTriangles, earlyTriangles + earlyCount, candidate);
        if (kept != earlyTriangles + earlyCount)
        {
            const float* measure = earlyMeasures[kept - earlyTriangles];
            cs = measure[1];
            ct = measure[2];
            return measure[0];
        }
        const TriangleCorners& corners = finder.triangles_[candidate];
        return GetClosestPointOnTriangle(point, corners.corner[0], corners.corner[1], corners.corner[2], &cs, &ct);
    }

    void Measure(std::uint32_t candidate)
    {
        // The hierarchy holds only triangles whose corners are inside the vertices.
        if (finder.repeatsVertex_[candidate])
        {
            TriangleSphereSearch::LogDegenerateTriangle(candidate);
            return;
        }
        float cs = 0.0f;
        float ct = 0.0f;
        const float l = MeasureOrTake(candidate, cs, ct);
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
                                             const Geometry::Transform* meshTransform, SearchStart start,
                                             CandidateBounds candidateBounds)
    : NearestTriangleFinder(ownerTransform, mesh, meshTransform, ReadTriangles(mesh), start, candidateBounds)
{
}

NearestTriangleFinder::NearestTriangleFinder(const Geometry::Transform* ownerTransform, const IPolygonMeshSA* mesh,
                                             const Geometry::Transform* meshTransform, const std::vector<int>& indices,
                                             SearchStart start, CandidateBounds candidateBounds)
    : ownerTransform_(ownerTransform)
    , vertices_(ReadVertices(mesh, meshTransform))
    , spheres_(mesh, vertices_, indices)
{
    triangleCount_ = unsigned(indices.size() / 3);
    // A negative index turns into one far outside the vertices, which the hierarchy leaves out.
    const std::vector<std::uint32_t> corners(indices.begin(), indices.end());
    CopyCorners(corners);
    if (candidateBounds == CandidateBounds::Planes)
    {
        bounds_ = std::make_unique<TriangleDistanceBounds>(vertices_, corners);
    }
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
    if (nearVertices_ != nullptr)
    {
        // The triangles around a vertex near the point: the nearest lies within the least of their distances (the
        // grid names only triangles of the hierarchy with distinct corners).
        const Geometry::NearVertexGrid::Triangles near = nearVertices_->TrianglesNear(point.data());
        search.MeasureEarly(near.begin, near.end);
    }
    const float start = search.earlyCount > 0 ? search.early : std::numeric_limits<float>::infinity();
    scene_->Search(point.data(), start, search);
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
