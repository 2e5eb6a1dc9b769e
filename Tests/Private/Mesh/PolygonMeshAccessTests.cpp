#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include "Geometry/Native/PolygonMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace PolygonMeshAccessTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;

TEST(InMemoryPolygonMesh, TrianglesPolygonsAndTextureIndices)
{
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 2, 1);
    EXPECT_EQ(mesh.GetVertexCount(), 6);
    EXPECT_EQ(mesh.GetPolygonCount(), 2);
    ASSERT_EQ(mesh.GetTriangleCount(), 4);
    EXPECT_EQ(mesh.GetPolygonVertexCount(1), 4);
    EXPECT_EQ(mesh.GetPolygonTriangleCount(1), 2);
    int triangles[2];
    mesh.GetPolygonTriangleIndices(1, 0, 2, triangles);
    EXPECT_EQ(triangles[0], 2);
    EXPECT_EQ(triangles[1], 3);
    int polygon[4];
    mesh.GetPolygonVertexIndices(1, 0, 4, polygon);
    int triples[6];
    mesh.GetTriangleVertexIndices(2, 2, triples);
    // A fan around corner 0 of the polygon.
    EXPECT_EQ(std::vector<int>(triples, triples + 6),
              (std::vector<int>{polygon[0], polygon[1], polygon[2], polygon[0], polygon[2], polygon[3]}));
    EXPECT_TRUE(mesh.IsTextureCoordinateChannelValid(0));
    EXPECT_FALSE(mesh.IsTextureCoordinateChannelValid(1));
    int textureIndices[3];
    mesh.GetTriangleTextureCoordinateIndices(textureIndices, 0, 3);
    Vector3 uv;
    mesh.GetTextureCoordinates(0, textureIndices[2], 1, &uv);
    EXPECT_EQ(uv[2], 0.0f);

    Zantiv::Geometry::Box<3, float> box;
    mesh.GetBoundingBox(box);
    ExpectNear(box.min(), Vector3(-1.0f, 0.0f, -1.0f));
    ExpectNear(box.max(), Vector3(1.0f, 0.0f, 1.0f));
}

TEST(InMemoryPolygonMesh, HostAccessRules)
{
    ReportCapture capture;
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(1.0f, 1.0f, 2, 2);

    // A first corner other than 0 is reported and the indices are written from corner 0.
    const int indices[4] = {8, 7, 6, 5};
    mesh.SetPolygonVertexIndices(0, 2, 4, indices);
    EXPECT_EQ(capture.LastCondition(), "firstIndex == 0");
    int read[4];
    mesh.GetPolygonVertexIndices(0, 0, 4, read);
    EXPECT_EQ(std::vector<int>(read, read + 4), (std::vector<int>{8, 7, 6, 5}));
    mesh.SetPolygonTextureVertexIndices(0, 0, 1, 4, indices);
    EXPECT_EQ(capture.LastCondition(), "firstPolygonVertexIndex == 0");

    // Vertex selection bits: vertex 37 is bit 5 of word 1.
    EXPECT_FALSE(mesh.HasVertexSelection());
    mesh.SetVertexSelected(37, true);
    ASSERT_GE(mesh.GetVertexSelectionBits().size(), 2u);
    EXPECT_EQ(mesh.GetVertexSelectionBits()[1], 1u << 5);
    EXPECT_TRUE(mesh.IsVertexSelectionChanged());
    mesh.SetVertexSelected(37, false);
    EXPECT_FALSE(mesh.HasVertexSelection());

    // Material ids are 16 bits.
    mesh.SetMaterialID(1, 65537);
    int triangles[2];
    mesh.GetPolygonTriangleIndices(1, 0, 2, triangles);
    EXPECT_EQ(mesh.GetMaterialID(triangles[1]), 1);

    // No face selection kept: callers treat every face as selected.
    EXPECT_EQ(mesh.GetSelectedFaceCount(), 0);
    EXPECT_EQ(mesh.GetSelection().size(), 0);
    mesh.SetFaceSelected(2, true);
    mesh.SetFaceSelected(0, true);
    EXPECT_EQ(mesh.GetSelectedFaceCount(), 2);
    EXPECT_EQ(mesh.GetSelection()[0], 0);
    EXPECT_EQ(mesh.GetSelection()[1], 2);
    mesh.GetPolygonTriangleIndices(2, 0, 2, triangles);
    EXPECT_TRUE(mesh.IsFaceSelected(triangles[1]));
    EXPECT_FALSE(mesh.IsFaceSelected(2)); // a triangle of polygon 1
}

TEST(InMemoryPolygonMesh, NormalsPointOutwards)
{
    InMemoryPolygonMeshSA plane = HairTestSupport::MakePlaneMesh(1.0f, 1.0f, 3, 3);
    plane.PrepareVertexNormals();
    Vector3 normal;
    plane.GetVertexNormals(5, 1, &normal);
    ExpectNear(normal, Vector3(0.0f, 1.0f, 0.0f));
    plane.GetPolygonNormal(normal, 4);
    ExpectNear(normal, Vector3(0.0f, 1.0f, 0.0f));

    for (InMemoryPolygonMeshSA mesh :
         {HairTestSupport::MakeCubeMesh(2.0f), HairTestSupport::MakeSphereMesh(1.0f, 8, 12)})
    {
        for (int vertex = 0; vertex < mesh.GetVertexCount(); ++vertex)
        {
            Vector3 position;
            mesh.GetVertices(vertex, 1, &position);
            mesh.GetVertexNormals(vertex, 1, &normal);
            EXPECT_GT(normal.dot(position), 0.0f) << "vertex " << vertex;
            EXPECT_NEAR(normal.length(), 1.0f, 1e-5f);
        }
        for (int polygon = 0; polygon < mesh.GetPolygonCount(); ++polygon)
        {
            int corner = 0;
            mesh.GetPolygonVertexIndices(polygon, 0, 1, &corner);
            Vector3 position;
            mesh.GetVertices(corner, 1, &position);
            mesh.GetPolygonNormal(normal, polygon);
            EXPECT_GT(normal.dot(position), 0.0f) << "polygon " << polygon;
        }
    }

    // Given normals are kept; the corner normals of a triangle are its vertices' normals.
    InMemoryPolygonMeshSA cube = HairTestSupport::MakeCubeMesh(2.0f);
    cube.SetVertexNormal(0, Vector3(0.0f, 0.0f, 1.0f));
    int corners[3];
    cube.GetTriangleVertexIndices(0, 1, corners);
    Vector3 cornerNormals[3];
    cube.GetTriangleVertexNormals(0, 0, 3, cornerNormals);
    ExpectNear(cornerNormals[0], Vector3(0.0f, 0.0f, 1.0f));
}

// A copy (or an assignment) carries every part of the mesh, explicit normals included, and builds its triangles and
// derived normals for itself: changing either mesh afterwards leaves the other's answers as they were.
TEST(InMemoryPolygonMesh, CopiesCarryEveryPartAndDeriveTheirOwnData)
{
    InMemoryPolygonMeshSA source = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 2, 2);
    std::vector<Vector3> colors(std::size_t(source.GetVertexCount()), Vector3(0.25f, 0.5f, 1.0f));
    ASSERT_EQ(source.AddVertexColorSet(colors), 0);
    source.SetMaterialID(1, 7);
    source.SetFaceSelected(2, true);
    source.SetVertexSelected(3, true);
    source.PrepareVertexNormals(); // derived data exist before the copies are made

    InMemoryPolygonMeshSA withNormal = source;
    withNormal.SetVertexNormal(4, Vector3(1.0f, 0.0f, 0.0f));

    for (const bool assign : {false, true})
    {
        SCOPED_TRACE(assign ? "assigned" : "copied");
        InMemoryPolygonMeshSA copy = HairTestSupport::MakeCubeMesh(1.0f);
        copy.PrepareVertexNormals();
        if (assign)
        {
            copy = withNormal;
        }
        else
        {
            copy = InMemoryPolygonMeshSA(withNormal);
        }
        ASSERT_EQ(copy.GetVertexCount(), source.GetVertexCount());
        ASSERT_EQ(copy.GetTriangleCount(), source.GetTriangleCount());
        EXPECT_EQ(copy.GetTextureCoordinateCount(0), source.GetTextureCoordinateCount(0));
        EXPECT_EQ(copy.GetVertexColorChannelCount(), 1);
        EXPECT_TRUE(copy.HasVertexSelection());
        EXPECT_EQ(copy.GetSelection().size(), source.GetSelection().size());
        for (int triangle = 0; triangle < copy.GetTriangleCount(); ++triangle)
        {
            EXPECT_EQ(copy.GetMaterialID(triangle), withNormal.GetMaterialID(triangle));
            EXPECT_EQ(copy.IsFaceSelected(triangle), withNormal.IsFaceSelected(triangle));
        }
        Vector3 normal;
        copy.GetVertexNormals(4, 1, &normal);
        ExpectNear(normal, Vector3(1.0f, 0.0f, 0.0f));
        copy.GetVertexNormals(0, 1, &normal);
        ExpectNear(normal, Vector3(0.0f, 1.0f, 0.0f));

        // Lifting vertex 0 changes the copy's derived face normal, not the original's.
        Vector3 lifted;
        copy.GetVertices(0, 1, &lifted);
        lifted[1] += 1.0f;
        copy.SetVertices(0, 1, &lifted);
        Vector3 copyNormal;
        Vector3 originalNormal;
        copy.GetPolygonNormal(copyNormal, 0);
        withNormal.GetPolygonNormal(originalNormal, 0);
        ExpectNear(originalNormal, Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_LT(copyNormal[1], 0.99f);
    }

    // The source never had explicit normals: its vertex 4 keeps the derived one.
    Vector3 normal;
    source.GetVertexNormals(4, 1, &normal);
    ExpectNear(normal, Vector3(0.0f, 1.0f, 0.0f));
}

TEST(InMemoryPolygonMesh, ColoursAndSurfacePositions)
{
    ReportCapture capture;
    InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 1, 1);
    std::vector<Vector3> colors;
    for (int vertex = 0; vertex < mesh.GetVertexCount(); ++vertex)
    {
        colors.push_back(Vector3(float(vertex), 0.5f, 1.0f));
    }
    EXPECT_EQ(mesh.AddVertexColorSet(colors), 0);
    EXPECT_EQ(mesh.AddVertexColorSet(std::vector<Vector3>(2)), -1); // one colour per vertex or none
    EXPECT_EQ(mesh.GetVertexColorChannelCount(), 1);
    mesh.PrepareVertexColorChannel(0);
    int corners[3];
    mesh.GetTriangleVertexIndices(1, 1, corners);
    Vector3 cornerColors[2];
    mesh.GetVertexColors(1, 0, 1, 2, cornerColors);
    EXPECT_EQ(cornerColors[0][0], float(corners[1]));
    EXPECT_EQ(cornerColors[1][0], float(corners[2]));

    std::vector<MeshSurfacePosition> positions;
    mesh.GetSurfaceDependenciesFromPositions({Vector3(0.25f, 3.0f, -0.5f), Vector3(-0.9f, -1.0f, 0.8f)}, positions,
                                             nullptr);
    ASSERT_EQ(positions.size(), 2u);
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        const MeshSurfacePosition& position = positions[i];
        ASSERT_GE(position.faceIndex, 0);
        int triangle[3];
        mesh.GetTriangleVertexIndices(position.faceIndex, 1, triangle);
        Vector3 point(0.0f, 0.0f, 0.0f);
        for (int k = 0; k < 3; ++k)
        {
            Vector3 vertex;
            mesh.GetVertices(triangle[k], 1, &vertex);
            point += position.barycentricCoordinate[k] * vertex;
        }
        ExpectNear(point, i == 0 ? Vector3(0.25f, 0.0f, -0.5f) : Vector3(-0.9f, 0.0f, 0.8f));
    }
}

TEST(InMemoryPolygonMesh, PolygonMeshRoundTripAndTopologyCopy)
{
    InMemoryPolygonMeshSA plane = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 2, 2);
    Zantiv::Geometry::PolygonMesh converted;
    ASSERT_TRUE(plane.ToPolygonMesh(converted));
    EXPECT_EQ(converted.GetFaceCount(), 4u);
    EXPECT_EQ(converted.GetTextureCoordinateCount(), 9u);
    InMemoryPolygonMeshSA back(converted);
    EXPECT_EQ(back.GetTriangleCount(), plane.GetTriangleCount());
    EXPECT_TRUE(back.IsTextureCoordinateChannelValid(0));

    Zantiv::Geometry::PolygonMesh triangulated;
    ASSERT_TRUE(plane.GetPolygonMesh(triangulated, true, true, false, false, true));
    EXPECT_EQ(triangulated.GetFaceCount(), 8u);
    EXPECT_EQ(triangulated.GetTextureCoordinateCount(), 0u);

    // Another mesh's polygons are copied in from polygon 1 on (corner indices unchanged).
    InMemoryPolygonMeshSA target = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 2, 2);
    InMemoryPolygonMeshSA piece = HairTestSupport::MakePlaneMesh(1.0f, 1.0f, 1, 1);
    target.CopyTopologyFrom(piece, 1);
    EXPECT_EQ(target.GetPolygonCount(), 2);
    EXPECT_EQ(target.GetTriangleCount(), 4);
    int corners[4];
    int pieceCorners[4];
    target.GetPolygonVertexIndices(1, 0, 4, corners);
    piece.GetPolygonVertexIndices(0, 0, 4, pieceCorners);
    EXPECT_EQ(std::vector<int>(corners, corners + 4), std::vector<int>(pieceCorners, pieceCorners + 4));
    EXPECT_TRUE(target.IsTextureCoordinateChannelValid(0));

    // Writing a new topology.
    InMemoryPolygonMeshSA written;
    written.SetVertexCount(4);
    written.SetPolygonCount(2, 3);
    const int first[3] = {0, 1, 2};
    const int second[3] = {0, 2, 3};
    written.SetPolygonVertexIndices(0, 0, 3, first);
    written.SetPolygonVertexIndices(1, 0, 3, second);
    EXPECT_EQ(written.GetTriangleCount(), 2);
}

TEST(InMemoryPolygonMesh, ManySurfacePositionsMatchTheDirectSearch)
{
    const InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 16, 32);
    std::vector<Vector3> positions;
    for (int i = 0; i < 200; ++i)
    {
        const float a = 0.37f * float(i);
        positions.push_back(Vector3(1.5f * std::cos(a), std::sin(0.11f * float(i)) * 1.2f, 1.5f * std::sin(a)));
    }
    std::vector<MeshSurfacePosition> many;
    sphere.GetSurfaceDependenciesFromPositions(positions, many, nullptr);
    ASSERT_EQ(many.size(), positions.size());
    auto pointOf = [&](const MeshSurfacePosition& position)
    {
        int corners[3];
        sphere.GetTriangleVertexIndices(position.faceIndex, 1, corners);
        Vector3 point(0.0f, 0.0f, 0.0f);
        for (int k = 0; k < 3; ++k)
        {
            Vector3 vertex;
            sphere.GetVertices(corners[k], 1, &vertex);
            point += position.barycentricCoordinate[k] * vertex;
        }
        return point;
    };
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        std::vector<MeshSurfacePosition> one;
        sphere.GetSurfaceDependenciesFromPositions({positions[i]}, one, nullptr);
        ASSERT_GE(many[i].faceIndex, 0);
        EXPECT_NEAR((pointOf(many[i]) - positions[i]).length(), (pointOf(one[0]) - positions[i]).length(), 1e-4f);
    }
}

} // namespace PolygonMeshAccessTests
