#include "Geometry/Native/PolygonMesh.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

namespace PolygonMeshTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;

namespace
{

std::vector<Vector3> RowOfVertices(int count)
{
    std::vector<Vector3> vertices;
    for (int k = 0; k < count; ++k)
    {
        vertices.emplace_back(static_cast<float>(k), static_cast<float>(k * k % 7), 0.25f * static_cast<float>(k));
    }
    return vertices;
}

// A triangle, a quad and a pentagon over twelve vertices.
PolygonMesh ThreeFaces()
{
    const std::vector<Vector3> vertices = RowOfVertices(12);
    const std::vector<int> counts = {3, 4, 5};
    const std::vector<int> corners = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    PolygonMesh mesh;
    EXPECT_TRUE(mesh.Set(vertices.data(), 12, counts.data(), 3, corners.data(), nullptr, 0, nullptr));
    return mesh;
}

// A tetrahedron with counter-clockwise faces seen from outside.
PolygonMesh Tetrahedron(const std::vector<Vector3>& extraVertices = {}, bool reversed = false)
{
    std::vector<Vector3> vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    vertices.insert(vertices.end(), extraVertices.begin(), extraVertices.end());
    std::vector<int> corners = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    if (reversed)
    {
        for (std::size_t f = 0; f < corners.size(); f += 3)
        {
            std::swap(corners[f + 1], corners[f + 2]);
        }
    }
    const std::vector<int> counts = {3, 3, 3, 3};
    PolygonMesh mesh;
    EXPECT_TRUE(mesh.Set(vertices.data(), static_cast<unsigned>(vertices.size()), counts.data(), 4, corners.data(),
                         nullptr, 0, nullptr));
    return mesh;
}

} // namespace

TEST(PolygonMesh, EmptyMesh)
{
    PolygonMesh mesh;
    const Box<3, float> box = mesh.GetBoundingBox();
    EXPECT_EQ(box.min(), Vector3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f));
    EXPECT_EQ(box.max(), Vector3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f));
    EXPECT_EQ(mesh.GetVertices(), nullptr);
    static const int dummy = 0;
    unsigned faceCount = 1;
    const int* offsets = &dummy;
    const int* corners = &dummy;
    const int* textureIndices = &dummy;
    int cornerCount = -1;
    mesh.GetFaces(faceCount, offsets, corners, textureIndices, cornerCount);
    EXPECT_EQ(faceCount, 0u);
    EXPECT_EQ(offsets, nullptr);
    EXPECT_EQ(corners, nullptr);
    EXPECT_EQ(textureIndices, nullptr);
    EXPECT_EQ(cornerCount, 0);
    EXPECT_TRUE(mesh.IsConvex());
    std::vector<Triangle> triangles;
    mesh.GetTriangles(triangles);
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(ComputeTopologyHash(mesh), 0u);
    EXPECT_EQ(mesh.GetType(), GeometryType_PolygonMesh);
}

TEST(PolygonMesh, TrianglesAndQuadsOfMixedFaces)
{
    const PolygonMesh mesh = ThreeFaces();
    std::vector<Triangle> triangles = {{-1, -1, -1}};
    mesh.GetTriangles(triangles);
    const std::vector<Triangle> expectedFans = {{-1, -1, -1}, {0, 1, 2},  {3, 4, 5},  {3, 5, 6},
                                                {7, 8, 9},    {7, 9, 10}, {7, 10, 11}};
    EXPECT_EQ(triangles, expectedFans);

    std::vector<Triangle> tris;
    std::vector<Quad> quads;
    mesh.GetTrianglesAndQuads(tris, quads);
    EXPECT_EQ(tris, (std::vector<Triangle>{{0, 1, 2}, {7, 10, 11}}));
    EXPECT_EQ(quads, (std::vector<Quad>{{3, 4, 5, 6}, {7, 8, 9, 10}}));

    EXPECT_EQ(mesh.GetFaceVertexCount(2), 5);
    EXPECT_EQ(mesh.GetFaceVertexIndex(1, 3), 6);
    EXPECT_EQ(mesh.FindFaceVertex(2, 9), 2);
    EXPECT_EQ(mesh.FindFaceVertex(2, 3), -1);
    EXPECT_EQ(mesh.GetFaceVertex(1, 1), RowOfVertices(12)[4]);
}

TEST(PolygonMesh, HexagonGivesTwoQuads)
{
    const std::vector<Vector3> vertices = RowOfVertices(6);
    const int count = 6;
    const std::vector<int> corners = {0, 1, 2, 3, 4, 5};
    PolygonMesh mesh;
    ASSERT_TRUE(mesh.Set(vertices.data(), 6, &count, 1, corners.data(), nullptr, 0, nullptr));
    std::vector<Triangle> tris;
    std::vector<Quad> quads;
    mesh.GetTrianglesAndQuads(tris, quads);
    EXPECT_TRUE(tris.empty());
    EXPECT_EQ(quads, (std::vector<Quad>{{0, 1, 2, 3}, {0, 3, 4, 5}}));
}

TEST(PolygonMesh, SmallFacesStayButGiveNothing)
{
    const std::vector<Vector3> vertices = RowOfVertices(4);
    const std::vector<int> counts = {0, 1, 2, 3};
    const std::vector<int> corners = {0, 0, 1, 1, 2, 3};
    PolygonMesh mesh;
    ASSERT_TRUE(mesh.Set(vertices.data(), 4, counts.data(), 4, corners.data(), nullptr, 0, nullptr));
    EXPECT_EQ(mesh.GetFaceCount(), 4u);
    for (unsigned face = 0; face < 3; ++face)
    {
        EXPECT_EQ(mesh.GetFaceNormal(face), Vector3(0, 0, 0));
    }
    std::vector<Triangle> tris;
    std::vector<Quad> quads;
    mesh.GetTriangles(tris);
    EXPECT_EQ(tris.size(), 1u);
    tris.clear();
    mesh.GetTrianglesAndQuads(tris, quads);
    EXPECT_EQ(tris.size(), 1u);
    EXPECT_TRUE(quads.empty());
}

TEST(PolygonMesh, FaceNormals)
{
    PolygonMesh plane;
    ASSERT_TRUE(CreatePlane(2, 4, plane));
    EXPECT_EQ(plane.GetVertex(0), Vector3(-1, 2, 0));
    EXPECT_EQ(plane.GetVertex(1), Vector3(1, 2, 0));
    EXPECT_EQ(plane.GetVertex(2), Vector3(1, -2, 0));
    EXPECT_EQ(plane.GetVertex(3), Vector3(-1, -2, 0));
    EXPECT_EQ(plane.GetFaceNormal(0), Vector3(0, 0, -1));

    // Collinear first corners give the X direction.
    const std::vector<Vector3> vertices = {Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(0, 1, 0)};
    const int count = 4;
    const std::vector<int> corners = {0, 1, 2, 3};
    PolygonMesh mesh;
    ASSERT_TRUE(mesh.Set(vertices.data(), 4, &count, 1, corners.data(), nullptr, 0, nullptr));
    EXPECT_EQ(mesh.GetFaceNormal(0), Vector3(1, 0, 0));

    // Counter-clockwise seen from +z points to +z.
    const std::vector<Vector3> ccw = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
    const int three = 3;
    ASSERT_TRUE(mesh.Set(ccw.data(), 3, &three, 1, corners.data(), nullptr, 0, nullptr));
    EXPECT_EQ(mesh.GetFaceNormal(0), Vector3(0, 0, 1));
}

TEST(PolygonMesh, SetVariants)
{
    PolygonMesh mesh = ThreeFaces();
    const std::vector<Vector3> vertices = RowOfVertices(5);

    // No face counts: only the new vertices remain.
    ASSERT_TRUE(mesh.Set(vertices.data(), 5, nullptr, 3, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(mesh.GetVertexCount(), 5u);
    EXPECT_EQ(mesh.GetFaceCount(), 0u);

    // Texture indices without texture coordinates are dropped.
    const int three = 3;
    const std::vector<int> corners = {0, 1, 2};
    const std::vector<int> textureIndices = {0, 0, 0};
    ASSERT_TRUE(mesh.Set(vertices.data(), 5, &three, 1, corners.data(), nullptr, 0, textureIndices.data()));
    EXPECT_FALSE(mesh.HasTextureMapping());
    EXPECT_EQ(mesh.GetTextureCoordinateCount(), 0u);

    // Faces without vertices: accepted, no face normals, so convexity cannot be judged.
    CheckRecorder checks;
    ASSERT_TRUE(mesh.Set(nullptr, 0, &three, 1, corners.data(), nullptr, 0, nullptr));
    EXPECT_EQ(mesh.GetFaceCount(), 1u);
    EXPECT_FALSE(mesh.IsConvex());
    EXPECT_EQ(checks.LastCondition(), "faceCount == faceNormals_.size()");

    // Vertices without faces.
    ASSERT_TRUE(mesh.Set(vertices.data(), 5, nullptr, 0, nullptr, nullptr, 0, nullptr));
    EXPECT_TRUE(mesh.IsConvex());
}

TEST(PolygonMesh, SetWithTextureCoordinates)
{
    const std::vector<Vector3> vertices = RowOfVertices(4);
    const std::vector<Vector3> uvs = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0)};
    const int four = 4;
    const std::vector<int> corners = {0, 1, 2, 3};
    const std::vector<int> textureIndices = {0, 1, 2, 1};
    PolygonMesh mesh;
    ASSERT_TRUE(mesh.Set(vertices.data(), 4, &four, 1, corners.data(), uvs.data(), 3, textureIndices.data()));
    EXPECT_TRUE(mesh.HasTextureMapping());
    EXPECT_EQ(mesh.GetFaceTextureVertexIndex(0, 2), 2);
    EXPECT_EQ(mesh.GetFaceTextureCoordinate(0, 3), Vector3(1, 0, 0));

    // The mesh's own texture storage may be handed back.
    CheckRecorder checks;
    ASSERT_TRUE(
        mesh.Set(vertices.data(), 4, &four, 1, corners.data(), mesh.GetTextureCoordinates(), 3, textureIndices.data()));
    EXPECT_EQ(mesh.GetTextureCoordinateCount(), 3u);
    EXPECT_EQ(checks.Count(), 0u);
    ASSERT_TRUE(
        mesh.Set(vertices.data(), 4, &four, 1, corners.data(), mesh.GetTextureCoordinates(), 2, textureIndices.data()));
    EXPECT_EQ(mesh.GetTextureCoordinateCount(), 3u);
    EXPECT_EQ(checks.LastCondition(), "textureCoordinates_.size() == textureCoordinateCount");
}

TEST(PolygonMesh, SetRefusesBadInputAndKeepsTheMesh)
{
    const std::vector<Vector3> vertices = RowOfVertices(4);
    const std::vector<Vector3> uvs = {Vector3(0, 0, 0), Vector3(1, 0, 0)};
    const std::vector<int> good = {0, 1, 2};
    struct Case
    {
        const char* name;
        std::vector<int> counts;
        std::vector<int> corners;
        std::vector<int> textureIndices;
    };
    const Case cases[] = {
        {"vertex index beyond the vertices", {3}, {0, 1, 4}, {}},
        {"vertex index beyond the vertices in a later corner", {4}, {0, 1, 2, 9}, {}},
        {"negative vertex index", {3}, {0, -1, 2}, {}},
        {"negative corner count", {3, -2}, {0, 1, 2}, {}},
        {"texture index beyond the coordinates", {3}, {0, 1, 2}, {0, 1, 2}},
        {"negative texture index", {3}, {0, 1, 2}, {0, -5, 1}},
        {"corner total beyond 32 bits", {INT_MAX, INT_MAX}, {0, 1, 2}, {}},
    };
    for (const Case& c : cases)
    {
        const int three = 3;
        PolygonMesh mesh;
        ASSERT_TRUE(mesh.Set(vertices.data(), 4, &three, 1, good.data(), nullptr, 0, nullptr));
        const PolygonMesh before = mesh;
        CheckRecorder checks;
        EXPECT_FALSE(mesh.Set(vertices.data(), 4, c.counts.data(), static_cast<unsigned>(c.counts.size()),
                              c.corners.data(), c.textureIndices.empty() ? nullptr : uvs.data(), 2,
                              c.textureIndices.empty() ? nullptr : c.textureIndices.data()))
            << c.name;
        EXPECT_EQ(checks.Count(), 1u) << c.name;
        EXPECT_EQ(mesh.GetVertexCount(), before.GetVertexCount()) << c.name;
        EXPECT_EQ(mesh.GetFaceCount(), 1u) << c.name;
        EXPECT_EQ(mesh.GetFaceVertexCount(0), 3) << c.name;
        EXPECT_EQ(mesh.GetTextureCoordinateCount(), 0u) << c.name;
    }
}

TEST(PolygonMesh, FaceVertexChecks)
{
    CheckRecorder checks;
    const PolygonMesh mesh = ThreeFaces();
    // A corner beyond the corner array reads vertex 0 after one report.
    EXPECT_EQ(&mesh.GetFaceVertex(2, 5), &const_cast<PolygonMesh&>(mesh).GetVertex(0));
    EXPECT_EQ(checks.LastCondition(), "vertexIndex < faceVertexIndices_.size()");
    EXPECT_EQ(mesh.GetFaceVertexIndex(7, 0), 0);
    EXPECT_EQ(checks.Count(), 2u);

    // Without vertices the corner gives the shared invalid vertex.
    PolygonMesh topologyOnly;
    const int three = 3;
    const std::vector<int> corners = {0, 1, 2};
    ASSERT_TRUE(topologyOnly.Set(nullptr, 0, &three, 1, corners.data(), nullptr, 0, nullptr));
    EXPECT_EQ(&topologyOnly.GetFaceVertex(0, 1), &PolygonMesh::InvalidVertex);
    EXPECT_EQ(checks.LastCondition(), "vertexIndex < vertices_.size()");
    // A later CalculateFaceNormals reports the invalid corners and fails.
    EXPECT_FALSE(topologyOnly.CalculateFaceNormals());
}

TEST(PolygonMesh, Convexity)
{
    EXPECT_TRUE(Tetrahedron().IsConvex());
    EXPECT_FALSE(Tetrahedron({Vector3(0.25f, 0.25f, -2e-5f)}).IsConvex());
    EXPECT_TRUE(Tetrahedron({Vector3(0.25f, 0.25f, -5e-6f)}).IsConvex());
    EXPECT_FALSE(Tetrahedron({}, true).IsConvex());
}

TEST(PolygonMesh, TopologyHash)
{
    const PolygonMesh a = ThreeFaces();
    PolygonMesh b = ThreeFaces();
    b.SetVertex(3, Vector3(100, 100, 100));
    EXPECT_EQ(ComputeTopologyHash(a), ComputeTopologyHash(b));
    EXPECT_NE(ComputeTopologyHash(a), 0u);
    PolygonMesh quad;
    ASSERT_TRUE(CreatePlane(1, 1, quad));
    EXPECT_NE(ComputeTopologyHash(quad), ComputeTopologyHash(a));

    // One element 0: seed = FNV-1a("\0\0\0\0") + 0x9e3779b9.
    const std::vector<Vector3> vertices = RowOfVertices(1);
    const int zero = 0;
    PolygonMesh single;
    ASSERT_TRUE(single.Set(vertices.data(), 1, &zero, 1, nullptr, nullptr, 0, nullptr));
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int k = 0; k < 4; ++k)
    {
        h *= 0x100000001b3ull;
    }
    EXPECT_EQ(ComputeTopologyHash(single), static_cast<std::uint32_t>(h + 0x9e3779b9ull));
}

TEST(PolygonMesh, CloneIsDeepAndReleasedThroughTheHandle)
{
    PolygonMesh mesh = ThreeFaces();
    mesh.GetIntegerData() = {7, 8};
    UniqueHandle<IGeometry> copy = mesh.Clone();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetType(), GeometryType_PolygonMesh);
    mesh.SetVertex(0, Vector3(50, 50, 50));
    mesh.GetIntegerData().clear();
    auto* cloned = static_cast<PolygonMesh*>(copy.get());
    EXPECT_EQ(cloned->GetVertex(0), Vector3(0, 0, 0));
    EXPECT_EQ(cloned->GetIntegerData(), (std::vector<int>{7, 8}));
    EXPECT_EQ(cloned->GetFaceCount(), 3u);
    copy.reset();
    EXPECT_FALSE(copy);

    UniqueHandle<IGeometry> moved = std::move(copy);
    EXPECT_FALSE(moved);
}

TEST(PolygonMesh, ValueSemanticsAndClear)
{
    PolygonMesh mesh = ThreeFaces();
    mesh.GetVertexNormals().assign(12, Vector3(0, 0, 1));
    mesh.GetIntegerData() = {1, 2, 3};
    PolygonMesh moved(std::move(mesh));
    EXPECT_EQ(moved.GetFaceCount(), 3u);
    EXPECT_EQ(mesh.GetFaceCount(), 0u); // NOLINT(bugprone-use-after-move): the move leaves the source empty
    EXPECT_EQ(mesh.GetVertexCount(), 0u);

    moved.Clear();
    EXPECT_EQ(moved.GetVertexCount(), 0u);
    EXPECT_EQ(moved.GetFaceCount(), 0u);
    EXPECT_EQ(moved.GetVertexNormals().size(), 12u);
    EXPECT_EQ(moved.GetIntegerData().size(), 3u);

    PolygonMesh withVectors = ThreeFaces();
    const std::vector<Vector3> perVertex(12, Vector3(1, 2, 3));
    withVectors.SetPerVertexVectors(perVertex.data());
    ASSERT_NE(withVectors.GetPerVertexVectors(), nullptr);
    EXPECT_EQ(withVectors.GetPerVertexVectors()[11], Vector3(1, 2, 3));
}

TEST(PolygonMesh, DefaultSurfaceQueriesOfOtherGeometries)
{
    // The interface defaults throw; the mesh answers them itself.
    PolygonMesh mesh;
    IGeometryEvaluationContext* context = mesh.CreateEvaluationContext();
    ASSERT_NE(dynamic_cast<PolygonMesh::GeometryEvaluationContext*>(context), nullptr);
    EXPECT_EQ(static_cast<PolygonMesh::GeometryEvaluationContext*>(context)->lastFaceIndex, -1);
    delete context;
}

} // namespace PolygonMeshTests
