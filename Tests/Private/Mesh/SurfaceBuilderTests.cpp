#include "Tests/Private/PointCloudTestSupport.h"

#include "Private/Mesh/DelaunayTriangulation.h"
#include "Private/Mesh/SurfaceBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace SurfaceBuilderTests
{

namespace
{

using namespace PointCloudTestSupport;
using namespace Zantiv::Hirsuvel;

/// A hand-made simplex holding a face (a, b, y) with x in slot 3, so that FaceEdge{&s, 3} names the face (a, b, y)
/// and FaceEdge{&s, 2} the face (a, b, x).
Simplex MakeSimplex(int a, int b, int y, int x)
{
    Simplex simplex;
    simplex.pointIndices = {a, b, y, x};
    return simplex;
}

TEST(SurfaceBuilder, AngleBetweenHandlesDegenerateVectors)
{
    const Vector3 x(1, 0, 0);
    EXPECT_FLOAT_EQ(GetAngleBetween(x, x), 0.0f);
    EXPECT_FLOAT_EQ(GetAngleBetween(x, Vector3(0, 2, 0)), 1.5707964f);
    EXPECT_FLOAT_EQ(GetAngleBetween(x, Vector3(-3, 0, 0)), std::acos(-1.0f));
    EXPECT_FLOAT_EQ(GetAngleBetween(x, Vector3(0, 0, 0)), std::acos(-1.0f));
    EXPECT_FLOAT_EQ(GetAngleBetween(Vector3(1e-30f, 0, 0), Vector3(1e-30f, 0, 0)), std::acos(-1.0f));
}

TEST(SurfaceBuilder, FirstFaceCreatesThreeOpenEdgesAndIsOfferedOnlyOnce)
{
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -1, 0}};
    const Simplex s = MakeSimplex(0, 1, 2, 3);
    const Simplex other = MakeSimplex(3, 2, 1, 0); // names the same face (0, 1, 2) from another simplex
    SurfaceBuilder builder(points);
    EXPECT_TRUE(builder.TryAddFace(FaceEdge{&s, 3, 0}));
    ASSERT_EQ(builder.GetEdges().size(), 3u);
    for (const auto& [key, faces] : builder.GetEdges())
    {
        EXPECT_NE(faces.first.simplexPtr, nullptr);
        EXPECT_EQ(faces.second.simplexPtr, nullptr);
    }
    EXPECT_FALSE(builder.TryAddFace(FaceEdge{&s, 3, 1}));
    EXPECT_FALSE(builder.TryAddFace(FaceEdge{&other, 0, 1}));
    EXPECT_EQ(builder.GetFaces().size(), 1u);
}

TEST(SurfaceBuilder, FacesFoldingBeyondARightAngleAreRefused)
{
    // The accepted face (A, B, Y) lies in the plane z = 0; each candidate (A, B, X) shares the edge A-B.
    struct Case
    {
        const char* name;
        Vector3 x;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"flat continuation", {0.5f, -1, 0}, true},
        {"right angle", {0.5f, 0, 1}, true},
        {"opens wider than a right angle", {0.5f, -0.2f, 1}, true},
        {"opens less than a right angle", {0.5f, 0.2f, 1}, false},
        {"folds back onto the face", {0.5f, 0.5f, 0.01f}, false},
        {"degenerate, on the edge's line", {2, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, c.x};
        const Simplex s = MakeSimplex(0, 1, 2, 3);
        SurfaceBuilder builder(points);
        ASSERT_TRUE(builder.TryAddFace(FaceEdge{&s, 3, 0}));
        EXPECT_EQ(builder.TryAddFace(FaceEdge{&s, 2, 0}), c.accepted);
        EXPECT_EQ(builder.GetFaces().size(), c.accepted ? 2u : 1u);
    }
}

TEST(SurfaceBuilder, ClosedEdgeTakesNoThirdFace)
{
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -1, 0}, {0.5f, -1, 0.1f}};
    const Simplex s = MakeSimplex(0, 1, 2, 3);
    const Simplex t = MakeSimplex(0, 1, 2, 4);
    SurfaceBuilder builder(points);
    ASSERT_TRUE(builder.TryAddFace(FaceEdge{&s, 3, 0}));
    ASSERT_TRUE(builder.TryAddFace(FaceEdge{&s, 2, 0}));
    EXPECT_FALSE(builder.TryAddFace(FaceEdge{&t, 2, 0}));
}

TEST(SurfaceBuilder, FaceNamingThePointAtInfinityIsRefused)
{
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}};
    const Simplex s = MakeSimplex(0, 1, -1, 2);
    SurfaceBuilder builder(points);
    EXPECT_FALSE(builder.TryAddFace(FaceEdge{&s, 3, 0}));
    EXPECT_TRUE(builder.GetEdges().empty());
}

/// The third vertices of all faces around the edge (p, q), from the simplices that contain both.
std::set<int> FacesAroundEdge(const std::vector<Simplex>& simplices, int p, int q)
{
    std::set<int> thirds;
    for (const Simplex& s : simplices)
    {
        const auto& v = s.pointIndices;
        if (std::find(v.begin(), v.end(), p) == v.end() || std::find(v.begin(), v.end(), q) == v.end())
        {
            continue;
        }
        for (int index : v)
        {
            if (index != p && index != q)
            {
                thirds.insert(index);
            }
        }
    }
    return thirds;
}

TEST(SurfaceBuilder, AdjacentFaceEdgesWalkOnceAroundTheEdge)
{
    const std::vector<Vector3> points = RandomCubePoints(150, 21);
    std::vector<int> duplicates;
    int cdim = 0;
    const std::vector<Simplex> simplices = GetDelaunayTriangulation(points, duplicates, cdim, 100000.0f, false);
    ASSERT_EQ(cdim, 4);
    int checked = 0;
    for (const Simplex& simplex : simplices)
    {
        if (!IsFinite(simplex, 4))
        {
            continue;
        }
        for (int f = 0; f < 4; ++f)
        {
            for (int a = 0; a < 4; ++a)
            {
                if (a == f)
                {
                    continue;
                }
                const FaceEdge edge{&simplex, f, a};
                const PointPair pair = GetSortedEdgePointIndices(edge);
                std::set<int> expected = FacesAroundEdge(simplices, pair[0], pair[1]);
                expected.erase(-1);
                expected.erase(simplex.pointIndices[static_cast<std::size_t>(a)]);

                const std::vector<FaceEdge> around = GetAdjacentFaceEdges(edge, false);
                std::set<int> thirds;
                for (const FaceEdge& face : around)
                {
                    EXPECT_EQ(GetSortedEdgePointIndices(face), pair);
                    thirds.insert(face.simplexPtr->pointIndices[static_cast<std::size_t>(face.adjFaceIndex)]);
                }
                EXPECT_EQ(thirds.size(), around.size());
                EXPECT_EQ(thirds, expected);

                const std::vector<FaceEdge> withEdge = GetAdjacentFaceEdges(edge, true);
                ASSERT_EQ(withEdge.size(), around.size() + 1);
                EXPECT_EQ(withEdge.front().simplexPtr, &simplex);
                EXPECT_EQ(withEdge.front().adjFaceIndex, a);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

TEST(SurfaceBuilder, RegularTetrahedronGrowsNoFurtherThanItsSeed)
{
    const std::vector<Vector3> points = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
    std::vector<int> duplicates;
    int cdim = 0;
    const std::vector<Simplex> simplices = GetDelaunayTriangulation(points, duplicates, cdim, 100000.0f, false);
    ASSERT_EQ(cdim, 4);
    const Simplex* finite = nullptr;
    for (const Simplex& s : simplices)
    {
        if (IsFinite(s, 4))
        {
            finite = &s;
        }
    }
    ASSERT_NE(finite, nullptr);
    SurfaceBuilder builder(points);
    ASSERT_TRUE(builder.TryAddFace(FaceEdge{finite, 0, 1}));
    builder.Expand(-1);
    EXPECT_EQ(builder.GetFaces().size(), 1u);
}

TEST(SurfaceBuilder, ExpandRunsPassesOutwardsFromTheSeeds)
{
    std::vector<Vector3> points;
    std::vector<Vector3> normals;
    WavySheetPoints(12, 4, points, normals);
    std::vector<int> duplicates;
    int cdim = 0;
    const std::vector<Simplex> simplices = GetDelaunayTriangulation(points, duplicates, cdim, 100000.0f, false);
    ASSERT_EQ(cdim, 4);

    // The face of the first finite simplex whose normal is most vertical serves as the seed.
    FaceEdge seed;
    float best = -1.0f;
    for (const Simplex& s : simplices)
    {
        if (!IsFinite(s, 4))
        {
            continue;
        }
        for (int f = 0; f < 4; ++f)
        {
            const PointTriple t = GetSortedFacePointIndices(FaceEdge{&s, f, 0});
            Vector3 n = (points[std::size_t(t[1])] - points[std::size_t(t[0])])
                            .cross(points[std::size_t(t[2])] - points[std::size_t(t[0])]);
            const float score = std::abs(n.Normalized()[2]);
            if (score > best)
            {
                best = score;
                seed = FaceEdge{&s, f, (f + 1) % 4};
            }
        }
    }

    SurfaceBuilder empty(points);
    empty.Expand(-1);
    EXPECT_TRUE(empty.GetFaces().empty());

    SurfaceBuilder onePass(points);
    ASSERT_TRUE(onePass.TryAddFace(seed));
    onePass.Expand(1);
    EXPECT_GE(onePass.GetFaces().size(), 2u);
    EXPECT_LE(onePass.GetFaces().size(), 4u);

    SurfaceBuilder full(points);
    ASSERT_TRUE(full.TryAddFace(seed));
    full.Expand(-1);
    EXPECT_GT(full.GetFaces().size(), points.size());

    // No edge carries more than two faces, and every accepted face is listed once.
    std::map<PointPair, int> edgeUse;
    std::set<PointTriple> faces;
    for (const FaceEdge& face : full.GetFaces())
    {
        EXPECT_TRUE(faces.insert(GetSortedFacePointIndices(face)).second);
        for (const FaceEdge& e : GetEdgesOfFace(face))
        {
            ++edgeUse[GetSortedEdgePointIndices(e)];
        }
    }
    for (const auto& [edge, count] : edgeUse)
    {
        EXPECT_LE(count, 2);
    }
    EXPECT_EQ(edgeUse.size(), full.GetEdges().size());
}

} // namespace

} // namespace SurfaceBuilderTests
