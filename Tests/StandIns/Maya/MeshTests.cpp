// The mesh function set on a mesh made with MFnMesh::create: triangulation with the quad split, normals, UV sets,
// colour sets, blind data, ray intersection and the mesh in a scene file.
#include <maya/MColorArray.h>
#include <maya/MDagPath.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MIntArray.h>
#include <maya/MSelectionList.h>

#include <vector>

#include "MayaTestSupport.h"

namespace MeshTests
{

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

TEST_F(MayaMesh, ComponentElementsAreKeptOnceInTheOrderAdded)
{
    MFnSingleIndexedComponent fn;
    MObject component = fn.create(MFn::kMeshVertComponent);
    const auto elements = [&fn]
    {
        MIntArray out;
        fn.getElements(out);
        return std::vector<int>(out.begin(), out.end());
    };
    const auto array = [](std::initializer_list<int> values)
    {
        MIntArray out;
        for (int v : values)
            out.append(v);
        return out;
    };
    ASSERT_TRUE(fn.addElement(3));
    ASSERT_TRUE(fn.addElements(array({5, 3, 1, 5})));
    EXPECT_EQ(elements(), (std::vector<int>{3, 5, 1}));
    EXPECT_FALSE(fn.addElements(array({2, -1, 4}))) << "a negative element is refused";
    EXPECT_EQ(elements(), (std::vector<int>{3, 5, 1, 2})) << "what came before it stays";

    // Merging components of one path adds the elements it lacks, in order.
    MObject transform = makeMesh();
    MDagPath path;
    ASSERT_TRUE(MDagPath::getAPathTo(transform, path));
    MFnSingleIndexedComponent other;
    MObject more = other.create(MFn::kMeshVertComponent);
    other.addElements(array({1, 0, 2}));
    MSelectionList list;
    ASSERT_TRUE(list.add(path, component));
    ASSERT_TRUE(list.merge(path, more));
    MDagPath merged;
    MObject mergedComponent;
    ASSERT_TRUE(list.getDagPath(0, merged, mergedComponent));
    MIntArray mergedElements;
    MFnSingleIndexedComponent(mergedComponent).getElements(mergedElements);
    EXPECT_EQ(std::vector<int>(mergedElements.begin(), mergedElements.end()), (std::vector<int>{3, 5, 1, 2, 0}));
}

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

TEST_F(MayaMesh, GenerateSmoothMesh)
{
    // A cube from -1 to 1: one Catmull-Clark level gives the well-known points.
    MFloatPointArray points;
    for (int i = 0; i < 8; ++i)
        points.append(MFloatPoint(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f));
    MIntArray counts, connects;
    for (int face : {0, 2, 3, 1, 4, 5, 7, 6, 0, 1, 5, 4, 2, 6, 7, 3, 0, 4, 6, 2, 1, 3, 7, 5})
        connects.append(face);
    for (int i = 0; i < 6; ++i)
        counts.append(4);
    MFnMeshData dataFn;
    MObject cubeData = dataFn.create();
    MFnMesh cube;
    MStatus status;
    cube.create(8, 6, points, counts, connects, cubeData, &status);
    ASSERT_TRUE(status) << status.errorString().asChar();

    MObject smoothData = dataFn.create();
    MObject result = cube.generateSmoothMesh(smoothData, nullptr, &status);
    ASSERT_TRUE(status) << status.errorString().asChar();
    EXPECT_EQ(result, smoothData) << "mesh data given as the owner is returned";
    MFnMesh smooth(result);
    EXPECT_EQ(smooth.numVertices(), 8 + 12 + 6);
    EXPECT_EQ(smooth.numPolygons(), 24);
    EXPECT_EQ(smooth.numEdges(), 48);
    EXPECT_EQ(cube.numPolygons(), 6) << "the source is unchanged and stays attached";
    MPoint p;
    smooth.getPoint(7, p); // the corner (1, 1, 1)
    EXPECT_NEAR(p.x, 5.0 / 9.0, 1e-6);
    EXPECT_NEAR(p.y, 5.0 / 9.0, 1e-6);
    EXPECT_NEAR(p.z, 5.0 / 9.0, 1e-6);
    // Every new polygon is a quad made of an old vertex, two edge points and a polygon centre, which lie at
    // (3/4, 3/4, 0)-like and (1, 0, 0)-like places.
    MIntArray corners;
    smooth.getPolygonVertices(0, corners);
    ASSERT_EQ(corners.length(), 4u);
    smooth.getPoint(corners[2], p);
    EXPECT_NEAR(p.distanceTo(MPoint(0, 0, -1)), 0.0, 1e-6) << "the centre of the first face";
    smooth.getPoint(corners[1], p);
    EXPECT_NEAR(std::abs(p.x) + std::abs(p.y) + std::abs(p.z), 1.5, 1e-6) << "an edge point";

    // Two levels through the options; without an owner the mesh gets a transform of its own.
    MMeshSmoothOptions options;
    options.setDivisions(2);
    MObject transform = cube.generateSmoothMesh(MObject::kNullObj, &options, &status);
    ASSERT_TRUE(status) << status.errorString().asChar();
    EXPECT_TRUE(transform.hasFn(MFn::kTransform));
    MDagPath path;
    MDagPath::getAPathTo(transform, path);
    ASSERT_TRUE(path.extendToShape());
    MFnMesh twice(path);
    EXPECT_EQ(twice.numPolygons(), 96);
    EXPECT_EQ(twice.numVertices(), 26 + 48 + 24);

    // An open mesh: boundary corners follow the boundary, UVs are subdivided with the polygons.
    MObject openTransform = makeMesh();
    MDagPath openPath;
    MDagPath::getAPathTo(openTransform, openPath);
    openPath.extendToShape();
    MFnMesh openMesh(openPath);
    MFloatArray us, vs;
    for (float u : {0.0f, 1.0f, 1.0f, 0.0f, 2.0f})
        us.append(u);
    for (float v : {0.0f, 0.0f, 1.0f, 1.0f, 0.0f})
        vs.append(v);
    ASSERT_TRUE(openMesh.setUVs(us, vs));
    MIntArray uvCounts, uvIds;
    uvCounts.append(4);
    uvCounts.append(3);
    for (int i : {0, 1, 2, 3, 1, 4, 2})
        uvIds.append(i);
    ASSERT_TRUE(openMesh.assignUVs(uvCounts, uvIds));
    MObject openSmooth = openMesh.generateSmoothMesh(dataFn.create(), nullptr, &status);
    ASSERT_TRUE(status) << status.errorString().asChar();
    MFnMesh openResult(openSmooth);
    EXPECT_EQ(openResult.numPolygons(), 7);
    EXPECT_EQ(openResult.numVertices(), 5 + 6 + 2);
    openResult.getPoint(0, p);
    EXPECT_NEAR(p.distanceTo(MPoint(0.125, 0, -0.125)), 0.0, 1e-6);
    EXPECT_EQ(openResult.numUVs(), 5 + 6 + 2) << "the shared edge keeps one UV midpoint";
    float u = 0.0f, v = 0.0f;
    ASSERT_TRUE(openResult.getPolygonUV(0, 2, u, v));
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    ASSERT_TRUE(openResult.getPolygonUV(0, 1, u, v));
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.0f);

    // Errors: negative divisions, nothing attached.
    options.setDivisions(-1);
    EXPECT_EQ(cube.generateSmoothMesh(dataFn.create(), &options, &status), MObject());
    EXPECT_EQ(status.statusCode(), MS::kInvalidParameter);
    MFnMesh nothing;
    nothing.generateSmoothMesh(MObject::kNullObj, nullptr, &status);
    EXPECT_FALSE(status);
}

} // namespace MeshTests
