// The core's mesh interface over Maya meshes: a core generator gives on a Maya plane what it gives on the same
// triangles in memory; surface positions, access handles and topology edits through the adapter.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"

#include "NativeTools/AssertManager.h"
#include "Private/Mesh/InMemoryPolygonMeshSA.h"
#include "Private/Operators/Generators/RootGenerator.h"

#include <maya/MDagPath.h>
#include <maya/MHostThreads.h>
#include <maya/MSelectionList.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace PolygonMeshMayaTests
{
using namespace Zantiv::Plugins;
using Autodesk::Maya::Hirsuvel::PolygonMeshMaya;
using Zantiv::Hirsuvel::InMemoryPolygonMeshSA;
using Zantiv::Hirsuvel::RootGenerator;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Testing::Mel;

const Zantiv::Core::OperatorDefinition& RootsDefinition()
{
    static const Zantiv::Core::OperatorDefinition definition("MayaPlaneRoots", 901, {});
    return definition;
}

class PlaneRoots : public RootGenerator
{
public:
    explicit PlaneRoots(std::uint32_t count)
        : RootGenerator(6, RootsDefinition())
    {
        rootCount_ = count;
    }
};

class PolygonMeshMayaTest : public Zantiv::Testing::PluginTest
{
protected:
    static MObject Plane(const std::string& name, int sx, int sy)
    {
        Mel("polyPlane -n " + name + " -w 4 -h 2 -sx " + std::to_string(sx) + " -sy " + std::to_string(sy) + " -ch 0");
        MSelectionList list;
        list.add(MString(name.c_str()));
        MDagPath path;
        list.getDagPath(0, path);
        path.extendToShape();
        return path.node();
    }
    /// The adapter's triangles, with their UV ids, as an in-memory mesh.
    static InMemoryPolygonMeshSA SameTrianglesInMemory(const PolygonMeshMaya& mesh)
    {
        const int triangleCount = mesh.GetTriangleCount();
        std::vector<Vector3> vertices(std::size_t(mesh.GetVertexCount()));
        mesh.GetVertices(0, mesh.GetVertexCount(), vertices.data());
        std::vector<Vector3> uvs(std::size_t(mesh.GetTextureCoordinateCount(0)));
        mesh.GetTextureCoordinates(0, 0, int(uvs.size()), uvs.data());
        std::vector<int> counts(std::size_t(triangleCount), 3), corners(std::size_t(triangleCount) * 3),
            uvIds(std::size_t(triangleCount) * 3);
        mesh.GetTriangleVertexIndices(0, triangleCount, corners.data());
        for (int t = 0; t < triangleCount; ++t)
        {
            mesh.GetTriangleTextureCoordinateIndices(&uvIds[std::size_t(t) * 3], 0, t);
        }
        Zantiv::Geometry::PolygonMesh polygonMesh;
        polygonMesh.Set(vertices.data(), unsigned(vertices.size()), counts.data(), unsigned(triangleCount),
                        corners.data(), uvs.data(), unsigned(uvs.size()), uvIds.data());
        return InMemoryPolygonMeshSA(polygonMesh);
    }
};

TEST_F(PolygonMeshMayaTest, ARootGeneratorOnAMayaPlaneEqualsItsInMemoryResult)
{
    MeshAccessHandle access(Plane("plane", 3, 2), true);
    PolygonMeshMaya maya(access.GetAccess());
    InMemoryPolygonMeshSA memory = SameTrianglesInMemory(maya);
    for (const auto method :
         {RootGenerator::Uniform, RootGenerator::RandomUV, RootGenerator::RandomArea, RootGenerator::Vertex})
    {
        PlaneRoots onMaya(200), inMemory(200);
        onMaya.SetDistributionMesh(&maya);
        inMemory.SetDistributionMesh(&memory);
        RootGenerator::RootList fromMaya, fromMemory;
        onMaya.GenerateRoots(method, fromMaya);
        inMemory.GenerateRoots(method, fromMemory);
        const std::vector<RootGenerator::GeneratedRoot> a(fromMaya.begin(), fromMaya.end()),
            b(fromMemory.begin(), fromMemory.end());
        ASSERT_FALSE(a.empty()) << "method " << method;
        ASSERT_EQ(a.size(), b.size()) << "method " << method;
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ(a[i].strandId, b[i].strandId);
            EXPECT_EQ(a[i].surfacePosition.faceIndex, b[i].surfacePosition.faceIndex);
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_FLOAT_EQ(a[i].surfacePosition.barycentricCoordinate[k],
                                b[i].surfacePosition.barycentricCoordinate[k]);
            }
        }
    }
}

TEST_F(PolygonMeshMayaTest, APreparedMeshAnswersWorkerThreadsWithoutAskingMaya)
{
    MeshAccessHandle access(Plane("plane", 2, 1), true);
    PolygonMeshMaya mesh(access.GetAccess());
    mesh.GetTriangleCount();
    mesh.PrepareVertexNormals();
    MHostResetOffThreadEvaluationCount();
    int vertexCount = 0;
    Vector3 corner(0.0f, 0.0f, 0.0f), normal(0.0f, 0.0f, 0.0f);
    std::thread(
        [&]
        {
            // What the strand frames read of a triangle.
            vertexCount = mesh.GetVertexCount();
            int corners[3];
            mesh.GetTriangleVertexIndices(1, 1, corners);
            mesh.GetVertices(corners[2], 1, &corner);
            mesh.GetTriangleVertexNormals(1, 2, 1, &normal);
        })
        .join();
    EXPECT_EQ(MHostOffThreadEvaluationCount(), 0u);
    EXPECT_EQ(vertexCount, 6);
    EXPECT_FLOAT_EQ(corner[1], 0.0f);
    EXPECT_FLOAT_EQ(normal[1], 1.0f);
}

TEST_F(PolygonMeshMayaTest, SurfacePositionsNameATriangleOfTheAccessWithWeightsSummingToOne)
{
    MeshAccessHandle access(Plane("plane", 2, 1), true);
    PolygonMeshMaya mesh(access.GetAccess());
    // Above the centre of each quad, above a point inside its first triangle, and far off the plane's side.
    const std::vector<Vector3> positions = {Vector3(-1.0f, 1.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f),
                                            Vector3(-1.7f, 0.5f, -0.7f), Vector3(9.0f, 0.0f, 0.0f)};
    std::vector<Zantiv::Hirsuvel::MeshSurfacePosition> out;
    mesh.GetSurfaceDependenciesFromPositions(positions, out, nullptr);
    ASSERT_EQ(out.size(), positions.size());
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const Vector3& w = out[i].barycentricCoordinate;
        EXPECT_NEAR(w[0] + w[1] + w[2], 1.0f, 1e-6f);
        ASSERT_GE(out[i].faceIndex, 0);
        ASSERT_LT(out[i].faceIndex, 4);
        // The weights rebuild the closest point from the triangle's own corners.
        int corners[3];
        mesh.GetTriangleVertexIndices(out[i].faceIndex, 1, corners);
        Vector3 p(0.0f, 0.0f, 0.0f);
        for (int c = 0; c < 3; ++c)
        {
            Vector3 v;
            mesh.GetVertices(corners[c], 1, &v);
            for (int k = 0; k < 3; ++k)
            {
                p[k] += w[c] * v[k];
            }
        }
        const float x = std::min(std::max(positions[i][0], -2.0f), 2.0f);
        EXPECT_NEAR(p[0], x, 1e-5f) << "position " << i;
        EXPECT_NEAR(p[1], 0.0f, 1e-5f);
    }
    const int leftQuad = mesh.GetPolygonCount() > 0 ? 0 : -1;
    int triangles[2];
    mesh.GetPolygonTriangleIndices(leftQuad, 0, 2, triangles);
    EXPECT_TRUE(out[0].faceIndex == triangles[0] || out[0].faceIndex == triangles[1]);
}

TEST_F(PolygonMeshMayaTest, ManySurfacePositionsAnswerWhatOneAtATimeDoes)
{
    // Enough positions for the search to run on worker threads, on a tilted, bumpy plane with ties on its edges.
    Mel("polyPlane -n bumpy -w 4 -h 2 -sx 30 -sy 20 -ch 0; rotate 0.3 0.2 0.1 bumpy; makeIdentity -apply 1 bumpy;"
        "move -r 0 0.05 0 bumpy.vtx[5:40] bumpy.vtx[200:230]");
    MSelectionList list;
    list.add("bumpy");
    MDagPath path;
    list.getDagPath(0, path);
    path.extendToShape();
    MeshAccessHandle access(path.node(), true);
    PolygonMeshMaya mesh(access.GetAccess());
    std::vector<Vector3> positions;
    for (int i = 0; i < 3000; ++i)
    {
        // A grid of points, some right above the plane's edges, then scattered ones.
        positions.push_back(i < 1500 ? Vector3(-2.0f + float(i % 50) * (4.0f / 30.0f), 0.5f * float(i % 3) - 0.5f,
                                               -1.0f + float(i / 50) * 0.1f)
                                     : Vector3(std::sin(0.7f * float(i)) * 2.5f, std::cos(0.3f * float(i)),
                                               std::sin(1.3f * float(i)) * 1.5f));
    }
    std::vector<Zantiv::Hirsuvel::MeshSurfacePosition> many(1, {7, Vector3(1.0f, 0.0f, 0.0f)});
    mesh.GetSurfaceDependenciesFromPositions(positions, many, nullptr);
    ASSERT_EQ(many.size(), positions.size() + 1) << "appended after what the vector held";
    EXPECT_EQ(many[0].faceIndex, 7);
    EXPECT_EQ(MHostOffThreadEvaluationCount(), 0u);
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        std::vector<Zantiv::Hirsuvel::MeshSurfacePosition> one;
        mesh.GetSurfaceDependenciesFromPositions({positions[i]}, one, nullptr);
        ASSERT_EQ(one.size(), 1u);
        const auto& answer = many[i + 1];
        ASSERT_EQ(answer.faceIndex, one[0].faceIndex) << "position " << i;
        for (int k = 0; k < 3; ++k)
        {
            ASSERT_EQ(answer.barycentricCoordinate[k], one[0].barycentricCoordinate[k]) << "position " << i;
        }
    }
}

TEST_F(PolygonMeshMayaTest, AnAccessHandleKeepsTheAccessOpenAndEditsLandAtTheLastRelease)
{
    const MObject plane = Plane("plane", 2, 1);
    std::shared_ptr<void> held;
    {
        MeshAccessHandle access(plane);
        PolygonMeshMaya mesh(access.GetAccess());
        held = mesh.GetAccessHandle();
        EXPECT_EQ(access.GetAccess()->GetReferenceCount(), 2u);
        mesh.SetPolygonCount(1, 3);
        mesh.SetVertexCount(3);
        const int corners[] = {0, 1, 2};
        const auto failures = (*Zantiv::AssertManager::Instance())->GetFailureCount();
        mesh.SetPolygonVertexIndices(0, 2, 3, corners);
        EXPECT_EQ((*Zantiv::AssertManager::Instance())->GetFailureCount(), failures + 1);
        mesh.SetVertexSelected(37, true);
        EXPECT_TRUE(access.GetAccess()->GetVertexFlags()[37]);
    }
    EXPECT_EQ(MFnMesh(plane).numPolygons(), 2) << "the held handle keeps the edits pending";
    held.reset();
    EXPECT_EQ(MFnMesh(plane).numPolygons(), 1);
    MIntArray vertices;
    MFnMesh(plane).getPolygonVertices(0, vertices);
    ASSERT_EQ(vertices.length(), 3u);
    EXPECT_EQ(vertices[2], 2);
}

TEST_F(PolygonMeshMayaTest, AppendedMeshesAssembleTheirPolygonsAndUVSets)
{
    const MObject left = Plane("left", 1, 1);
    const MObject right = Plane("right", 2, 1);
    const MObject target = Plane("target", 1, 1);
    MeshAccessHandle leftAccess(left, true), rightAccess(right, true);
    {
        MeshAccessHandle targetAccess(target);
        PolygonMeshMaya assembled(targetAccess.GetAccess());
        assembled.CopyTopologyFrom(PolygonMeshMaya(leftAccess.GetAccess()), 0);
        assembled.CopyTopologyFrom(PolygonMeshMaya(rightAccess.GetAccess()), 1);
        EXPECT_EQ(assembled.GetPolygonCount(), 3);
        const int corners[] = {0, 1, 2, 3};
        for (int p = 0; p < 3; ++p)
        {
            assembled.SetPolygonVertexIndices(p, 0, 4, corners);
        }
        const auto& channels = targetAccess.GetAccess()->GetTextureChannels();
        ASSERT_EQ(channels.size(), 1u);
        EXPECT_EQ(channels[0].uCoordinates.length(), 4u + 6u);
        EXPECT_EQ(channels[0].uvIds[4], 4) << "the second piece's ids follow the first piece's UVs";
    }
    EXPECT_EQ(MFnMesh(target).numPolygons(), 3);
    EXPECT_EQ(MFnMesh(target).numUVs(), 10);
}

} // namespace PolygonMeshMayaTests
