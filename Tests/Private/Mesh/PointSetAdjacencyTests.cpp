#include "Tests/Private/PointCloudTestSupport.h"

#include "Private/Mesh/DelaunayTriangulation.h"
#include "Private/Mesh/PointSetAdjacency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace PointSetAdjacencyTests
{

namespace
{

using namespace PointCloudTestSupport;
using namespace Zantiv::Hirsuvel;

struct Sheet
{
    std::vector<Vector3> points;
    std::vector<Vector3> normals;
    std::vector<int> duplicates;
    std::vector<Simplex> simplices;
};

Sheet MakeSheet(int side, unsigned seed, bool withDuplicate)
{
    Sheet sheet;
    WavySheetPoints(side, seed, sheet.points, sheet.normals);
    if (withDuplicate)
    {
        sheet.points.push_back(sheet.points[5]);
        sheet.normals.push_back(sheet.normals[5]);
    }
    int cdim = 0;
    sheet.simplices = GetDelaunayTriangulation(sheet.points, sheet.duplicates, cdim, 100000.0f, false);
    EXPECT_EQ(cdim, 4);
    return sheet;
}

float FaceSize(const FaceEdge& face, const Vector3& a, const Vector3& b, const std::vector<Vector3>& points)
{
    const Vector3& x = GetThirdPoint(face, points);
    return std::max((b - x).lengthSquared(), (a - x).lengthSquared());
}

TEST(PointSetAdjacency, NearestNeighbourSeedHoldsTheShortestEdgeAndIsTheSmallestFaceOnIt)
{
    const Sheet sheet = MakeSheet(10, 3, true);
    ASSERT_EQ(sheet.duplicates, (std::vector<int>{static_cast<int>(sheet.points.size()) - 1}));
    const std::vector<FaceEdge> seeds =
        FindNearestNeighbourMinSizeFaces(sheet.simplices, sheet.points, sheet.duplicates);
    ASSERT_EQ(seeds.size(), sheet.points.size());
    EXPECT_EQ(seeds.back().simplexPtr, nullptr);

    for (std::size_t p = 0; p + 1 < sheet.points.size(); ++p)
    {
        SCOPED_TRACE(p);
        // The nearest other point by brute force (the duplicate of point 5 stands for point 5).
        int nearest = -1;
        float nearestDistance = 0.0f;
        for (std::size_t q = 0; q + 1 < sheet.points.size(); ++q)
        {
            const float d = (sheet.points[q] - sheet.points[p]).lengthSquared();
            if (q != p && (nearest < 0 || d < nearestDistance))
            {
                nearest = static_cast<int>(q);
                nearestDistance = d;
            }
        }
        const FaceEdge& seed = seeds[p];
        ASSERT_NE(seed.simplexPtr, nullptr);
        const PointTriple face = GetSortedFacePointIndices(seed);
        EXPECT_TRUE(std::count(face.begin(), face.end(), static_cast<int>(p)) == 1);
        EXPECT_TRUE(std::count(face.begin(), face.end(), nearest) == 1);

        // Smallest among the faces around the edge (p, nearest).
        const int pointA = std::min(static_cast<int>(p), nearest);
        const int pointB = std::max(static_cast<int>(p), nearest);
        const Vector3& a = sheet.points[static_cast<std::size_t>(pointA)];
        const Vector3& b = sheet.points[static_cast<std::size_t>(pointB)];
        int third = -1;
        for (int index : face)
        {
            if (index != pointA && index != pointB)
            {
                third = index;
            }
        }
        const Vector3& x = sheet.points[static_cast<std::size_t>(third)];
        const float seedSize = std::max((b - x).lengthSquared(), (a - x).lengthSquared());
        FaceEdge edge = seed;
        for (int slot = 0; slot < 4; ++slot)
        {
            if (seed.simplexPtr->pointIndices[static_cast<std::size_t>(slot)] == third)
            {
                edge.adjFaceIndex = slot;
            }
        }
        for (const FaceEdge& other : GetAdjacentFaceEdges(edge, false))
        {
            EXPECT_LE(seedSize, FaceSize(other, a, b, sheet.points));
        }
    }
}

TEST(PointSetAdjacency, AllPointsAdjacencyListsSimplexNeighboursAndSkipsDuplicates)
{
    const Sheet sheet = MakeSheet(6, 8, true);
    const int n = static_cast<int>(sheet.points.size());
    const PointAdjacency adjacency = GetAllPointsAdjacentPointIndices(sheet.simplices, n);
    ASSERT_EQ(static_cast<int>(adjacency.size()), n);
    std::vector<std::set<int>> expected(static_cast<std::size_t>(n));
    for (const Simplex& s : sheet.simplices)
    {
        for (int a : s.pointIndices)
        {
            for (int b : s.pointIndices)
            {
                if (a != -1 && b != -1 && a != b)
                {
                    expected[static_cast<std::size_t>(a)].insert(b);
                }
            }
        }
    }
    for (int p = 0; p < n; ++p)
    {
        const std::vector<int>& list = adjacency[static_cast<std::size_t>(p)];
        EXPECT_EQ(std::set<int>(list.begin(), list.end()), expected[static_cast<std::size_t>(p)]);
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    }
    EXPECT_TRUE(adjacency.back().empty());
}

TEST(PointSetAdjacency, FilteringKeepsTheNeighboursOfTheFlattenedNeighbourhood)
{
    // Point 0 at the origin with normal +z; the others are its 3D neighbours.
    struct Case
    {
        const char* name;
        std::vector<Vector3> points;
        std::vector<Vector3> normals;
        std::vector<int> expected;
    };
    const Vector3 up(0, 0, 1);
    const Vector3 down(0, 0, -1);
    const std::vector<Case> cases = {
        {"a ring hides a farther point",
         {{0, 0, 0}, {1, 0, 0.1f}, {0, 1, 0}, {-1, 0, -0.1f}, {0, -1, 0}, {2.5f, 0, 0.2f}},
         {up, up, up, up, up, up},
         {1, 2, 3, 4}},
        {"an opposed normal puts a neighbour on the other side",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {-2, 0, 0}},
         {up, down, up, up, up},
         {1, 2, 3}},
        {"a neighbour straight above has no projection and is left out",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 0.5f}},
         {up, up, up, up, up, up},
         {1, 2, 3, 4}},
        {"a neighbour that flattens onto the point leaves it none",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0.000003f, 0, 0}},
         {up, up, up, up, up},
         {}},
        {"an unnormalised normal works the same",
         {{0, 0, 0}, {1, 0, 0.1f}, {0, 1, 0}, {-1, 0, -0.1f}, {0, -1, 0}, {2.5f, 0, 0.2f}},
         {Vector3(0, 0, 7), up, up, up, up, up},
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<int> adjacent;
        for (int k = 1; k < static_cast<int>(c.points.size()); ++k)
        {
            adjacent.push_back(k);
        }
        EXPECT_EQ(GetFilteredAdjacentPointIndices(0, adjacent, c.points, c.normals), c.expected);
    }
}

TEST(PointSetAdjacency, MutualAdjacencyAndItsTriangles)
{
    // 0-1-2 is a triangle; 3 lists 0, but 0 does not list 3; 4 and 2 are mutual.
    PointAdjacency adjacency = {{1, 2}, {0, 2}, {0, 1, 4}, {0}, {2}};
    MakeAdjacencyMutual(adjacency);
    EXPECT_EQ(adjacency, (PointAdjacency{{1, 2}, {0, 2}, {0, 1, 4}, {}, {2}}));
    const PointTripleSet triangles = GetAdjacencyTriangles(adjacency);
    EXPECT_EQ(triangles.size(), 1u);
    EXPECT_EQ(triangles.count(PointTriple{0, 1, 2}), 1u);
}

TEST(PointSetAdjacency, TriangleFacesComeSmallestFirstAndOnlyWhenTheyAreFaces)
{
    const Sheet sheet = MakeSheet(6, 2, false);
    // Every face of the finite simplices, plus a triangle that is no face.
    PointTripleSet triangles;
    std::set<PointTriple> faces;
    for (const Simplex& s : sheet.simplices)
    {
        if (!IsFinite(s, 4))
        {
            continue;
        }
        for (int f = 0; f < 4; ++f)
        {
            const PointTriple t = GetSortedFacePointIndices(FaceEdge{&s, f, 0});
            triangles.insert(t);
            faces.insert(t);
        }
    }
    const PointTriple notAFace = {0, 17, 35};
    ASSERT_EQ(faces.count(notAFace), 0u);
    triangles.insert(notAFace);

    const std::vector<FaceEdge> result = GetTriangleFacesBySize(sheet.simplices, sheet.points, triangles);
    ASSERT_EQ(result.size(), faces.size());
    std::set<PointTriple> seen;
    float previous = -1.0f;
    for (const FaceEdge& face : result)
    {
        const PointTriple t = GetSortedFacePointIndices(face);
        EXPECT_TRUE(seen.insert(t).second);
        const Vector3& a = sheet.points[static_cast<std::size_t>(t[0])];
        const Vector3& b = sheet.points[static_cast<std::size_t>(t[1])];
        const Vector3& c = sheet.points[static_cast<std::size_t>(t[2])];
        const float size = std::max({(b - a).lengthSquared(), (c - b).lengthSquared(), (a - c).lengthSquared()});
        EXPECT_GE(size, previous);
        previous = size;
    }
}

} // namespace

} // namespace PointSetAdjacencyTests
