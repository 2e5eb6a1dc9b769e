// The mesh access and the host mesh functions over meshes of the headless host: the own triangulation and its one
// numbering, the lazily read tables, the reference discipline and what the last release writes back, whole-mesh
// conversion in both directions and the look-ups on the scene mesh.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Hirsuvel/Private/MayaValueConversions.h"

#include "NativeTools/AssertManager.h"
#include "Tests/Support/LargeAllocationGuard.h"

#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

#include <string>
#include <vector>

namespace MeshAccessTests
{
using namespace Zantiv::Plugins;
using Autodesk::Maya::Hirsuvel::AppendPolygonTriangles;
using Autodesk::Maya::Hirsuvel::TriangleMeshAccess;
using Zantiv::Testing::Mel;

class MeshAccess : public Zantiv::Testing::PluginTest
{
protected:
    static MObject MeshShape(const std::string& name)
    {
        MSelectionList list;
        list.add(MString(name.c_str()));
        MDagPath path;
        list.getDagPath(0, path);
        path.extendToShape();
        return path.node();
    }
    /// A quad (0 1 2 3), a pentagon (4 5 6 7 8) and a triangle (0 9 4) in one mesh shape.
    static MObject MixedMesh()
    {
        MFloatPointArray points;
        for (int i = 0; i < 10; ++i)
        {
            points.append(MFloatPoint(float(i), float(i % 3), float(i % 2)));
        }
        const int counts[] = {4, 5, 3};
        const int vertices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 4};
        MFnMesh mesh;
        MObject transform = mesh.create(10, 3, points, MIntArray(counts, 3), MIntArray(vertices, 12));
        MDagPath path;
        MDagPath::getAPathTo(transform, path);
        path.extendToShape();
        return path.node();
    }
    /// A plane of 2 x 1 quads named "plane", one unit per quad, with UVs.
    static MObject TwoQuadPlane()
    {
        Mel("polyPlane -n plane -w 2 -h 1 -sx 2 -sy 1 -ch 0");
        return MeshShape("plane");
    }
    static std::string LastCondition()
    {
        const Zantiv::AssertFailure* failure = (*Zantiv::AssertManager::Instance())->GetLastFailure();
        return failure != nullptr && failure->condition ? failure->condition.get() : "";
    }
    static int MelInt(const std::string& command)
    {
        int result = -1;
        MGlobal::executeCommand(MString(command.c_str()), result);
        return result;
    }
    static std::size_t FailureCount() { return (*Zantiv::AssertManager::Instance())->GetFailureCount(); }
    static void TagWithSceneMesh(const MObject& mesh, const std::string& sceneMesh)
    {
        MFnMesh fnMesh(mesh);
        MStringArray longNames, shortNames, formats;
        longNames.append("dagName");
        shortNames.append("dn");
        formats.append("string");
        fnMesh.createBlindDataType(88880, longNames, shortNames, formats);
        ASSERT_TRUE(fnMesh.setStringBlindData(0, MFn::kMeshVertComponent, 88880, "dagName", sceneMesh.c_str()));
    }
};

TEST(MeshTriangulation, QuadsSplitAlongOneDiagonalOtherPolygonsFanAroundTheFirstCorner)
{
    const struct
    {
        int start, count;
        std::vector<std::int32_t> corners;
    } cases[] = {
        {0, 2, {}},
        {0, 3, {0, 1, 2}},
        {0, 4, {0, 1, 3, 3, 1, 2}},
        {10, 5, {10, 11, 12, 10, 12, 13, 10, 13, 14}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::int32_t> corners;
        AppendPolygonTriangles(c.start, c.count, corners);
        EXPECT_EQ(corners, c.corners) << c.count << " corners";
    }
}

TEST_F(MeshAccess, OneTriangleNumberingForTrianglesPolygonsListsAndWholeMeshes)
{
    const MObject mesh = MixedMesh();
    MeshAccessPointer h = OpenMeshAccess(mesh, true);
    EXPECT_EQ(GetTriangulatedPolygonVertexCount(h, 0), 4);
    ASSERT_EQ(GetTriangleCount(h), 6);
    EXPECT_EQ(GetTriangulatedPolygonVertexCount(h, 0), 3);
    EXPECT_EQ(GetPolygonVertexCount(h, 0), 4);
    const std::vector<std::vector<int>> triangles = {{0, 1, 3}, {3, 1, 2}, {4, 5, 6}, {4, 6, 7}, {4, 7, 8}, {0, 9, 4}};
    const std::vector<int> polygons = {0, 0, 1, 1, 1, 2};
    for (int t = 0; t < 6; ++t)
    {
        const std::vector<int> corners = {GetTriangleVertexIndex(h, t, 0), GetTriangleVertexIndex(h, t, 1),
                                          GetTriangleVertexIndex(h, t, 2)};
        EXPECT_EQ(corners, triangles[std::size_t(t)]) << "triangle " << t;
        EXPECT_EQ(GetTrianglePolygonIndex(h, t), polygons[std::size_t(t)]);
        EXPECT_EQ(GetPolygonOfTriangle(mesh, t), polygons[std::size_t(t)]);
    }
    EXPECT_EQ(GetPolygonOfTriangle(mesh, 6), -1);
    MIntArray hostCounts, hostVertices;
    ASSERT_TRUE(MFnMesh(mesh).getTriangles(hostCounts, hostVertices));
    ASSERT_EQ(hostVertices.length(), 18u);
    for (unsigned i = 0; i < 18; ++i)
    {
        EXPECT_EQ(hostVertices[i], triangles[i / 3][i % 3]) << "the host's own triangulation agrees";
    }
    const std::vector<int> perPolygon = {2, 3, 1};
    for (int p = 0; p < 3; ++p)
    {
        EXPECT_EQ(GetPolygonTriangleCount(h, p), perPolygon[std::size_t(p)]);
        ASSERT_EQ(h->GetPolygonTriangleListSize(p), perPolygon[std::size_t(p)]);
        for (int k = 0; k < perPolygon[std::size_t(p)]; ++k)
        {
            EXPECT_EQ(h->GetPolygonTriangle(p, k), GetPolygonTriangleIndex(h, p, k));
            EXPECT_EQ(GetTrianglePolygonIndex(h, h->GetPolygonTriangle(p, k)), p);
        }
    }

    Zantiv::Geometry::PolygonMesh whole;
    ASSERT_TRUE(GetCommonValue(h, whole, true, true, false, false, true));
    ASSERT_EQ(whole.GetFaceCount(), 6u);
    for (unsigned t = 0; t < 6; ++t)
    {
        ASSERT_EQ(whole.GetFaceVertexCount(t), 3);
        for (unsigned c = 0; c < 3; ++c)
        {
            EXPECT_EQ(whole.GetFaceVertexIndex(t, c), triangles[t][c]);
        }
    }
    EXPECT_EQ(ReleaseMeshAccess(h), 0);
}

TEST_F(MeshAccess, WholeMeshConversionOfTwoQuads)
{
    const MObject plane = TwoQuadPlane();
    Zantiv::Geometry::PolygonMesh triangulated;
    ASSERT_TRUE(GetCommonValue(plane, triangulated, true, true, true, false, true));
    EXPECT_EQ(triangulated.GetFaceCount(), 4u);
    EXPECT_EQ(triangulated.GetVertexCount(), 6u);
    EXPECT_EQ(triangulated.GetTextureCoordinateCount(), 6u);
    unsigned faceCount = 0;
    const int *offsets = nullptr, *indices = nullptr, *textureIndices = nullptr;
    int cornerCount = 0;
    triangulated.GetFaces(faceCount, offsets, indices, textureIndices, cornerCount);
    EXPECT_EQ(textureIndices, nullptr);

    Zantiv::Geometry::PolygonMesh polygons;
    polygons.GetVertexNormals().assign(3, Zantiv::Geometry::Matrix<3, 1, float>(9.0f, 9.0f, 9.0f));
    ASSERT_TRUE(GetCommonValue(plane, polygons, true, true, true, true, false));
    ASSERT_EQ(polygons.GetFaceCount(), 2u);
    EXPECT_EQ(polygons.GetFaceVertexCount(0), 4);
    polygons.GetFaces(faceCount, offsets, indices, textureIndices, cornerCount);
    ASSERT_NE(textureIndices, nullptr);
    // The normals replace what the mesh held and have unit length.
    ASSERT_EQ(polygons.GetVertexNormals().size(), 6u);
    for (const auto& n : polygons.GetVertexNormals())
    {
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5f);
    }

    Zantiv::Geometry::PolygonMesh untouched;
    untouched.GetVertexNormals().assign(2, Zantiv::Geometry::Matrix<3, 1, float>(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(GetCommonValue(MObject::kNullObj, untouched, true, true, true, true, true));
    EXPECT_EQ(untouched.GetVertexNormals().size(), 2u);
}

TEST_F(MeshAccess, TheLastReleaseCommitsOnlyWritableAccesses)
{
    for (const bool readOnly : {false, true})
    {
        ASSERT_TRUE(MFileIO::newFile(true));
        const MObject plane = TwoQuadPlane();
        MeshAccessPointer h = OpenMeshAccess(plane, readOnly);
        h->AddReference();
        SetTopology(h, 1, 3);
        SetVertexCount(h, 3);
        const int corners[] = {0, 1, 2};
        SetPolygonVertexIndices(h, 0, MIntArray(corners, 3));
        EXPECT_EQ(ReleaseMeshAccess(h), 1);
        ASSERT_TRUE(IsMeshAccessValid(h));
        EXPECT_EQ(MFnMesh(plane).numPolygons(), 2) << "nothing is written while a holder remains";
        EXPECT_EQ(ReleaseMeshAccess(h), 0);
        EXPECT_FALSE(IsMeshAccessValid(h));
        EXPECT_EQ(MFnMesh(plane).numPolygons(), readOnly ? 2 : 1) << "read-only " << readOnly;
    }
}

TEST_F(MeshAccess, AColourSetTheMeshLacksIsAbsentWithoutAReportOrATableForIt)
{
    const MObject plane = TwoQuadPlane();
    MFnMesh fnMesh(plane);
    const MString tint = fnMesh.createColorSetWithName("tint");
    ASSERT_TRUE(fnMesh.setCurrentColorSetName(tint));
    const int vertices[] = {0, 1, 2, 3, 4, 5};
    MColorArray colors;
    for (int v = 0; v < 6; ++v)
    {
        colors.append(MColor(0.1f * float(v), 0.5f, 1.0f));
    }
    ASSERT_TRUE(fnMesh.setVertexColors(colors, MIntArray(vertices, 6)));

    MeshAccessPointer h = OpenMeshAccess(plane, true);
    ASSERT_EQ(GetVertexColorCount(h), 1);
    const std::size_t failures = FailureCount();
    {
        // Set numbers come from channel attributes: one far beyond the mesh asks for no table of its size.
        const Zantiv::Testing::LargeAllocationGuard guard(std::size_t(16) << 20);
        for (const int set : {1, 7, -1, 2147483646})
        {
            EXPECT_FALSE(h->PrepareVertexColorSet(set)) << set;
            PrepareVertexColorChannel(h, set);
        }
        EXPECT_EQ(guard.RefusedCount(), 0u);
    }
    EXPECT_EQ(FailureCount(), failures) << LastCondition();

    PrepareVertexColorChannel(h, 0);
    EXPECT_EQ(FailureCount(), failures);
    const int corner = GetTriangleVertexIndex(h, 0, 0);
    const MPoint color = GetVertexColor(h, 0, 0, 0);
    EXPECT_NEAR(color.x, 0.1 * corner, 1e-6);
    EXPECT_NEAR(color.y, 0.5, 1e-6);
    EXPECT_EQ(ReleaseMeshAccess(h), 0);
}

TEST_F(MeshAccess, PointEditsReachTheMeshWhetherOrNotThePointsWereRead)
{
    const MObject plane = TwoQuadPlane();
    MeshAccessPointer h = OpenMeshAccess(plane);
    SetVertex(h, 0, MPoint(5.0, 0.0, 0.0));
    MPoint point;
    MFnMesh(plane).getPoint(0, point);
    EXPECT_EQ(point.x, 5.0) << "without a point buffer the mesh changes at once";
    GetBoundingBox(h);
    SetVertex(h, 1, MPoint(7.0, 0.0, 0.0));
    MFnMesh(plane).getPoint(1, point);
    EXPECT_NE(point.x, 7.0) << "a loaded buffer is written at the release";
    EXPECT_EQ(GetVertex(h, 1).x, 7.0);
    ReleaseMeshAccess(h);
    MFnMesh(plane).getPoint(1, point);
    EXPECT_EQ(point.x, 7.0);
}

TEST_F(MeshAccess, AMeshWithoutUVSetsReadsAsMap1AndOnlyAnEditCreatesIt)
{
    const MObject mesh = MixedMesh();
    ASSERT_TRUE(MFnMesh(mesh).deleteUVSet("map1"));
    ASSERT_EQ(MFnMesh(mesh).numUVSets(), 0);
    {
        MeshAccessPointer h = OpenMeshAccess(mesh);
        ASSERT_EQ(GetTextureChannelCount(h), 1);
        const auto& channel = h->GetTextureChannels()[0];
        EXPECT_STREQ(channel.name.asChar(), "map1");
        EXPECT_EQ(channel.uvIds.length(), 12u);
        EXPECT_EQ(GetTextureCoordinateCount(h, 0), 0);
        EXPECT_TRUE(IsTextureChannelValid(h, 0));
        EXPECT_FALSE(IsTextureChannelValid(h, 1));
        ReleaseMeshAccess(h);
        EXPECT_EQ(MFnMesh(mesh).numUVSets(), 0) << "reading writes nothing";
    }
    MeshAccessPointer h = OpenMeshAccess(mesh);
    SetTextureCoordinateCount(h, 0, 1);
    SetTextureCoordinate(h, 0, 0, MPoint(0.25, 0.75, 0.0));
    const int ids[] = {0, 0, 0, 0, 0};
    for (int p = 0; p < 3; ++p)
    {
        SetFaceTextureVertexIndices(h, 0, p, MIntArray(ids, 5));
    }
    ReleaseMeshAccess(h);
    MFnMesh fnMesh(mesh);
    MStringArray names;
    fnMesh.getUVSetNames(names);
    ASSERT_EQ(names.length(), 1u);
    EXPECT_STREQ(names[0].asChar(), "map1");
    float u = 0.0f, v = 0.0f;
    ASSERT_TRUE(fnMesh.getPolygonUV(2, 1, u, v, &names[0]));
    EXPECT_EQ(u, 0.25f);
    EXPECT_EQ(v, 0.75f);
}

TEST_F(MeshAccess, FaceCornerUVIdsFollowTheCornersVertex)
{
    const MObject plane = TwoQuadPlane();
    MeshAccessPointer h = OpenMeshAccess(plane, true);
    GetTriangleCount(h);
    for (int t = 0; t < 4; ++t)
    {
        for (int c = 0; c < 3; ++c)
        {
            const int polygon = GetTrianglePolygonIndex(h, t);
            int corner = 0;
            while (GetPolygonVertexIndex(h, polygon, corner) != GetTriangleVertexIndex(h, t, c))
            {
                ++corner;
            }
            int expected = -1;
            MFnMesh(plane).getPolygonUVid(polygon, corner, expected);
            EXPECT_EQ(GetFaceTextureCoordinateIndex(h, 0, t, c), expected);
        }
    }
    // The same ids once the channels are read, and a polygon beyond them is refused.
    h->GetTextureChannels();
    for (int t = 0; t < 4; ++t)
    {
        int expected = -1;
        const int polygon = GetTrianglePolygonIndex(h, t);
        MFnMesh(plane).getPolygonUVid(polygon, 0, expected);
        EXPECT_EQ(GetPolygonTextureCoordinateIndex(h, 0, polygon, 0), expected);
    }
    const auto failures = FailureCount();
    EXPECT_EQ(GetPolygonTextureCoordinateIndex(h, 0, 5, 0), -1);
    EXPECT_EQ(FailureCount(), failures + 1);
    EXPECT_EQ(LastCondition(), "polygonIndex < int(uvChannel.uvStartingIndices.length())");
    ReleaseMeshAccess(h);
}

TEST_F(MeshAccess, NormalEditsNeedThePointsAndAreWrittenWhole)
{
    const MObject plane = TwoQuadPlane();
    MeshAccessPointer h = OpenMeshAccess(plane);
    SetVertexNormal(h, 0, MPoint(1.0, 0.0, 0.0));
    EXPECT_EQ(GetVertexNormal(h, 0).y, 1.0) << "before the points are read an edit does nothing";
    h->GetPointArray();
    for (int i = 0; i < GetVertexCount(h); ++i)
    {
        SetVertexNormal(h, i, MPoint(1.0, 0.0, 0.0));
    }
    ReleaseMeshAccess(h);
    MFloatVectorArray normals;
    MFnMesh(plane).getVertexNormals(true, normals);
    ASSERT_EQ(normals.length(), 6u);
    EXPECT_EQ(normals[3].x, 1.0f);
}

TEST_F(MeshAccess, RaysAndPointsFindTheirTriangleInAPolygon)
{
    const MObject plane = TwoQuadPlane();
    MeshAccessPointer h = OpenMeshAccess(plane, true);
    const int first = GetPolygonTriangleIndex(h, 0, 0);
    const int second = GetPolygonTriangleIndex(h, 0, 1);
    // The centre of each triangle of polygon 0 and a point outside it.
    auto centre = [&](int t)
    {
        MPoint sum(0.0, 0.0, 0.0);
        for (int c = 0; c < 3; ++c)
        {
            const MPoint p = GetVertex(h, GetTriangleVertexIndex(h, t, c));
            sum = sum + MVector(p.x, p.y, p.z) / 3.0;
        }
        return sum;
    };
    for (const int t : {first, second})
    {
        float w0 = -1.0f, w1 = -1.0f;
        const MPoint c = centre(t);
        EXPECT_EQ(h->FindTriangleInPolygon(c + MVector(0.0, 1.0, 0.0), MVector(0.0, -1.0, 0.0), 0, w0, w1), t);
        EXPECT_NEAR(w0, 1.0f / 3.0f, 1e-5f);
        EXPECT_NEAR(w1, 1.0f / 3.0f, 1e-5f);
        w0 = w1 = -1.0f;
        EXPECT_EQ(h->FindClosestTriangleInPolygon(c + MVector(0.0, 0.5, 0.0), 0, w0, w1), t);
        EXPECT_NEAR(w0 + w1, 2.0f / 3.0f, 1e-5f);
    }
    float w0 = -1.0f, w1 = -1.0f;
    EXPECT_EQ(h->FindTriangleInPolygon(MPoint(50.0, 1.0, 0.0), MVector(0.0, -1.0, 0.0), 0, w0, w1), second);
    EXPECT_EQ(w0, -1.0f);
    EXPECT_EQ(w1, -1.0f);
    ReleaseMeshAccess(h);
}

TEST_F(MeshAccess, NewHostMeshesJoinTheDefaultShadingGroupAndMoveByTheTransform)
{
    const MObject source = TwoQuadPlane();
    Zantiv::Geometry::PolygonMesh core;
    ASSERT_TRUE(GetCommonValue(source, core, true, true, true, false, false));
    Zantiv::Geometry::Matrix<3, 4, float> transform = Autodesk::Maya::ToXform3(MMatrix());
    transform(0, 3) = 1.0f;
    transform(1, 3) = 2.0f;
    transform(2, 3) = 3.0f;
    MObject created;
    ASSERT_TRUE(GetHostValue(core, created, &transform));
    ASSERT_TRUE(created.hasFn(MFn::kMesh));
    MFnMesh mesh(created);
    EXPECT_EQ(mesh.numPolygons(), 2);
    EXPECT_EQ(mesh.numUVs(), 6);
    MPoint before, after;
    MFnMesh(source).getPoint(4, before);
    mesh.getPoint(4, after);
    EXPECT_EQ(after.x - before.x, 1.0);
    EXPECT_EQ(after.y - before.y, 2.0);
    EXPECT_EQ(after.z - before.z, 3.0);
    const std::string shape = MFnDagNode(created).fullPathName().asChar();
    const std::string shortName = MFnDagNode(created).name().asChar();
    EXPECT_EQ(MelInt("sets -isMember initialShadingGroup " + shortName), 1);

    TagWithSceneMesh(created, shape);
    MeshAccessPointer h = OpenMeshAccess(created, true);
    EXPECT_EQ(GetMaterialID(h, 3), 0);
    const auto failures = FailureCount();
    EXPECT_EQ(GetMaterialID(h, 4), 0);
    EXPECT_EQ(FailureCount(), failures + 1);
    ReleaseMeshAccess(h);

    Mel("sets -rm initialShadingGroup " + shape);
    h = OpenMeshAccess(created, true);
    EXPECT_EQ(GetMaterialID(h, 0), 65535);
    ReleaseMeshAccess(h);

    MObject replaced = created;
    ASSERT_TRUE(GetHostValue(core, replaced));
    EXPECT_EQ(replaced, created);
    MFnMesh(created).getPoint(4, after);
    EXPECT_EQ(after.x, before.x);
}

TEST_F(MeshAccess, FacesAreSelectedOnlyAsComponentsOfTheTaggedSceneMesh)
{
    const MObject plane = TwoQuadPlane();
    const std::string shape = MFnDagNode(plane).fullPathName().asChar();
    TagWithSceneMesh(plane, shape);
    Mel("select -r plane.f[1]");
    MeshAccessPointer h = OpenMeshAccess(plane, true);
    const std::vector<bool> expected = {false, false, true, true};
    for (int t = 0; t < 4; ++t)
    {
        EXPECT_EQ(IsFaceSelected(h, t), expected[std::size_t(t)]) << "triangle " << t;
    }
    ReleaseMeshAccess(h);
    Mel("select -r plane");
    h = OpenMeshAccess(plane, true);
    EXPECT_FALSE(IsFaceSelected(h, 2));
    ReleaseMeshAccess(h);

    const MObject untagged = MixedMesh();
    MObject found;
    EXPECT_FALSE(MayaGetActualMesh(untagged, found));
    EXPECT_EQ(LastCondition().rfind("fnMesh.getStringBlindData( 0, MFn::kMeshVertComponent, 88880", 0), 0u);
}

TEST_F(MeshAccess, NormalTransferWeighsTheNearestSourceNormalsByInverseDistance)
{
    const MObject target = TwoQuadPlane();
    Mel("polyPlane -n source -w 2 -h 1 -sx 2 -sy 1 -ch 0");
    const MObject source = MeshShape("source");
    MeshAccessPointer sourceAccess = OpenMeshAccess(source, true);
    sourceAccess->GetPointArray();
    for (int i = 0; i < 6; ++i)
    {
        SetVertexNormal(sourceAccess, i, MPoint(i == 0 ? 1.0 : 0.0, i == 0 ? 0.0 : 1.0, 0.0));
    }
    std::vector<MeshAccessPointer> sources = {sourceAccess};
    MeshAccessPointer targetAccess = OpenMeshAccess(target);
    ComputeVertexNormals(targetAccess, sources, 100);
    // Vertex 0 coincides with its source vertex: that normal weighs 1e5 against the others' 1/distance.
    const MPoint n0 = GetVertexNormal(targetAccess, 0);
    EXPECT_GT(n0.x, 0.999);
    EXPECT_NEAR(n0.x * n0.x + n0.y * n0.y + n0.z * n0.z, 1.0, 1e-9);
    const MPoint n5 = GetVertexNormal(targetAccess, 5);
    EXPECT_GT(n5.y, n5.x);
    ReleaseMeshAccess(targetAccess);
    ReleaseMeshAccess(sourceAccess);
}

TEST(MeshConversions, BoxesGrowByTheMarginOnEverySide)
{
    using Vector3 = Zantiv::Geometry::Matrix<3, 1, float>;
    const MBoundingBox box = Autodesk::Maya::ToMBoundingBox(
        Zantiv::Geometry::Box<3, float>(Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f)));
    EXPECT_NEAR(box.min().x, -1e-5, 1e-12);
    EXPECT_NEAR(box.max().z, 1.0 + 1e-5, 1e-12);
    const auto back = Autodesk::Maya::ToBox3(box);
    EXPECT_FLOAT_EQ(back.max()[1], 1.00001f);
}

} // namespace MeshAccessTests
