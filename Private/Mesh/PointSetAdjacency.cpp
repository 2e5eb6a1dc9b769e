// Point-set adjacency and seed faces over a three-dimensional Delaunay triangulation.
#include "Private/Mesh/PointSetAdjacency.h"

#include "NativeTools/Assert.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace Zantiv::Hirsuvel
{

using Geometry::Vector3;

namespace
{

bool IsFiniteSimplex(const Simplex& simplex)
{
    return std::find(simplex.pointIndices.begin(), simplex.pointIndices.end(), -1) == simplex.pointIndices.end();
}

const Vector3& Position(const std::vector<Vector3>& points, int index)
{
    return points[static_cast<std::size_t>(index)];
}

} // namespace

std::vector<FaceEdge> FindNearestNeighbourMinSizeFaces(const std::vector<Simplex>& simplices,
                                                       const std::vector<Vector3>& points,
                                                       const std::vector<int>& duplicatePointIndices)
{
    const std::size_t pointCount = points.size();
    std::vector<FaceEdge> minSizeEdgesByPoint(pointCount);
    std::vector<float> minSizes(pointCount, -1.0f);
    for (const Simplex& simplex : simplices)
    {
        if (!IsFiniteSimplex(simplex))
        {
            continue;
        }
        // The slot pair (j, i) names the same edge as (i, j) and comes after it, when the edge can no longer be
        // strictly shorter than what its points hold: only pairs with i < j can be stored.
        for (int i = 0; i < 4; ++i)
        {
            for (int j = i + 1; j < 4; ++j)
            {
                const FaceEdge edge{&simplex, i, j};
                const PointPair pair = GetSortedEdgePointIndices(edge);
                const float d = (Position(points, pair[0]) - Position(points, pair[1])).lengthSquared();
                for (int index : pair)
                {
                    float& stored = minSizes[static_cast<std::size_t>(index)];
                    if (stored < 0.0f || d < stored)
                    {
                        stored = d;
                        minSizeEdgesByPoint[static_cast<std::size_t>(index)] = edge;
                    }
                }
            }
        }
    }

    const std::unordered_set<int> duplicates(duplicatePointIndices.begin(), duplicatePointIndices.end());
    std::vector<FaceEdge> result(pointCount);
    for (std::size_t pointIndex = 0; pointIndex < pointCount; ++pointIndex)
    {
        if (duplicates.count(static_cast<int>(pointIndex)) != 0)
        {
            if (!(minSizeEdgesByPoint[pointIndex].simplexPtr == nullptr))
            {
                RaiseAssertFailure<std::logic_error>("minSizeEdgesByPoint[pointIndex].simplexPtr == nullptr", "",
                                                     ZANTIV_LOCATION);
            }
            continue;
        }
        const FaceEdge& entry = minSizeEdgesByPoint[pointIndex];
        if (entry.simplexPtr == nullptr)
        {
            continue;
        }
        Vector3 a;
        Vector3 b;
        GetEdgePoints(entry, points, a, b);
        float best = 0.0f;
        bool found = false;
        for (const FaceEdge& face : GetAdjacentFaceEdges(entry, true))
        {
            const Vector3& x = GetThirdPoint(face, points);
            const float size = std::max((b - x).lengthSquared(), (a - x).lengthSquared());
            if (!found || size < best)
            {
                best = size;
                result[pointIndex] = face;
                found = true;
            }
        }
    }
    return result;
}

PointAdjacency GetAllPointsAdjacentPointIndices(const std::vector<Simplex>& simplices, int pointCount)
{
    PointAdjacency adjacency(static_cast<std::size_t>(std::max(pointCount, 0)));
    for (const Simplex& simplex : simplices)
    {
        for (int s = 0; s < 4; ++s)
        {
            for (int t = s + 1; t < 4; ++t)
            {
                const int a = simplex.pointIndices[static_cast<std::size_t>(s)];
                const int b = simplex.pointIndices[static_cast<std::size_t>(t)];
                if (a == -1 || b == -1 || a == b)
                {
                    continue;
                }
                adjacency[static_cast<std::size_t>(a)].push_back(b);
                adjacency[static_cast<std::size_t>(b)].push_back(a);
            }
        }
    }
    // Every list is put in order on its own, so the lists are sorted in parallel; sorting cannot fail.
    static_cast<void>(ParallelFor(
        0, static_cast<int>(adjacency.size()),
        [&](int first, int last)
        {
            for (int point = first; point < last; ++point)
            {
                std::vector<int>& list = adjacency[static_cast<std::size_t>(point)];
                std::sort(list.begin(), list.end());
                list.erase(std::unique(list.begin(), list.end()), list.end());
            }
        },
        256));
    return adjacency;
}

std::vector<int> GetFilteredAdjacentPointIndices(int pointIndex, const std::vector<int>& adjacent,
                                                 const std::vector<Vector3>& points,
                                                 const std::vector<Vector3>& normals)
{
    const Vector3& p = Position(points, pointIndex);
    const Vector3& n = Position(normals, pointIndex);
    const Vector3 h = std::abs(n[1]) > std::abs(n[0]) ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 t1 = n.cross(h).Normalized();
    const Vector3 t2 = n.cross(t1).Normalized();
    const Vector3 w = t1.cross(t2);
    const float normalLengthSquared = n.lengthSquared();

    // The flattened neighbourhood, and for each of its points the entry of adjacent it came from.
    std::vector<Vector3> planar;
    std::vector<int> source;
    planar.reserve(adjacent.size() + 1);
    source.reserve(adjacent.size());
    for (std::size_t k = 0; k < adjacent.size(); ++k)
    {
        const int q = adjacent[k];
        const Vector3 d = Position(points, q) - p;
        const Vector3 projected = d - n * (n.dot(d) / normalLengthSquared);
        const float projectedLengthSquared = projected.lengthSquared();
        if (!(projectedLengthSquared > 0.0f))
        {
            continue;
        }
        float s = std::sqrt(d.lengthSquared() / projectedLengthSquared);
        if (d.cross(n).cross(d).dot(Position(normals, q)) < 0.0f)
        {
            s = -s;
        }
        const Vector3 e = projected * s;
        const float u = e.cross(t2).dot(w);
        const float v = t1.cross(e).dot(w);
        if (!std::isfinite(u) || !std::isfinite(v))
        {
            continue;
        }
        planar.emplace_back(u, v, 0.0f);
        source.push_back(static_cast<int>(k));
    }
    const int self = static_cast<int>(planar.size());
    planar.emplace_back(0.0f, 0.0f, 0.0f);

    std::vector<int> duplicates;
    int cdim = -1;
    const std::vector<Simplex> simplices = GetDelaunayTriangulation(planar, duplicates, cdim, 100000.0f, true);
    const int simplexPointCount = cdim;
    ZANTIV_REQUIRE(simplexPointCount <= 3, std::logic_error);

    std::vector<int> result;
    for (const Simplex& simplex : simplices)
    {
        if (!IsFiniteSimplex(simplex))
        {
            continue;
        }
        int j = -1;
        for (int slot = 0; slot < cdim; ++slot)
        {
            if (simplex.pointIndices[static_cast<std::size_t>(slot)] == self)
            {
                j = slot;
                break;
            }
        }
        if (j == -1)
        {
            continue;
        }
        for (int slot = 0; slot < cdim; ++slot)
        {
            if (slot != j)
            {
                const int planarIndex = simplex.pointIndices[static_cast<std::size_t>(slot)];
                result.push_back(adjacent[static_cast<std::size_t>(source[static_cast<std::size_t>(planarIndex)])]);
            }
        }
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

void MakeAdjacencyMutual(PointAdjacency& adjacency)
{
    const auto holds = [&](int list, int value)
    {
        const std::vector<int>& entries = adjacency[static_cast<std::size_t>(list)];
        return std::find(entries.begin(), entries.end(), value) != entries.end();
    };
    for (std::size_t i = 0; i < adjacency.size(); ++i)
    {
        std::vector<int>& list = adjacency[i];
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](int b) {
                                      return b < 0 || static_cast<std::size_t>(b) >= adjacency.size() ||
                                             !holds(b, static_cast<int>(i));
                                  }),
                   list.end());
    }
}

PointTripleSet GetAdjacencyTriangles(const PointAdjacency& adjacency)
{
    PointTripleSet triangles;
    for (std::size_t i = 0; i < adjacency.size(); ++i)
    {
        const std::unordered_set<int> neighbours(adjacency[i].begin(), adjacency[i].end());
        for (int b : adjacency[i])
        {
            if (b < 0 || static_cast<std::size_t>(b) >= adjacency.size())
            {
                continue;
            }
            for (int c : adjacency[static_cast<std::size_t>(b)])
            {
                if (neighbours.count(c) != 0)
                {
                    PointTriple triple = {static_cast<int>(i), b, c};
                    std::sort(triple.begin(), triple.end());
                    triangles.insert(triple);
                }
            }
        }
    }
    return triangles;
}

std::vector<FaceEdge> GetTriangleFacesBySize(const std::vector<Simplex>& simplices, const std::vector<Vector3>& points,
                                             const PointTripleSet& triangles)
{
    struct Record
    {
        FaceEdge face;
        float size;
    };
    std::vector<Record> records;
    PointTripleSet taken;
    for (const Simplex& simplex : simplices)
    {
        if (!IsFiniteSimplex(simplex))
        {
            continue;
        }
        for (int j = 0; j < 4; ++j)
        {
            const FaceEdge face{&simplex, j, (j + 1) % 4};
            const PointTriple triple = GetSortedFacePointIndices(face);
            if (triangles.count(triple) == 0 || !taken.insert(triple).second)
            {
                continue;
            }
            const Vector3& a = Position(points, triple[0]);
            const Vector3& b = Position(points, triple[1]);
            const Vector3& c = Position(points, triple[2]);
            const float size = std::max({(b - a).lengthSquared(), (c - b).lengthSquared(), (a - c).lengthSquared()});
            records.push_back(Record{face, size});
        }
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& left, const Record& right) { return left.size < right.size; });
    std::vector<FaceEdge> faces;
    faces.reserve(records.size());
    for (const Record& record : records)
    {
        faces.push_back(record.face);
    }
    return faces;
}

} // namespace Zantiv::Hirsuvel
