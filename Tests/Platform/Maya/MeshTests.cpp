// The mesh function set on a mesh made with MFnMesh::create: triangulation with the quad split, normals, UV sets,
// colour sets, blind data, ray intersection and the mesh in a scene file.
#include <maya/MColorArray.h>
#include <maya/MDagPath.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>

#include "MayaTestSupport.h"

using namespace MayaTest;

namespace
{
class MayaMesh : public SceneTest
{
protected:
    /// One unit quad in the XZ plane (normal +Y) and one triangle beside it.
    MObject makeMesh()
    {
        MFloatPointArray points;
        points.append(MFloatPoint(0, 0, 0));
        points.append(MFloatPoint(1, 0, 0));
        points.append(MFloatPoint(1, 0, -1));
        points.append(MFloatPoint(0, 0, -1));
        points.append(MFloatPoint(2, 0, 0));
        MIntArray counts;
        counts.append(4);
        counts.append(3);
        MIntArray connects;
        for (int i : {0, 1, 2, 3, 1, 4, 2})
            connects.append(i);
        MFnMesh fn;
        MStatus status;
        MObject transform = fn.create(5, 2, points, counts, connects, MObject::kNullObj, &status);
        EXPECT_TRUE(status) << status.errorString().asChar();
        return transform;
    }
};
} // namespace

TEST_F(MayaMesh, TopologyTriangulationAndNormals)
{
    MObject transform = makeMesh();
    MDagPath path;
    MDagPath::getAPathTo(transform, path);
    path.extendToShape();
    MFnMesh mesh(path);
    EXPECT_EQ(mesh.numVertices(), 5);
    EXPECT_EQ(mesh.numPolygons(), 2);
    EXPECT_EQ(mesh.numFaceVertices(), 7);
    MIntArray triangleCounts, triangleVertices;
    ASSERT_TRUE(mesh.getTriangles(triangleCounts, triangleVertices));
    ASSERT_EQ(triangleCounts.length(), 2u);
    EXPECT_EQ(triangleCounts[0], 2);
    EXPECT_EQ(triangleCounts[1], 1);
    // The quad splits along its first and third corners: (0,1,3) and (3,1,2).
    std::vector<int> first{triangleVertices[0], triangleVertices[1], triangleVertices[2]};
    std::vector<int> second{triangleVertices[3], triangleVertices[4], triangleVertices[5]};
    EXPECT_EQ(first, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(second, (std::vector<int>{3, 1, 2}));
    MVector normal;
    ASSERT_TRUE(mesh.getPolygonNormal(0, normal));
    EXPECT_NEAR(normal.y, 1.0, 1e-6);
    ASSERT_TRUE(mesh.getVertexNormal(4, true, normal));
    EXPECT_NEAR(normal.y, 1.0, 1e-6);
}

TEST_F(MayaMesh, UvAndColourSetsAndBlindData)
{
    MObject transform = makeMesh();
    MDagPath path;
    MDagPath::getAPathTo(transform, path);
    path.extendToShape();
    MFnMesh mesh(path);

    MString uvSet = mesh.createUVSetWithName("second");
    MFloatArray us, vs;
    for (float u : {0.0f, 1.0f, 1.0f, 0.0f, 2.0f})
        us.append(u);
    for (float v : {0.0f, 0.0f, 1.0f, 1.0f, 0.0f})
        vs.append(v);
    ASSERT_TRUE(mesh.setUVs(us, vs, &uvSet));
    MIntArray uvCounts, uvIds;
    uvCounts.append(4);
    uvCounts.append(3);
    for (int i : {0, 1, 2, 3, 1, 4, 2})
        uvIds.append(i);
    ASSERT_TRUE(mesh.assignUVs(uvCounts, uvIds, &uvSet));
    float u = 0, v = 0;
    ASSERT_TRUE(mesh.getPolygonUV(1, 1, u, v, &uvSet));
    EXPECT_FLOAT_EQ(u, 2.0f);
    MStringArray uvSets;
    mesh.getUVSetNames(uvSets);
    EXPECT_GE(uvSets.length(), 1u);

    MString colorSet = mesh.createColorSetWithName("paint");
    ASSERT_TRUE(mesh.setCurrentColorSetName(colorSet));
    ASSERT_TRUE(mesh.setVertexColor(MColor(1.0f, 0.5f, 0.0f), 4));
    MColorArray colors;
    ASSERT_TRUE(mesh.getVertexColors(colors, &colorSet));
    ASSERT_EQ(colors.length(), 5u);
    EXPECT_FLOAT_EQ(colors[4].g, 0.5f);

    MStringArray longNames, shortNames, formats;
    longNames.append("dagName");
    shortNames.append("dn");
    formats.append("string");
    ASSERT_TRUE(mesh.createBlindDataType(88880, longNames, shortNames, formats));
    ASSERT_TRUE(mesh.setStringBlindData(1, MFn::kMeshPolygonComponent, 88880, "dagName", "strip"));
    MString text;
    ASSERT_TRUE(mesh.getStringBlindData(1, MFn::kMeshPolygonComponent, 88880, "dagName", text));
    EXPECT_EQ(std::string(text.asChar()), "strip");
    EXPECT_TRUE(mesh.hasBlindDataComponentId(1, MFn::kMeshPolygonComponent, 88880));
    EXPECT_FALSE(mesh.hasBlindDataComponentId(0, MFn::kMeshPolygonComponent, 88880));
}

TEST_F(MayaMesh, RayIntersection)
{
    MObject transform = makeMesh();
    MDagPath path;
    MDagPath::getAPathTo(transform, path);
    path.extendToShape();
    MFnMesh mesh(path);
    MFloatPoint hit;
    float param = 0.0f, b1 = 0.0f, b2 = 0.0f;
    int face = -1, triangle = -1;
    bool found =
        mesh.closestIntersection(MFloatPoint(1.5f, 5.0f, -0.25f), MFloatVector(0, -1, 0), nullptr, nullptr, false,
                                 MSpace::kWorld, 100.0f, false, nullptr, hit, &param, &face, &triangle, &b1, &b2);
    ASSERT_TRUE(found);
    EXPECT_EQ(face, 1);
    EXPECT_EQ(triangle, 0);
    EXPECT_NEAR(param, 5.0f, 1e-5);
    EXPECT_NEAR(hit.x, 1.5f, 1e-5);
    EXPECT_FALSE(mesh.closestIntersection(MFloatPoint(5.0f, 5.0f, 5.0f), MFloatVector(0, -1, 0), nullptr, nullptr,
                                          false, MSpace::kWorld, 100.0f, false, nullptr, hit, &param, &face, &triangle,
                                          &b1, &b2));
}

TEST_F(MayaMesh, MeshSurvivesSceneFiles)
{
    MObject transform = makeMesh();
    MDagPath path;
    MDagPath::getAPathTo(transform, path);
    path.extendToShape();
    std::string shape = path.partialPathName().asChar();
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        std::string file = OutputPath(std::string("mesh.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(MString(file.c_str()), type));
        ASSERT_TRUE(MFileIO::open(MString(file.c_str()), nullptr, true)) << type;
        MSelectionList list;
        ASSERT_TRUE(list.add(MString(shape.c_str())));
        MDagPath again;
        list.getDagPath(0, again);
        MFnMesh mesh(again);
        EXPECT_EQ(mesh.numVertices(), 5) << type;
        EXPECT_EQ(mesh.numPolygons(), 2) << type;
        MPoint p;
        mesh.getPoint(4, p);
        EXPECT_DOUBLE_EQ(p.x, 2.0) << type;
    }
}
