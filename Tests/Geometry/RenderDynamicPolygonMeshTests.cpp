#include "Geometry/Native/PolygonMesh.h"
#include "Geometry/Native/RenderDynamicPolygonMesh.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace RenderDynamicPolygonMeshTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;
using Pair = RenderDynamicPolygonMesh::IndexPair;
using Set = RenderDynamicPolygonMesh::IndexSet;

namespace
{

PolygonMesh MakeMesh(int vertexCount, const std::vector<int>& counts, const std::vector<int>& corners)
{
    std::vector<Vector3> vertices;
    for (int k = 0; k < vertexCount; ++k)
    {
        vertices.emplace_back(static_cast<float>(k % 3), static_cast<float>(k / 3), 0.0f);
    }
    PolygonMesh mesh;
    EXPECT_TRUE(mesh.Set(vertices.data(), static_cast<unsigned>(vertexCount), counts.data(),
                         static_cast<unsigned>(counts.size()), corners.data(), nullptr, 0, nullptr));
    return mesh;
}

// A 2 × 2 grid of quads over a 3 × 3 grid of vertices (vertex = column + 3 · row), counter-clockwise.
PolygonMesh Grid()
{
    return MakeMesh(9, {4, 4, 4, 4}, {0, 1, 4, 3, 1, 2, 5, 4, 3, 4, 7, 6, 4, 5, 8, 7});
}

} // namespace

TEST(RenderDynamicPolygonMesh, EdgesOfTwoTriangles)
{
    const PolygonMesh mesh = MakeMesh(4, {3, 3}, {0, 1, 2, 2, 1, 3});
    RenderDynamicPolygonMesh view;
    ASSERT_TRUE(view.Set(mesh));
    EXPECT_EQ(view.GetMesh(), &mesh);
    ASSERT_EQ(view.GetEdgeCount(), 5);
    const std::vector<Pair> expected = {{0, 2}, {0, 1}, {1, 2}, {2, 3}, {1, 3}};
    for (int edge = 0; edge < 5; ++edge)
    {
        EXPECT_EQ(view.GetEdgeVertices(edge), expected[static_cast<std::size_t>(edge)]) << edge;
        EXPECT_EQ(view.IsBoundaryEdge(edge), edge != 2) << edge;
    }
    EXPECT_EQ(view.GetEdgeFaces(2), Pair(0, 1));
    EXPECT_EQ(view.GetOtherEdgeFace(2, 0), 1);
    EXPECT_EQ(view.GetOtherEdgeFace(0, 0), -1);
    EXPECT_EQ(view.GetOtherEdgeVertex(2, 1), 2);
    EXPECT_EQ(view.GetOtherEdgeVertex(2, 2), 1);
    EXPECT_EQ(view.FindEdge(3, 2), 3);
    EXPECT_EQ(view.FindEdge(0, 3), -1);
    EXPECT_EQ(view.GetVertexFaces(1), (Set{0, 1}));
    EXPECT_EQ(view.GetVertexEdges(1), (Set{1, 2, 4}));
    EXPECT_EQ(view.GetFaceEdges(1), (Set{2, 3, 4}));
    EXPECT_EQ(view.GetFaceVertices(1), (Set{1, 2, 3}));
    EXPECT_TRUE(view.EdgesShareVertex(0, 3));
    EXPECT_FALSE(view.EdgesShareVertex(0, 4));
    EXPECT_TRUE(view.EdgesShareFace(0, 1));
    EXPECT_TRUE(view.EdgesShareFace(0, 3)); // both boundary: the -1 slots count as equal

    view.Clear();
    EXPECT_EQ(view.GetMesh(), nullptr);
    EXPECT_EQ(view.GetEdgeCount(), 0);
}

TEST(RenderDynamicPolygonMesh, LoopsAndOppositeEdgesOnAGrid)
{
    const PolygonMesh mesh = Grid();
    RenderDynamicPolygonMesh view;
    ASSERT_TRUE(view.Set(mesh));
    const int left = view.FindEdge(4, 3);
    const int right = view.FindEdge(4, 5);
    const int up = view.FindEdge(4, 7);
    ASSERT_GE(left, 0);
    EXPECT_EQ(view.GetNextLoopEdge(left, 4), right);
    EXPECT_EQ(view.GetNextLoopEdge(up, 4), view.FindEdge(4, 1));

    // In quad 0 (0, 1, 4, 3) the side 0-1 is opposite 3-4.
    EXPECT_EQ(view.GetOppositeFaceEdge(view.FindEdge(0, 1), 0), view.FindEdge(3, 4));
    EXPECT_EQ(view.GetOppositeFaceEdge(view.FindEdge(1, 4), 0), view.FindEdge(0, 3));

    const std::vector<int>& ordered = view.GetOrderedFaceEdges(3);
    ASSERT_EQ(ordered.size(), 4u);
    EXPECT_EQ(ordered[0], view.FindEdge(4, 5));
    EXPECT_EQ(ordered[3], view.FindEdge(7, 4));
}

TEST(RenderDynamicPolygonMesh, EdgeVerticesInFaceOrder)
{
    // Quad a, b, c, d = 0, 1, 4, 3.
    const PolygonMesh mesh = Grid();
    RenderDynamicPolygonMesh view;
    ASSERT_TRUE(view.Set(mesh));
    const int cd = view.FindEdge(4, 3);
    EXPECT_EQ(view.GetEdgeVerticesInFaceOrder(cd, 0, false), Pair(4, 3));
    EXPECT_EQ(view.GetEdgeVerticesInFaceOrder(cd, 0, true), Pair(3, 4));
    const int ab = view.FindEdge(0, 1);
    EXPECT_EQ(view.GetEdgeVerticesInFaceOrder(ab, 0, false), Pair(0, 1));
    EXPECT_EQ(view.GetEdgeVerticesInFaceOrder(ab, 0, true), Pair(0, 1));
    EXPECT_EQ(view.GetEdgeVerticesInFaceOrder(view.FindEdge(7, 8), 0, false), Pair(-1, -1));
}

TEST(RenderDynamicPolygonMesh, ThirdFaceOnAnEdgeIsReported)
{
    CheckRecorder checks;
    const PolygonMesh mesh = MakeMesh(5, {3, 3, 3}, {0, 1, 2, 1, 0, 3, 0, 1, 4});
    RenderDynamicPolygonMesh view;
    ASSERT_TRUE(view.Set(mesh));
    EXPECT_EQ(view.GetEdgeFaces(view.FindEdge(0, 1)), Pair(0, 1));
    EXPECT_EQ(checks.Count(), 1u);
    EXPECT_EQ(checks.LastCondition(), "currentEdgeVertices.first == -1 || currentEdgeVertices.second == -1");
}

TEST(RenderDynamicPolygonMesh, TriangulateAnyCornerCount)
{
    std::vector<int> corners;
    for (int k = 0; k < 100; ++k)
    {
        corners.push_back(k);
    }
    corners.insert(corners.end(), {100, 101, 102, 103, 104});
    const PolygonMesh mesh = MakeMesh(105, {100, 5}, corners);
    RenderDynamicPolygonMesh view;
    ASSERT_TRUE(view.Set(mesh));
    std::vector<Triangle> triangles;
    std::vector<Pair> pairs;
    view.Triangulate(triangles, &pairs);
    ASSERT_EQ(triangles.size(), 98u + 3u);
    EXPECT_EQ(triangles[0], (Triangle{0, 1, 2}));
    EXPECT_EQ(triangles[97], (Triangle{0, 98, 99}));
    EXPECT_EQ(triangles[98], (Triangle{100, 101, 102}));
    EXPECT_EQ(triangles[100], (Triangle{100, 103, 104}));
    EXPECT_EQ(pairs[98], Pair(1, 0));
    EXPECT_EQ(pairs[100], Pair(1, 2));

    int loop[5] = {-9, -9, -9, -9, -9};
    ASSERT_TRUE(view.GetFaceVerticesFromEdges(1, 5, loop));
    EXPECT_EQ(std::vector<int>(loop, loop + 5), (std::vector<int>{100, 101, 102, 103, 104}));
}

TEST(RenderDynamicPolygonMesh, DegenerateSidesGiveNoLoop)
{
    // The second face repeats a vertex, so one of its sides has no edge.
    const PolygonMesh mesh = MakeMesh(6, {3, 4}, {0, 1, 2, 3, 4, 4, 5});
    RenderDynamicPolygonMesh view;
    ASSERT_TRUE(view.Set(mesh));
    EXPECT_EQ(view.GetOrderedFaceEdges(1)[1], -1);
    int loop[4] = {-9, -9, -9, -9};
    EXPECT_FALSE(view.GetFaceVerticesFromEdges(1, 4, loop));
    EXPECT_EQ(loop[0], -9);
    std::vector<Triangle> triangles;
    view.Triangulate(triangles);
    EXPECT_EQ(triangles, (std::vector<Triangle>{{0, 1, 2}}));
}

TEST(RenderDynamicPolygonMesh, BadVerticesAreReported)
{
    CheckRecorder checks;
    const PolygonMesh mesh = MakeMesh(4, {3, 3}, {0, 1, 2, 2, 1, 3});
    RenderDynamicPolygonMesh view;
    ASSERT_TRUE(view.Set(mesh));
    EXPECT_TRUE(view.GetVertexEdges(-1).empty());
    EXPECT_TRUE(view.GetVertexEdges(4).empty());
    EXPECT_EQ(checks.LastCondition(), "vertexIndex < int( vertexEdges_.size() )");
    EXPECT_EQ(view.FindEdge(7, 1), -1);
    EXPECT_EQ(checks.Count(), 3u);

    // A mesh holding faces but no vertices cannot be viewed.
    const int three = 3;
    const int corners[] = {0, 1, 2};
    PolygonMesh topologyOnly;
    ASSERT_TRUE(topologyOnly.Set(nullptr, 0, &three, 1, corners, nullptr, 0, nullptr));
    EXPECT_FALSE(view.Set(topologyOnly));
    EXPECT_EQ(view.GetMesh(), nullptr);
    EXPECT_EQ(view.GetFaceCount(), 0);
}

TEST(RenderDynamicPolygonMesh, FacesOfVertices)
{
    const PolygonMesh mesh = Grid();
    RenderDynamicPolygonMesh view;
    ASSERT_TRUE(view.Set(mesh));
    Set faces;
    view.GetFacesOfVertices({4}, false, faces);
    EXPECT_EQ(faces, (Set{0, 1, 2, 3}));
    faces.clear();
    view.GetFacesOfVertices({0, 1, 3, 4, 5}, true, faces);
    EXPECT_EQ(faces, (Set{0}));
    faces = {3};
    view.GetFacesOfVertices({0}, false, faces);
    EXPECT_EQ(faces, (Set{0, 3}));
}

} // namespace RenderDynamicPolygonMeshTests
