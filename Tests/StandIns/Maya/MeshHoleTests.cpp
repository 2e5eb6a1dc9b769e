// Polygons with holes: made by polyCreateFacet and MFnMesh::addHoles, iterated by MItMeshPolygon, triangulated with
// the holes left open, and kept through ASCII (Maya's "h" loops of polyFaces) and binary scene files.
#include <array>

#include <maya/MFileIO.h>
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MPointArray.h>

#include "MayaTestSupport.h"

namespace MeshHoleTests
{

using namespace MayaTest;

class MeshHoles : public SceneTest
{
};

/// A square of side 4 in the xy plane (counter-clockwise seen from +z) as a new mesh under a transform.
MObject SquareMesh(MFnMesh& mesh)
{
    MFloatPointArray points;
    for (auto xy : {std::pair<float, float>{0, 0}, {4, 0}, {4, 4}, {0, 4}})
        points.append(MFloatPoint(xy.first, xy.second, 0));
    MIntArray counts, connects;
    counts.append(4);
    for (int v : {0, 1, 2, 3})
        connects.append(v);
    MStatus status;
    MObject transform = mesh.create(4, 1, points, counts, connects, MObject::kNullObj, &status);
    EXPECT_TRUE(status);
    return transform;
}

MPointArray Square(double x0, double y0, double x1, double y1, bool clockwise)
{
    MPointArray p;
    if (clockwise)
        for (auto xy : {std::pair<double, double>{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}})
            p.append(MPoint(xy.first, xy.second, 0));
    else
        for (auto xy : {std::pair<double, double>{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
            p.append(MPoint(xy.first, xy.second, 0));
    return p;
}

/// Whether a point of the plane is inside an axis-aligned rectangle (strictly).
bool Inside(const MPoint& p, double x0, double y0, double x1, double y1)
{
    return p.x > x0 + 1e-9 && p.x < x1 - 1e-9 && p.y > y0 + 1e-9 && p.y < y1 - 1e-9;
}

/// The polygon's triangles cover its area less the holes, none inside a hole, and all face +z.
void ExpectTrianglesAvoid(const MObject& shape, double area, const std::vector<std::array<double, 4>>& holes)
{
    MItMeshPolygon it(shape);
    ASSERT_FALSE(it.isDone());
    double measured = 0;
    ASSERT_TRUE(it.getArea(measured));
    EXPECT_NEAR(measured, area, 1e-9);
    MPointArray points;
    MIntArray vertices;
    ASSERT_TRUE(it.getTriangles(points, vertices));
    int count = 0;
    ASSERT_TRUE(it.numTriangles(count));
    EXPECT_EQ(static_cast<unsigned>(count) * 3, points.length());
    for (unsigned t = 0; t + 2 < points.length(); t += 3)
    {
        MPoint centre = (MVector(points[t]) + MVector(points[t + 1]) + MVector(points[t + 2])) / 3.0;
        for (const auto& h : holes)
            EXPECT_FALSE(Inside(centre, h[0], h[1], h[2], h[3])) << "triangle " << t / 3 << " lies in a hole";
        MVector normal = (points[t + 1] - points[t]) ^ (points[t + 2] - points[t]);
        EXPECT_GT(normal.z, 0.0) << "triangle " << t / 3 << " turns against the polygon";
    }
}

TEST_F(MeshHoles, AddedHolesAreLoopsOfThePolygonThatTriangulationLeavesOpen)
{
    struct Case
    {
        const char* name;
        std::vector<MPointArray> holes;
        double area;
        std::vector<std::array<double, 4>> rects;
    };
    const Case cases[] = {
        {"one hole turning clockwise", {Square(1, 1, 3, 3, true)}, 12, {{1, 1, 3, 3}}},
        {"one hole turning as the polygon does", {Square(1, 1, 3, 3, false)}, 12, {{1, 1, 3, 3}}},
        {"two holes side by side",
         {Square(0.5, 1, 1.5, 3, true), Square(2.5, 1, 3.5, 3, false)},
         12,
         {{0.5, 1, 1.5, 3}, {2.5, 1, 3.5, 3}}},
        {"a hole touching nothing near a corner", {Square(3, 3, 3.5, 3.5, true)}, 15.75, {{3, 3, 3.5, 3.5}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MFileIO::newFile(true));
        MFnMesh mesh;
        SquareMesh(mesh);
        MPointArray points;
        MIntArray counts;
        for (const auto& hole : c.holes)
        {
            counts.append(static_cast<int>(hole.length()));
            for (const MPoint& p : hole)
                points.append(p);
        }
        ASSERT_TRUE(mesh.addHoles(0, points, counts));
        int expectedCorners = 4 + static_cast<int>(points.length());
        EXPECT_EQ(mesh.numPolygons(), 1);
        EXPECT_EQ(mesh.polygonVertexCount(0), expectedCorners) << "the holes' vertices are the polygon's";
        EXPECT_EQ(mesh.numEdges(), expectedCorners) << "each loop closes on itself";
        MIntArray info, holeVertices;
        EXPECT_EQ(mesh.getHoles(info, holeVertices), static_cast<int>(c.holes.size()));
        ASSERT_EQ(info.length(), 3 * c.holes.size());
        EXPECT_EQ(info[0], 0);
        EXPECT_EQ(info[1], 4);
        EXPECT_EQ(info[2], 0);
        EXPECT_EQ(holeVertices[0], 4);
        MIntArray triangleCounts, triangleVertices;
        ASSERT_TRUE(mesh.getTriangles(triangleCounts, triangleVertices));
        // A polygon of n corners and h holes makes n + 2h - 2 triangles.
        EXPECT_EQ(triangleCounts[0], expectedCorners + 2 * static_cast<int>(c.holes.size()) - 2);
        ExpectTrianglesAvoid(mesh.object(), c.area, c.rects);
        MItMeshPolygon it(mesh.object());
        EXPECT_TRUE(it.isHoled());
        MVector normal;
        ASSERT_TRUE(it.getNormal(normal));
        EXPECT_NEAR((normal - MVector(0, 0, 1)).length(), 0.0, 1e-9) << "the outer loop's normal";
        EXPECT_NEAR((MVector(it.center()) - MVector(2, 2, 0)).length(), 0.0, 1e-9) << "the outer loop's centre";
    }
}

TEST_F(MeshHoles, BadHolesAreRefusedAndChangeNothing)
{
    MFnMesh mesh;
    SquareMesh(mesh);
    MIntArray four, two, mismatched;
    four.append(4);
    two.append(2);
    mismatched.append(5);
    MPointArray hole = Square(1, 1, 3, 3, true);
    MPointArray twoPoints;
    twoPoints.append(MPoint(1, 1, 0));
    twoPoints.append(MPoint(2, 2, 0));
    EXPECT_EQ(mesh.addHoles(1, hole, four).statusCode(), MS::kInvalidParameter) << "no polygon 1";
    EXPECT_EQ(mesh.addHoles(-1, hole, four).statusCode(), MS::kInvalidParameter);
    EXPECT_EQ(mesh.addHoles(0, hole, mismatched).statusCode(), MS::kInvalidParameter) << "counts and points differ";
    EXPECT_EQ(mesh.addHoles(0, twoPoints, two).statusCode(), MS::kInvalidParameter) << "a hole of two points";
    EXPECT_EQ(mesh.numVertices(), 4) << "no vertex was added";
    EXPECT_EQ(mesh.polygonVertexCount(0), 4);
    MIntArray info, vertices;
    EXPECT_EQ(mesh.getHoles(info, vertices), 0);
    // Merging: a hole through existing points reuses their vertices.
    ASSERT_TRUE(mesh.addHoles(0, Square(1, 1, 3, 3, true), four));
    ASSERT_TRUE(mesh.addHoles(0, Square(1, 1, 3, 3, false), four, true));
    EXPECT_EQ(mesh.numVertices(), 8) << "the second hole's points are merged with the first's";
    ASSERT_TRUE(mesh.addHoles(0, Square(1.5, 1.5, 2.5, 2.5, true), four, false));
    EXPECT_EQ(mesh.numVertices(), 12);
}

TEST_F(MeshHoles, PolyCreateFacetMakesHolesFromMelAndPython)
{
    // MEL: -hl starts a hole; Python passes an empty point instead.
    ASSERT_TRUE(Mel("polyCreateFacet -n facet -p 0 0 0 -p 4 0 0 -p 4 4 0 -p 0 4 0 -hl -p 1 1 0 -p 1 3 0 -p 3 3 0 "
                    "-p 3 1 0"));
    ASSERT_TRUE(Mel("polyCreateFacet -n viaPoint -p 0 0 0 -p 4 0 0 -p 4 4 0 -p 0 4 0 -p -p 1 1 0 -p 1 3 0 -p 3 3 0 "
                    "-p 3 1 0"));
    for (const char* name : {"facetShape", "viaPointShape"})
    {
        SCOPED_TRACE(name);
        MFnMesh mesh(Node(name));
        EXPECT_EQ(mesh.numPolygons(), 1);
        EXPECT_EQ(mesh.numVertices(), 8);
        MIntArray info, vertices;
        EXPECT_EQ(mesh.getHoles(info, vertices), 1);
        ExpectTrianglesAvoid(Node(name), 12, {{1, 1, 3, 3}});
    }
    EXPECT_EQ(MelStrings("listConnections -s 0 -d 1 -type shadingEngine facetShape"),
              std::vector<std::string>{"initialShadingGroup"});
    EXPECT_EQ(MelStrings("ls -sl"), std::vector<std::string>{"viaPoint"});
    // Undo takes the new object away.
    ASSERT_TRUE(Mel("undo"));
    EXPECT_TRUE(MelStrings("ls viaPoint").empty());
    for (const char* bad :
         {"polyCreateFacet -p 0 0 0 -p 1 0 0", "polyCreateFacet -p 0 0 0 -p 1 0 0 -p 1 1 0 -hl -p 0 0 1",
          "polyCreateFacet -p 0 0 0 -p 1 0 0 -p 1 1 0 -tx 1", "polyCreateFacet -p 0 0"})
        EXPECT_FALSE(Mel(bad)) << bad;
}

/// A holed square with UVs on every corner, outer loop and hole alike.
void MakeMappedHoledSquare()
{
    MFnMesh mesh;
    MObject transform = SquareMesh(mesh);
    MIntArray four;
    four.append(4);
    ASSERT_TRUE(mesh.addHoles(0, Square(1, 1, 3, 3, true), four));
    MFloatArray u, v;
    MIntArray uvCounts, uvIds;
    uvCounts.append(8);
    MFloatPointArray points;
    mesh.getPoints(points);
    for (unsigned i = 0; i < 8; ++i)
    {
        u.append(points[i].x / 4);
        v.append(points[i].y / 4);
        uvIds.append(static_cast<int>(i));
    }
    ASSERT_TRUE(mesh.setUVs(u, v));
    ASSERT_TRUE(mesh.assignUVs(uvCounts, uvIds));
    ASSERT_TRUE(Mel("rename " + std::string(MFnDependencyNode(transform).name().asChar()) + " holed"));
}

void ExpectMappedHoledSquare(const std::string& where)
{
    SCOPED_TRACE(where);
    MFnMesh mesh(Node("holedShape"));
    ASSERT_EQ(mesh.numPolygons(), 1);
    EXPECT_EQ(mesh.polygonVertexCount(0), 8);
    MIntArray info, vertices;
    ASSERT_EQ(mesh.getHoles(info, vertices), 1);
    EXPECT_EQ(info[1], 4);
    MItMeshPolygon it(Node("holedShape"));
    float2 uv;
    ASSERT_TRUE(it.getUV(6, uv));
    EXPECT_FLOAT_EQ(uv[0], 0.75f);
    EXPECT_FLOAT_EQ(uv[1], 0.75f);
    ExpectTrianglesAvoid(Node("holedShape"), 12, {{1, 1, 3, 3}});
}

TEST_F(MeshHoles, HolesAndTheirUVsSurviveSavingAndReopening)
{
    MakeMappedHoledSquare();
    ExpectMappedHoledSquare("made");
    std::string ascii = OutputPath("holed_square.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(ascii.c_str()), "mayaAscii"));
    std::string text = ReadFile(ascii);
    EXPECT_NE(text.find("\n\t\tf 4 0 1 2 3\n\t\tmu 0 4 0 1 2 3\n\t\th 4 4 5 6 7\n\t\tmu 0 4 4 5 6 7;\n"),
              std::string::npos)
        << "each loop of the face, then its UVs";
    EXPECT_EQ(text.find("-type \"mesh\""), std::string::npos);
    ASSERT_TRUE(MFileIO::open(MString(ascii.c_str()), nullptr, true));
    ExpectMappedHoledSquare("reopened from ASCII");
    std::string binary = OutputPath("holed_square.mb");
    ASSERT_TRUE(MFileIO::saveAs(MString(binary.c_str()), "mayaBinary"));
    ASSERT_TRUE(MFileIO::open(MString(binary.c_str()), nullptr, true));
    ExpectMappedHoledSquare("reopened from binary");
}

TEST_F(MeshHoles, FilesGiveHoleLoopsAndTheirUVsInEitherOrder)
{
    const std::string head = "//Maya ASCII 2019 scene\ncreateNode transform -n \"holed\";\n"
                             "createNode mesh -n \"holedShape\" -p \"holed\";\n"
                             "\tsetAttr -s 8 \".uvst[0].uvsp[0:7]\" -type \"float2\" 0 0 1 0 1 1 0 1 0.25 0.25 0.25 "
                             "0.75 0.75 0.75 0.75 0.25;\n"
                             "\tsetAttr -s 8 \".vt[0:7]\" 0 0 0 4 0 0 4 4 0 0 4 0 1 1 0 1 3 0 3 3 0 3 1 0;\n"
                             "\tsetAttr -s 8 \".ed[0:7]\" 0 1 0 1 2 0 2 3 0 3 0 0 4 5 0 5 6 0 6 7 0 7 4 0;\n";
    struct Case
    {
        const char* faces;
        const char* error;
    };
    const Case cases[] = {
        {"f 4 0 1 2 3 mu 0 4 0 1 2 3 h 4 4 5 6 7 mu 0 4 4 5 6 7", nullptr},
        {"f 4 0 1 2 3 h 4 4 5 6 7 mu 0 4 0 1 2 3 mu 0 4 4 5 6 7", nullptr},
        {"f 4 0 1 2 3 h 2 4 5", "malformed"},
        {"f 4 0 1 2 3 h 3 4 5 6", "do not close"},
        {"f 4 0 1 2 3 mu 0 4 0 1 2 3 mu 0 4 4 5 6 7", "malformed"},
    };
    std::string path = OutputPath("holes_in_file.ma");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.faces);
        WriteFile(path, head + "\tsetAttr -s 1 \".fc[0]\" -type \"polyFaces\" " + c.faces + ";\n");
        messages.clear();
        ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
        if (c.error)
        {
            EXPECT_TRUE(hasError(c.error));
            continue;
        }
        EXPECT_EQ(errorCount(), 0);
        ExpectMappedHoledSquare("read");
    }
}

} // namespace MeshHoleTests
