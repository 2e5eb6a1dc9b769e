// The per-vertex UV accessor: coordinates found at the vertices, the mesh's current UV set left as it was, corners
// beyond a triangle refused, unused vertices, meshes without UV sets and the text report.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureAccess.h"

#include <maya/MDagPath.h>
#include <maya/MFloatArray.h>
#include <maya/MFnMesh.h>
#include <maya/MSelectionList.h>

#include <string>

namespace TextureAccessTests
{
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::TextureAccess;
using Zantiv::Testing::Mel;

class TextureAccessTest : public Zantiv::Testing::PluginTest
{
protected:
    /// A 2 x 1 plane with a second UV set "mirrored" (u replaced by 1 - u); "map1" stays current.
    MObject PlaneWithTwoSets()
    {
        Mel("polyPlane -n plane -w 2 -h 1 -sx 2 -sy 1 -ch 0");
        MSelectionList list;
        list.add("plane");
        MDagPath path;
        list.getDagPath(0, path);
        path.extendToShape();
        MObject mesh = path.node();
        MFnMesh fn(mesh);
        MFloatArray u, v;
        fn.getUVs(u, v);
        for (unsigned int i = 0; i < u.length(); ++i)
        {
            u[i] = 1.0f - u[i];
        }
        MIntArray counts, ids;
        fn.getAssignedUVs(counts, ids);
        const MString second = fn.createUVSetWithName("mirrored");
        EXPECT_TRUE(fn.setUVs(u, v, &second));
        EXPECT_TRUE(fn.assignUVs(counts, ids, &second));
        return mesh;
    }
};

TEST_F(TextureAccessTest, EachVertexGetsTheUVFoundAtItsPositionInTheAskedSet)
{
    MObject mesh = PlaneWithTwoSets();
    MFnMesh fn(mesh);
    TextureAccess access(&mesh);
    ASSERT_EQ(access.GetChannelNames().length(), 2u);
    for (const int channel : {0, 1})
    {
        const MPoint* coordinates = Zantiv::Plugins::GetTextureAccessCoordinates(&access, channel);
        ASSERT_NE(coordinates, nullptr);
        EXPECT_STREQ(fn.currentUVSetName().asChar(), "map1") << "the current set is restored";
        const MString setName = access.GetChannelNames()[unsigned(channel)];
        for (int p = 0; p < fn.numPolygons(); ++p)
        {
            MIntArray vertices;
            fn.getPolygonVertices(p, vertices);
            for (unsigned int k = 0; k < vertices.length(); ++k)
            {
                float u = 0.0f, v = 0.0f;
                fn.getPolygonUV(p, int(k), u, v, &setName);
                EXPECT_NEAR(coordinates[vertices[k]].x, u, 1e-5) << "channel " << channel;
                EXPECT_NEAR(coordinates[vertices[k]].y, v, 1e-5);
            }
        }
    }
    // Between the vertices the host mixes the corner UVs: the centre of a quad gets their mean.
    MIntArray quad;
    fn.getPolygonVertices(0, quad);
    MPoint centre(0.0, 0.0, 0.0);
    float meanU = 0.0f, meanV = 0.0f;
    for (unsigned int k = 0; k < 4; ++k)
    {
        MPoint p;
        fn.getPoint(quad[k], p);
        centre = centre + MVector(p.x, p.y, p.z) * 0.25;
        float u = 0.0f, v = 0.0f;
        fn.getPolygonUV(0, int(k), u, v);
        meanU += 0.25f * u;
        meanV += 0.25f * v;
    }
    float2 uv = {-1.0f, -1.0f};
    ASSERT_TRUE(fn.getUVAtPoint(centre + MVector(0.0, 1.0, 0.0), uv));
    EXPECT_NEAR(uv[0], meanU, 1e-5f);
    EXPECT_NEAR(uv[1], meanV, 1e-5f);

    const MIntArray* faces = Zantiv::Plugins::GetTextureAccessFaces(&access, 0);
    ASSERT_NE(faces, nullptr);
    ASSERT_EQ(access.GetTriangleCount(), 4);
    const MPoint corner = access.GetTextureVertex(3, 2, 1);
    EXPECT_EQ(corner, Zantiv::Plugins::GetTextureAccessCoordinates(&access, 1)[faces[3][2]]);
    EXPECT_EQ(access.GetTextureVertex(0, 3, 0), MPoint(0.0, 0.0, 0.0, 1.0)) << "a triangle has three corners";
    EXPECT_EQ(access.GetTextureVertex(4, 0, 0), MPoint(0.0, 0.0, 0.0, 1.0));
    EXPECT_EQ(Zantiv::Plugins::GetTextureAccessCoordinates(&access, 2), nullptr);
}

TEST_F(TextureAccessTest, MeshesWithoutUVSetsAndUnusedVertices)
{
    MFloatPointArray points;
    for (int i = 0; i < 5; ++i)
    {
        points.append(MFloatPoint(float(i % 2), 0.0f, float(i / 2)));
    }
    // Vertex 1 is used by no triangle; vertex 4 is the highest used.
    const int counts[] = {3};
    const int corners[] = {0, 2, 4};
    MFnMesh fn;
    MDagPath path;
    MDagPath::getAPathTo(fn.create(5, 1, points, MIntArray(counts, 1), MIntArray(corners, 3)), path);
    path.extendToShape();
    MObject mesh = path.node();
    MFnMesh shape(mesh);
    MFloatArray u, v;
    for (int i = 0; i < 5; ++i)
    {
        u.append(0.1f * float(i + 1));
        v.append(0.5f);
    }
    ASSERT_TRUE(shape.setUVs(u, v));
    const int uvCounts[] = {3};
    const int uvIds[] = {0, 2, 4};
    ASSERT_TRUE(shape.assignUVs(MIntArray(uvCounts, 1), MIntArray(uvIds, 3)));
    {
        TextureAccess access(&mesh);
        const MPoint* coordinates = access.GetTextureCoordinates(0);
        ASSERT_NE(coordinates, nullptr);
        EXPECT_EQ(coordinates[1], MPoint(0.0, 0.0, 0.0, 1.0));
        EXPECT_NEAR(coordinates[4].x, 0.5, 1e-5);
    }
    ASSERT_TRUE(shape.deleteUVSet("map1"));
    TextureAccess withoutSets(&mesh);
    EXPECT_EQ(withoutSets.GetTextureCoordinates(0), nullptr);
    EXPECT_FALSE(withoutSets.SetChannel(0));
}

TEST_F(TextureAccessTest, TheReportListsEverySetAndLeavesTheCurrentSet)
{
    MObject mesh = PlaneWithTwoSets();
    TextureAccess access(&mesh);
    std::string report = "untouched";
    ASSERT_TRUE(access.dump(report));
    EXPECT_NE(report.find("Main texture count = 6\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Main texture name = map1\n"), std::string::npos);
    EXPECT_NE(report.find("Texture channels = 2\n"), std::string::npos);
    EXPECT_NE(report.find("Texture channel 1 = [mirrored] count = 6\n"), std::string::npos);
    EXPECT_NE(report.find("Texture channel [5]1 UV = "), std::string::npos);
    EXPECT_STREQ(MFnMesh(mesh).currentUVSetName().asChar(), "map1");
}

} // namespace TextureAccessTests
