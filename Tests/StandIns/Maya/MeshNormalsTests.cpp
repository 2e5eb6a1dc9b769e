// Vertex normals kept with the mesh: right after every kind of change once they were read, the same one vertex at a
// time as all at once, for copies of mesh data, and for readers on several threads at the same time.
#include <maya/MDGContext.h>
#include <maya/MDagPath.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFloatVectorArray.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MSelectionList.h>
#include <maya/MTime.h>
#include <maya/MVectorArray.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "MayaTestSupport.h"

namespace MeshNormalsTests
{

using namespace MayaTest;

namespace
{
using Normals = std::vector<MVector>;

MDagPath ShapePath(const std::string& name)
{
    MSelectionList list;
    list.add(MString(name.c_str()));
    MDagPath path;
    list.getDagPath(0, path);
    path.extendToShape();
    return path;
}

Normals BulkNormals(const MFnMesh& mesh, bool angleWeighted)
{
    MFloatVectorArray normals;
    EXPECT_TRUE(angleWeighted ? mesh.getVertexNormals(true, normals) : mesh.getNormals(normals));
    Normals result;
    for (const MFloatVector& n : normals)
        result.emplace_back(n.x, n.y, n.z);
    return result;
}

Normals PerVertexNormals(const MFnMesh& mesh, bool angleWeighted)
{
    Normals result;
    for (int v = 0; v < mesh.numVertices(); ++v)
    {
        MVector n;
        EXPECT_TRUE(mesh.getVertexNormal(v, angleWeighted, n));
        result.push_back(n);
    }
    return result;
}

/// The largest distance between corresponding normals; infinite when the counts differ.
double Difference(const Normals& a, const Normals& b)
{
    if (a.size() != b.size())
        return std::numeric_limits<double>::infinity();
    double largest = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, (a[i] - b[i]).length());
    return largest;
}

/// Both weightings, as the bulk queries give them.
struct BothNormals
{
    Normals angle, area;
};

BothNormals Read(const MDagPath& shape)
{
    MFnMesh mesh(shape);
    return {BulkNormals(mesh, true), BulkNormals(mesh, false)};
}

MStatus SetPoint(const MDagPath& shape)
{
    return MFnMesh(shape).setPoint(4, MPoint(0.2, 1.0, 0.1));
}

MStatus RaiseAllPoints(const MDagPath& shape)
{
    MFnMesh mesh(shape);
    MPointArray points;
    mesh.getPoints(points);
    for (unsigned i = 0; i < points.length(); ++i)
        points[i].y += 0.3 * std::sin(3.0 * points[i].x + 2.0 * points[i].z);
    return mesh.setPoints(points);
}

MStatus MakeTwoTriangles(const MDagPath& shape)
{
    MFloatPointArray points;
    for (const MFloatPoint& p :
         {MFloatPoint(0, 0, 0), MFloatPoint(1, 0, 0), MFloatPoint(0, 1, 0), MFloatPoint(1, 1, 1)})
        points.append(p);
    MIntArray counts(2, 3), connects;
    for (int v : {0, 1, 2, 2, 1, 3})
        connects.append(v);
    return MFnMesh(shape).createInPlace(4, 2, points, counts, connects);
}

MStatus CopySphere(const MDagPath& shape)
{
    MDagPath sphere = ShapePath("ball");
    return MFnMesh(shape).copyInPlace(sphere.node());
}

MStatus AddHole(const MDagPath& shape)
{
    MPointArray hole;
    for (const MPoint& p : {MPoint(-0.8, 0, 0.8), MPoint(-0.5, 0, 0.2), MPoint(-0.2, 0, 0.8)})
        hole.append(p);
    return MFnMesh(shape).addHoles(0, hole, MIntArray(1, 3), false);
}

MStatus SetUserNormal(const MDagPath& shape)
{
    MVector normal(1, 0, 0);
    return MFnMesh(shape).setVertexNormal(normal, 4);
}

MStatus UnlockUserNormal(const MDagPath& shape)
{
    MIntArray vertices(1, 4);
    return MFnMesh(shape).unlockVertexNormals(vertices);
}

MStatus Nothing(const MDagPath&)
{
    return MS::kSuccess;
}

/// A change of a mesh, made the same way on a mesh whose normals were read and on one whose were not. `$` in the
/// MEL stands for the mesh's transform.
struct Change
{
    const char* what;
    /// Whether the plane has construction history.
    bool history;
    /// MEL run before the normals are read, and the change after.
    std::string setupMel, changeMel;
    std::function<MStatus(const MDagPath&)> setup, change;
};

MStatus RunMel(const std::string& text, const std::string& mesh)
{
    std::string resolved;
    for (char c : text)
        resolved += c == '$' ? mesh : std::string(1, c);
    return resolved.empty() ? MStatus(MS::kSuccess) : Mel(resolved);
}

const std::vector<Change>& Changes()
{
    static const std::vector<Change> changes{
        {"setPoint", false, "", "", Nothing, SetPoint},
        {"setPoints", false, "", "", Nothing, RaiseAllPoints},
        {"a vertex moved", false, "", "move -r 0 1 0 $.vtx[4]", Nothing, Nothing},
        {"a vertex moved on a mesh with history (a polyTweak node)", true, "", "move -r 0 1 0 $.vtx[4]", Nothing,
         Nothing},
        {"a tweak (pnts) set", false, "", "setAttr $Shape.pnts[4].pnty 1", Nothing, Nothing},
        {"a vertex move undone", false, "move -r 0 1 0 $.vtx[4]", "undo", Nothing, Nothing},
        {"the history re-evaluated with more polygons", true, "", "polyPlane -e -sx 3 $", Nothing, Nothing},
        {"a rotation frozen into the history (a transformGeometry node)", true, "",
         "rotate 90 0 0 $; makeIdentity -apply true $", Nothing, Nothing},
        {"a rotation frozen into the points", false, "", "rotate 90 0 0 $; makeIdentity -apply true $", Nothing,
         Nothing},
        {"createInPlace", false, "", "", Nothing, MakeTwoTriangles},
        {"copyInPlace", false, "", "", Nothing, CopySphere},
        {"a hole added", false, "", "", SetPoint, AddHole},
        {"a user normal set", false, "", "", Nothing, SetUserNormal},
        {"a user normal unlocked", false, "", "", SetUserNormal, UnlockUserNormal},
    };
    return changes;
}

class MayaMeshNormals : public SceneTest
{
};
} // namespace

TEST_F(MayaMeshNormals, NormalsReadBeforeAChangeGiveWayToTheChangedGeometrys)
{
    for (const Change& change : Changes())
    {
        SCOPED_TRACE(change.what);
        ASSERT_TRUE(MFileIO::newFile(true));
        ASSERT_TRUE(Mel("polySphere -n ball -sx 6 -sy 4"));
        // "read" has its normals read before and between the steps, "fresh" only after them.
        std::string history = change.history ? " -ch 1" : " -ch 0";
        ASSERT_TRUE(Mel("polyPlane -n read -w 2 -h 2 -sx 2 -sy 2" + history));
        ASSERT_TRUE(Mel("polyPlane -n fresh -w 2 -h 2 -sx 2 -sy 2" + history));
        MDagPath read = ShapePath("read"), fresh = ShapePath("fresh");
        Read(read);
        for (const auto& [name, path] : {std::pair<const char*, MDagPath&>{"read", read}, {"fresh", fresh}})
        {
            ASSERT_TRUE(RunMel(change.setupMel, name));
            ASSERT_TRUE(change.setup(path));
        }
        const BothNormals before = Read(read);
        for (const auto& [name, path] : {std::pair<const char*, MDagPath&>{"read", read}, {"fresh", fresh}})
        {
            ASSERT_TRUE(RunMel(change.changeMel, name));
            ASSERT_TRUE(change.change(path));
        }
        read = ShapePath("read");
        fresh = ShapePath("fresh");
        const BothNormals after = Read(read), expected = Read(fresh);
        EXPECT_GT(Difference(after.angle, before.angle), 1e-3) << "the change leaves the normals as they were";
        EXPECT_LT(Difference(after.angle, expected.angle), 1e-6);
        EXPECT_LT(Difference(after.area, expected.area), 1e-6);
        MFnMesh mesh(read);
        EXPECT_LT(Difference(PerVertexNormals(mesh, true), after.angle), 1e-6);
        EXPECT_LT(Difference(PerVertexNormals(mesh, false), after.area), 1e-6);
    }
}

TEST_F(MayaMeshNormals, UserNormalsOverrideWhileSetAndComputedNormalsReturnWhenUnlocked)
{
    ASSERT_TRUE(Mel("polyPlane -n sheet -w 2 -h 2 -sx 2 -sy 2 -ch 0"));
    MFnMesh mesh(ShapePath("sheet"));
    ASSERT_TRUE(SetPoint(mesh.dagPath()));
    MVector computed;
    ASSERT_TRUE(mesh.getVertexNormal(4, true, computed));
    ASSERT_TRUE(SetUserNormal(mesh.dagPath()));
    for (bool angleWeighted : {true, false})
    {
        MVector n;
        ASSERT_TRUE(mesh.getVertexNormal(4, angleWeighted, n));
        EXPECT_LT((n - MVector(1, 0, 0)).length(), 1e-9) << "weighting " << angleWeighted;
        EXPECT_LT((BulkNormals(mesh, angleWeighted)[4] - MVector(1, 0, 0)).length(), 1e-6);
    }
    ASSERT_TRUE(UnlockUserNormal(mesh.dagPath()));
    MVector n;
    ASSERT_TRUE(mesh.getVertexNormal(4, true, n));
    EXPECT_LT((n - computed).length(), 1e-9);

    // A list with a vertex out of range is refused whole.
    MVector second;
    ASSERT_TRUE(mesh.getVertexNormal(2, true, second));
    MVectorArray normals(2, MVector(0, 0, 1));
    MIntArray vertices;
    vertices.append(2);
    vertices.append(99);
    EXPECT_FALSE(mesh.setVertexNormals(normals, vertices));
    ASSERT_TRUE(mesh.getVertexNormal(2, true, n));
    EXPECT_LT((n - second).length(), 1e-9) << "vertex 2 was set by a refused list";
}

TEST_F(MayaMeshNormals, AngleAndAreaWeightingsAreKeptApart)
{
    // Two triangles meet at vertex 0 at right angles, facing +Y (area 1/2) and +X (area 1): by angle the vertex
    // normal lies halfway, by area nearer +X.
    const MVector byAngle = MVector(1, 1, 0).normal(), byArea = MVector(2, 1, 0).normal();
    MFloatPointArray points;
    for (const MFloatPoint& p :
         {MFloatPoint(0, 0, 0), MFloatPoint(1, 0, 0), MFloatPoint(0, 0, -1), MFloatPoint(0, 2, 0)})
        points.append(p);
    MIntArray counts(2, 3), connects;
    for (int v : {0, 1, 2, 0, 2, 3})
        connects.append(v);
    // Each weighting asked for first, one vertex and all vertices.
    for (bool angleFirst : {true, false})
    {
        SCOPED_TRACE(angleFirst ? "angle first" : "area first");
        MObject data = MFnMeshData().create();
        MFnMesh mesh;
        mesh.create(4, 2, points, counts, connects, data);
        for (bool angleWeighted : {angleFirst, !angleFirst})
        {
            const MVector& expected = angleWeighted ? byAngle : byArea;
            MVector n;
            ASSERT_TRUE(mesh.getVertexNormal(0, angleWeighted, n));
            EXPECT_LT((n - expected).length(), 1e-6) << "angle weighted " << angleWeighted;
            EXPECT_LT((BulkNormals(mesh, angleWeighted)[0] - expected).length(), 1e-6);
        }
    }
}

TEST_F(MayaMeshNormals, CopiesOfMeshDataKeepTheirOwnNormals)
{
    // Copies made after the original's normals were read, and before: then the original reads them only once the
    // copies changed.
    for (bool readFirst : {true, false})
    {
        SCOPED_TRACE(readFirst ? "read before copying" : "read after the copies changed");
        ASSERT_TRUE(MFileIO::newFile(true));
        ASSERT_TRUE(Mel("polyPlane -n sheet -w 2 -h 2 -sx 2 -sy 2 -ch 0"));
        MObject original = MFnMeshData().create();
        MFnMesh originalMesh(original);
        ASSERT_TRUE(originalMesh.copyInPlace(ShapePath("sheet").node()));
        Normals before = readFirst ? BulkNormals(originalMesh, true) : Normals();

        // A copy read at another time and one made with copyInPlace.
        MObject fromPlug = Plug("sheetShape.outMesh").asMObject(MDGContext(MTime(5.0, MTime::kFilm)));
        MObject copied = MFnMeshData().create();
        ASSERT_TRUE(MFnMesh(copied).copyInPlace(original));
        for (MObject* copy : {&fromPlug, &copied})
            ASSERT_TRUE(MFnMesh(*copy).setPoint(4, MPoint(0.2, 1.0, 0.1)));
        if (!readFirst)
            before = BulkNormals(originalMesh, true);
        for (MObject* copy : {&fromPlug, &copied})
            EXPECT_GT(Difference(BulkNormals(MFnMesh(*copy), true), before), 1e-3)
                << "the copy has the normals of the original";
        EXPECT_LT(Difference(BulkNormals(originalMesh, true), before), 1e-9) << "the original took a copy's change";
        EXPECT_LT(Difference(BulkNormals(MFnMesh(ShapePath("sheet")), true), before), 1e-9);

        // The original changed the same way agrees with its copies, which stay as they are when it changes again.
        const Normals copyNormals = BulkNormals(MFnMesh(copied), true);
        EXPECT_LT(Difference(BulkNormals(MFnMesh(fromPlug), true), copyNormals), 1e-9);
        ASSERT_TRUE(originalMesh.setPoint(4, MPoint(0.2, 1.0, 0.1)));
        EXPECT_LT(Difference(BulkNormals(originalMesh, true), copyNormals), 1e-9);
        ASSERT_TRUE(originalMesh.setPoint(4, MPoint(0, -1, 0)));
        EXPECT_LT(Difference(BulkNormals(MFnMesh(copied), true), copyNormals), 1e-9);
    }
}

TEST_F(MayaMeshNormals, ReadersOnSeveralThreadsGetTheNormalsOfOneComputation)
{
    // A bumpy grid as mesh data, made anew each round so that the threads meet its first computation.
    constexpr int Side = 100;
    MFloatPointArray points;
    for (int j = 0; j <= Side; ++j)
        for (int i = 0; i <= Side; ++i)
            points.append(MFloatPoint(float(i), float(std::sin(0.7 * i) * std::cos(0.5 * j)), float(j)));
    MIntArray counts(Side * Side, 4), connects;
    for (int j = 0; j < Side; ++j)
        for (int i = 0; i < Side; ++i)
            for (int v :
                 {j * (Side + 1) + i, (j + 1) * (Side + 1) + i, (j + 1) * (Side + 1) + i + 1, j * (Side + 1) + i + 1})
                connects.append(v);
    auto makeMesh = [&]
    {
        MObject data = MFnMeshData().create();
        MFnMesh().create(static_cast<int>(points.length()), Side * Side, points, counts, connects, data);
        return data;
    };
    const MObject reference = makeMesh();
    const Normals angle = PerVertexNormals(MFnMesh(reference), true), area = BulkNormals(MFnMesh(reference), false);
    std::vector<MVector> polygonNormals;
    for (int p = 0; p < Side * Side; ++p)
    {
        MVector n;
        MFnMesh(reference).getPolygonNormal(p, n);
        polygonNormals.push_back(n);
    }

    constexpr int Threads = 8;
    for (int round = 0; round < 12; ++round)
    {
        const MObject shared = makeMesh();
        std::atomic<int> waiting{Threads};
        std::vector<double> differences(Threads, 0.0);
        std::vector<std::thread> readers;
        for (int t = 0; t < Threads; ++t)
            readers.emplace_back(
                [&, t]
                {
                    MFnMesh mesh(shared);
                    waiting.fetch_sub(1);
                    while (waiting.load() > 0)
                        std::this_thread::yield();
                    // Some read one vertex at a time (from different ends), some all at once, some polygons.
                    double& difference = differences[static_cast<std::size_t>(t)];
                    if (t % 3 == 0)
                        for (int k = 0; k < mesh.numVertices(); ++k)
                        {
                            const int v = t % 2 == 0 ? k : mesh.numVertices() - 1 - k;
                            const bool angleWeighted = t % 2 == 0;
                            MVector n;
                            mesh.getVertexNormal(v, angleWeighted, n);
                            const auto& expected = angleWeighted ? angle : area;
                            difference = std::max(difference, (n - expected[static_cast<std::size_t>(v)]).length());
                        }
                    else if (t % 3 == 1)
                        difference = std::max(Difference(BulkNormals(mesh, true), angle),
                                              Difference(BulkNormals(mesh, false), area));
                    else
                        for (int p = Side * Side - 1; p >= 0; --p)
                        {
                            MVector n;
                            mesh.getPolygonNormal(p, n);
                            difference =
                                std::max(difference, (n - polygonNormals[static_cast<std::size_t>(p)]).length());
                        }
                });
        for (auto& reader : readers)
            reader.join();
        for (int t = 0; t < Threads; ++t)
            EXPECT_LT(differences[static_cast<std::size_t>(t)], 1e-6) << "round " << round << ", thread " << t;
    }
}

} // namespace MeshNormalsTests
