// Meshing a point cloud by the dimension of its Delaunay triangulation, and closest-triangle weights.
#include "Private/Mesh/MeshFromPointCloud.h"

#include "NativeTools/Assert.h"
#include "Private/Mesh/DelaunayTriangulation.h"
#include "Private/Mesh/PointSetAdjacency.h"
#include "Private/Mesh/SurfaceBuilder.h"
#include "Private/ParallelFor.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

namespace Zantiv::Hirsuvel
{

using Geometry::Vector3;

namespace
{

using Triangles = std::vector<std::array<int, 3>>;

std::shared_ptr<MeshFromPointCloud> MakeMesh(const std::vector<Vector3>& points, Triangles triangles)
{
    return std::make_shared<MeshFromPointCloud>(points, std::move(triangles));
}

/// The finite slots of the simplices that join a hull facet to the point at infinity, when every distinct point
/// lies on the hull; false otherwise.
bool TryGetConvexHullTriangles(const std::vector<Simplex>& simplices, std::size_t distinctPointCount,
                               Triangles& triangles)
{
    std::unordered_set<int> marked;
    for (const Simplex& simplex : simplices)
    {
        std::array<int, 3> triangle{};
        std::size_t count = 0;
        bool infinite = false;
        for (int slot = 0; slot < 4; ++slot)
        {
            const int index = simplex.pointIndices[static_cast<std::size_t>(slot)];
            if (index == -1)
            {
                infinite = true;
            }
            else if (count < 3)
            {
                triangle[count++] = index;
            }
        }
        if (!infinite)
        {
            continue;
        }
        triangles.push_back(triangle);
        marked.insert(triangle.begin(), triangle.end());
    }
    return marked.size() == distinctPointCount;
}

/// Keeps of every point's neighbours those that stay neighbours in its tangent plane. Each point reads and writes
/// its own list only, so the points are filtered in parallel. An error stops the filtering; the one of the lowest
/// point is raised once every loop has ended.
void FilterNeighboursInTangentPlanes(PointAdjacency& adjacency, const std::vector<Vector3>& points,
                                     const std::vector<Vector3>& normals)
{
    std::mutex failureMutex;
    int failedPoint = std::numeric_limits<int>::max();
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    const auto filter = [&](int first, int last)
    {
        for (int j = first; j < last && !failed.load(std::memory_order_relaxed); ++j)
        {
            std::vector<int>& list = adjacency[static_cast<std::size_t>(j)];
            try
            {
                list = GetFilteredAdjacentPointIndices(j, list, points, normals);
            }
            catch (...)
            {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (j < failedPoint)
                {
                    failedPoint = j;
                    failure = std::current_exception();
                }
                failed.store(true, std::memory_order_relaxed);
            }
        }
    };
    // The body catches everything itself, so the loop cannot fail.
    static_cast<void>(ParallelFor(0, static_cast<int>(adjacency.size()), filter, 16));
    if (failure)
    {
        std::rethrow_exception(failure);
    }
}

/// Seeds of FilteredNeighbourTriangles.
std::vector<FaceEdge> GetFilteredSeeds(const std::vector<Simplex>& simplices, const std::vector<Vector3>& points,
                                       const std::vector<Vector3>& normals)
{
    ZANTIV_REQUIRE(normals.size() == points.size(), std::logic_error);
    PointAdjacency adjacency = GetAllPointsAdjacentPointIndices(simplices, static_cast<int>(points.size()));
    FilterNeighboursInTangentPlanes(adjacency, points, normals);
    MakeAdjacencyMutual(adjacency);
    return GetTriangleFacesBySize(simplices, points, GetAdjacencyTriangles(adjacency));
}

} // namespace

MeshFromPointCloud::MeshFromPointCloud(std::vector<Vector3> points, std::vector<std::array<int, 3>> triangles)
    : points_(std::move(points))
    , triangles_(std::move(triangles))
    , distanceMesh_(points_, triangles_, Geometry::Transform::Identity())
{
}

std::shared_ptr<MeshFromPointCloud> MeshFromPointCloud::TryCreate(const std::vector<Vector3>& points,
                                                                  const std::vector<Vector3>& normals, int method)
{
    const std::size_t n = points.size();
    if (n < 3)
    {
        return nullptr;
    }
    if (n == 3 && points[0] != points[1] && points[1] != points[2] && points[0] != points[2])
    {
        return MakeMesh(points, Triangles{{0, 1, 2}});
    }

    std::vector<int> duplicatePointIndices;
    int cdim = -1;
    const std::vector<Simplex> simplices =
        GetDelaunayTriangulation(points, duplicatePointIndices, cdim, 100000.0f, false);
    if (cdim == 3)
    {
        Triangles triangles;
        for (const Simplex& simplex : simplices)
        {
            const auto& slots = simplex.pointIndices;
            if (slots[0] != -1 && slots[1] != -1 && slots[2] != -1)
            {
                triangles.push_back({slots[0], slots[1], slots[2]});
            }
        }
        return MakeMesh(points, std::move(triangles));
    }
    if (cdim != 4)
    {
        return nullptr;
    }

    Triangles hull;
    if (TryGetConvexHullTriangles(simplices, n - duplicatePointIndices.size(), hull))
    {
        return MakeMesh(points, std::move(hull));
    }

    SurfaceBuilder builder(points);
    switch (method)
    {
    case NearestNeighbourFaces:
        for (const FaceEdge& seed : FindNearestNeighbourMinSizeFaces(simplices, points, duplicatePointIndices))
        {
            if (seed.simplexPtr != nullptr)
            {
                builder.TryAddFace(seed);
            }
        }
        break;
    case FilteredNeighbourTriangles:
        for (const FaceEdge& seed : GetFilteredSeeds(simplices, points, normals))
        {
            builder.TryAddFace(seed);
        }
        break;
    default:
        ZANTIV_FAIL("");
        throw std::logic_error("Assert failed");
    }
    builder.Expand(-1);

    Triangles triangles;
    triangles.reserve(builder.GetFaces().size());
    for (const FaceEdge& face : builder.GetFaces())
    {
        triangles.push_back(GetSortedFacePointIndices(face));
    }
    return MakeMesh(points, std::move(triangles));
}

TriangleWeights MeshFromPointCloud::GetClosestTriangleWeights(const Vector3& position) const
{
    Vector3 c(0.0f, 0.0f, 0.0f);
    int t = -1;
    distanceMesh_.GetClosestPoint(position, c, t);
    if (t < 0 || static_cast<std::size_t>(t) >= triangles_.size())
    {
        return NearestCorner(position, nullptr);
    }
    const std::array<int, 3>& triangle = triangles_[static_cast<std::size_t>(t)];
    const Vector3& v0 = points_[static_cast<std::size_t>(triangle[0])];
    const Vector3& v1 = points_[static_cast<std::size_t>(triangle[1])];
    const Vector3& v2 = points_[static_cast<std::size_t>(triangle[2])];
    const float a0 = 0.5f * (v1 - c).cross(v2 - c).length();
    const float a1 = 0.5f * (v2 - c).cross(v0 - c).length();
    const float a2 = 0.5f * (v0 - c).cross(v1 - c).length();
    const float s = a0 + a1 + a2;
    if (!(s > 0.0f) || !std::isfinite(s))
    {
        return NearestCorner(c, &triangle);
    }
    TriangleWeights result;
    result.pointIndices = triangle;
    result.weights = {a0 / s, a1 / s, a2 / s};
    return result;
}

TriangleWeights MeshFromPointCloud::NearestCorner(const Vector3& position, const std::array<int, 3>* triangle) const
{
    const std::array<int, 3>* bestTriangle = triangle != nullptr ? triangle : &triangles_.front();
    int bestCorner = 0;
    float best = (points_[static_cast<std::size_t>((*bestTriangle)[0])] - position).lengthSquared();
    const auto consider = [&](const std::array<int, 3>& candidate)
    {
        for (int corner = 0; corner < 3; ++corner)
        {
            const float d = (points_[static_cast<std::size_t>(candidate[static_cast<std::size_t>(corner)])] - position)
                                .lengthSquared();
            if (d < best)
            {
                best = d;
                bestTriangle = &candidate;
                bestCorner = corner;
            }
        }
    };
    if (triangle != nullptr)
    {
        consider(*triangle);
    }
    else
    {
        for (const std::array<int, 3>& candidate : triangles_)
        {
            consider(candidate);
        }
    }
    TriangleWeights result;
    result.pointIndices = *bestTriangle;
    result.weights = {0.0f, 0.0f, 0.0f};
    result.weights[static_cast<std::size_t>(bestCorner)] = 1.0f;
    return result;
}

} // namespace Zantiv::Hirsuvel
