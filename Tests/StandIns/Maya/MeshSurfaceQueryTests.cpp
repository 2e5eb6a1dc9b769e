// Ray casts, closest points, the edge count and polygon UV ids kept with a mesh: right after every kind of change once
// they were asked, the same with an intersection accelerator as without, right in world space, for copies of mesh
// data, and for readers on several threads at the same time.
#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MPointArray.h>
#include <maya/MSelectionList.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "MayaTestSupport.h"

namespace MeshSurfaceQueryTests
{

using namespace MayaTest;

namespace
{
MDagPath ShapePath(const std::string& name)
{
    MSelectionList list;
    list.add(MString(name.c_str()));
    MDagPath path;
    list.getDagPath(0, path);
    path.extendToShape();
    return path;
}

struct Ray
{
    MFloatPoint origin;
    MFloatVector direction;
    bool bothWays = false;
};

/// Everything a ray cast answers; what a miss leaves is not compared.
struct RayAnswer
{
    bool hit = false;
    MFloatPoint point;
    float param = 0.0f, b1 = 0.0f, b2 = 0.0f;
    int face = -1, triangle = -1;

    auto key() const
    {
        return hit ? std::make_tuple(true, point.x, point.y, point.z, param, b1, b2, face, triangle)
                   : std::make_tuple(false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1, -1);
    }
    bool operator==(const RayAnswer& other) const { return key() == other.key(); }
};

std::ostream& operator<<(std::ostream& out, const RayAnswer& a)
{
    if (!a.hit)
        return out << "miss";
    return out << "face " << a.face << " triangle " << a.triangle << " at (" << a.point.x << ", " << a.point.y << ", "
               << a.point.z << ") param " << a.param << " weights " << a.b1 << ", " << a.b2;
}

RayAnswer Nearest(MFnMesh& mesh, const Ray& ray, bool accelerated, MSpace::Space space = MSpace::kObject,
                  const MIntArray* faces = nullptr, float tolerance = 1e-6f)
{
    MMeshIsectAccelParams params = MFnMesh::autoUniformGridParams();
    RayAnswer a;
    a.hit = mesh.closestIntersection(ray.origin, ray.direction, faces, nullptr, false, space, 100.0f, ray.bothWays,
                                     accelerated ? &params : nullptr, a.point, &a.param, &a.face, &a.triangle, &a.b1,
                                     &a.b2, tolerance);
    return a;
}

std::vector<RayAnswer> All(MFnMesh& mesh, const Ray& ray, bool accelerated, MSpace::Space space = MSpace::kObject,
                           const MIntArray* faces = nullptr, float tolerance = 1e-6f)
{
    MMeshIsectAccelParams params = MFnMesh::uniformGridParams(8, 8, 8);
    MFloatPointArray points;
    MFloatArray params1, b1, b2;
    MIntArray hitFaces, triangles;
    mesh.allIntersections(ray.origin, ray.direction, faces, nullptr, false, space, 100.0f, ray.bothWays,
                          accelerated ? &params : nullptr, true, points, &params1, &hitFaces, &triangles, &b1, &b2,
                          tolerance);
    std::vector<RayAnswer> hits;
    for (unsigned i = 0; i < points.length(); ++i)
        hits.push_back({true, points[i], params1[i], b1[i], b2[i], hitFaces[i], triangles[i]});
    return hits;
}

/// Rays over the square [-1, 1] of the xz plane: straight down and up (some along the edges and through the vertices
/// of a 2 x 2 grid, where two triangles are hit at once), slanted, and both ways from inside.
std::vector<Ray> SquareRays()
{
    std::vector<Ray> rays;
    for (float x : {-0.9f, -0.5f, 0.0f, 0.3f, 0.7f})
        for (float z : {-0.6f, 0.0f, 0.3f, 0.5f})
        {
            rays.push_back({MFloatPoint(x, 3.0f, z), MFloatVector(0, -1, 0)});
            rays.push_back({MFloatPoint(x, -3.0f, z), MFloatVector(0, 1, 0)});
            rays.push_back({MFloatPoint(x, 0.2f, z), MFloatVector(0.1f, 1.0f, -0.2f), true});
        }
    rays.push_back({MFloatPoint(-2.0f, 2.0f, -1.7f), MFloatVector(1.0f, -0.9f, 0.8f)});
    rays.push_back({MFloatPoint(2.0f, 0.5f, 0.1f), MFloatVector(-1.0f, -0.2f, 0.05f)});
    return rays;
}

struct PointAnswer
{
    bool found = false;
    MPoint point;
    MVector normal;
    int polygon = -1;

    bool operator==(const PointAnswer& other) const
    {
        return found == other.found &&
               (!found || (point == other.point && normal == other.normal && polygon == other.polygon));
    }
};

/// Everything the kept queries answer about a mesh.
struct Answers
{
    std::vector<RayAnswer> nearest;
    std::vector<std::vector<RayAnswer>> all;
    std::vector<PointAnswer> closest;
    int edges = 0;
    /// Per polygon corner, -1 where no UV is assigned.
    std::vector<int> uvIds;

    bool operator==(const Answers& o) const
    {
        return nearest == o.nearest && all == o.all && closest == o.closest && edges == o.edges && uvIds == o.uvIds;
    }
    bool operator!=(const Answers& o) const { return !(*this == o); }
};

std::vector<int> UVIds(const MFnMesh& mesh)
{
    std::vector<int> ids;
    for (int p = 0; p < mesh.numPolygons(); ++p)
        for (int k = 0; k < mesh.polygonVertexCount(p); ++k)
        {
            int id = -1;
            ids.push_back(static_cast<bool>(mesh.getPolygonUVid(p, k, id)) ? id : -1);
        }
    return ids;
}

Answers Ask(MFnMesh mesh, bool accelerated, const std::vector<Ray>& rays = SquareRays())
{
    Answers a;
    for (MSpace::Space space : {MSpace::kObject, MSpace::kWorld})
        for (const Ray& ray : rays)
        {
            a.nearest.push_back(Nearest(mesh, ray, accelerated, space));
            a.all.push_back(All(mesh, ray, accelerated, space));
            PointAnswer p;
            p.found = static_cast<bool>(
                mesh.getClosestPointAndNormal(MPoint(ray.origin), p.point, p.normal, space, &p.polygon));
            a.closest.push_back(p);
        }
    a.edges = mesh.numEdges();
    a.uvIds = UVIds(mesh);
    return a;
}

// ---- Changes ----------------------------------------------------------------------------------------------------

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
         {MFloatPoint(-1, 0, -1), MFloatPoint(1, 0, -1), MFloatPoint(-1, 0, 1), MFloatPoint(1, 0.5f, 1)})
        points.append(p);
    MIntArray counts(2, 3), connects;
    for (int v : {0, 2, 1, 1, 2, 3})
        connects.append(v);
    return MFnMesh(shape).createInPlace(4, 2, points, counts, connects);
}

MStatus CopySphere(const MDagPath& shape)
{
    return MFnMesh(shape).copyInPlace(ShapePath("ball").node());
}

MStatus AddHole(const MDagPath& shape)
{
    MPointArray hole;
    for (const MPoint& p : {MPoint(-0.8, 0, -0.8), MPoint(-0.2, 0, -0.8), MPoint(-0.5, 0, -0.2)})
        hole.append(p);
    return MFnMesh(shape).addHoles(0, hole, MIntArray(1, 3), false);
}

/// Takes a polygon's UVs away, leaving the others' as they were (those after it move up in the assignment).
MStatus UnmapPolygon(MFnMesh& mesh, unsigned polygon)
{
    MIntArray counts, ids, keptIds;
    mesh.getAssignedUVs(counts, ids);
    unsigned position = 0;
    for (unsigned p = 0; p < counts.length(); ++p)
    {
        for (int k = 0; k < counts[p]; ++k, ++position)
            if (p != polygon)
                keptIds.append(ids[position]);
        if (p == polygon)
            counts[p] = 0;
    }
    return mesh.assignUVs(counts, keptIds);
}

MStatus UnmapPolygonOne(const MDagPath& shape)
{
    MFnMesh mesh(shape);
    return UnmapPolygon(mesh, 1);
}

MStatus Nothing(const MDagPath&)
{
    return MS::kSuccess;
}

/// A change made the same way to a mesh asked before and between the steps and to one asked only after them. `$` in
/// the MEL stands for the mesh's transform.
struct Change
{
    const char* what;
    /// Whether the plane has construction history.
    bool history;
    std::string setupMel, changeMel;
    std::function<MStatus(const MDagPath&)> setup, change;
};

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
         "rotate 30 0 0 $; makeIdentity -apply true $", Nothing, Nothing},
        {"a rotation frozen into the points", false, "", "rotate 30 0 0 $; makeIdentity -apply true $", Nothing,
         Nothing},
        {"the transform moved (world space only)", false, "", "setAttr $.tx 0.4; setAttr $.sy 3", Nothing, Nothing},
        {"createInPlace", false, "", "", Nothing, MakeTwoTriangles},
        {"copyInPlace", false, "", "", Nothing, CopySphere},
        {"a hole added", false, "", "", SetPoint, AddHole},
        {"the quads split along the other diagonal", false, "", "setAttr $Shape.quadSplit 1", SetPoint, Nothing},
        {"a polygon's UVs taken away", false, "", "", Nothing, UnmapPolygonOne},
    };
    return changes;
}

MStatus RunMel(const std::string& text, const std::string& mesh)
{
    std::string resolved;
    for (char c : text)
        resolved += c == '$' ? mesh : std::string(1, c);
    return resolved.empty() ? MStatus(MS::kSuccess) : Mel(resolved);
}

class MayaMeshSurfaceQueries : public SceneTest
{
};
} // namespace

TEST_F(MayaMeshSurfaceQueries, AnswersGivenBeforeAChangeGiveWayToTheChangedGeometrys)
{
    for (const Change& change : Changes())
    {
        SCOPED_TRACE(change.what);
        ASSERT_TRUE(MFileIO::newFile(true));
        ASSERT_TRUE(Mel("polySphere -n ball -sx 6 -sy 4"));
        std::string history = change.history ? " -ch 1" : " -ch 0";
        ASSERT_TRUE(Mel("polyPlane -n asked -w 2 -h 2 -sx 2 -sy 2" + history));
        ASSERT_TRUE(Mel("polyPlane -n fresh -w 2 -h 2 -sx 2 -sy 2" + history));
        MDagPath asked = ShapePath("asked"), fresh = ShapePath("fresh");
        Ask(MFnMesh(asked), true);
        Ask(MFnMesh(asked), false);
        for (const auto& [name, path] : {std::pair<const char*, MDagPath&>{"asked", asked}, {"fresh", fresh}})
        {
            ASSERT_TRUE(RunMel(change.setupMel, name));
            ASSERT_TRUE(change.setup(path));
        }
        const Answers before = Ask(MFnMesh(asked), true);
        for (const auto& [name, path] : {std::pair<const char*, MDagPath&>{"asked", asked}, {"fresh", fresh}})
        {
            ASSERT_TRUE(RunMel(change.changeMel, name));
            ASSERT_TRUE(change.change(path));
        }
        asked = ShapePath("asked");
        fresh = ShapePath("fresh");
        const Answers after = Ask(MFnMesh(asked), true);
        EXPECT_NE(after, before) << "the change leaves the answers as they were";
        const Answers expected = Ask(MFnMesh(fresh), false);
        EXPECT_EQ(after.nearest, expected.nearest);
        EXPECT_EQ(after.all, expected.all);
        EXPECT_TRUE(after.closest == expected.closest);
        EXPECT_EQ(after.edges, expected.edges);
        EXPECT_EQ(after.uvIds, expected.uvIds);
        EXPECT_TRUE(Ask(MFnMesh(asked), false) == after) << "the plain ray casts differ from the accelerated ones";
    }
}

namespace
{
/// A bumpy grid of quads as mesh data, a pentagon fan and a few triangles on its far side.
MObject BumpyGrid(int side)
{
    MFloatPointArray points;
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i)
            points.append(MFloatPoint(
                float(i) / side, 0.1f * float(std::sin(7.0 * i / side) * std::cos(5.0 * j / side)), float(j) / side));
    MIntArray counts, connects;
    auto vertex = [side](int i, int j) { return j * (side + 1) + i; };
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
        {
            if ((i + j) % 7 == 3)
            {
                // Two triangles where a quad would be.
                counts.append(3);
                counts.append(3);
                for (int v : {vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1), vertex(i, j), vertex(i + 1, j + 1),
                              vertex(i + 1, j)})
                    connects.append(v);
                continue;
            }
            counts.append(4);
            for (int v : {vertex(i, j), vertex(i, j + 1), vertex(i + 1, j + 1), vertex(i + 1, j)})
                connects.append(v);
        }
    MObject data = MFnMeshData().create();
    MFnMesh().create(int(points.length()), int(counts.length()), points, counts, connects, data);
    return data;
}

/// Random rays through the unit square's neighbourhood, some axis-aligned through grid vertices and edges.
std::vector<Ray> RandomRays(int count, int side, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-0.2f, 1.2f), tilt(-0.6f, 0.6f);
    std::vector<Ray> rays;
    for (int k = 0; k < count; ++k)
    {
        Ray ray;
        if (k % 5 == 0)
        {
            // Down a grid line or through a vertex.
            const float x = float(std::uniform_int_distribution<int>(0, side)(random)) / side;
            const float z =
                k % 10 == 0 ? float(std::uniform_int_distribution<int>(0, side)(random)) / side : unit(random);
            ray = {MFloatPoint(x, 1.0f, z), MFloatVector(0, -1, 0)};
        }
        else
            ray = {MFloatPoint(unit(random), k % 2 == 0 ? 1.0f : -1.0f, unit(random)),
                   MFloatVector(tilt(random), k % 2 == 0 ? -1.0f : 1.0f, tilt(random))};
        ray.bothWays = k % 3 == 0;
        if (ray.bothWays)
            ray.origin.y = 0.02f;
        rays.push_back(ray);
    }
    return rays;
}
} // namespace

TEST_F(MayaMeshSurfaceQueries, AcceleratedAndPlainRayCastsGiveTheSameAnswers)
{
    constexpr int Side = 24;
    MObject data = BumpyGrid(Side);
    MFnMesh mesh(data);
    const std::vector<Ray> rays = RandomRays(1500, Side, 7u);
    int hits = 0, multiple = 0;
    for (float tolerance : {0.0f, 1e-6f, 1e-2f})
        for (std::size_t r = 0; r < rays.size(); ++r)
        {
            SCOPED_TRACE("ray " + std::to_string(r) + ", tolerance " + std::to_string(tolerance));
            const RayAnswer plain = Nearest(mesh, rays[r], false, MSpace::kObject, nullptr, tolerance);
            ASSERT_EQ(Nearest(mesh, rays[r], true, MSpace::kObject, nullptr, tolerance), plain);
            const std::vector<RayAnswer> all = All(mesh, rays[r], false, MSpace::kObject, nullptr, tolerance);
            ASSERT_EQ(All(mesh, rays[r], true, MSpace::kObject, nullptr, tolerance), all);
            // The nearest hit is the list's hit of the smallest distance along the ray.
            ASSERT_EQ(plain.hit, !all.empty());
            if (all.empty())
                continue;
            ++hits;
            multiple += all.size() > 1;
            const auto nearest = std::min_element(all.begin(), all.end(),
                                                  [](const RayAnswer& a, const RayAnswer& b)
                                                  { return std::fabs(a.param) < std::fabs(b.param); });
            EXPECT_EQ(std::fabs(nearest->param), std::fabs(plain.param));
            EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                                       [](const RayAnswer& a, const RayAnswer& b) { return a.param < b.param; }));
        }
    EXPECT_GT(hits, 1500) << "too few rays hit the grid to show anything";
    EXPECT_GT(multiple, 100) << "too few rays meet an edge or both sides";
}

TEST_F(MayaMeshSurfaceQueries, FaceListsLimitBothKindsOfRayCast)
{
    constexpr int Side = 24;
    MObject data = BumpyGrid(Side);
    MFnMesh mesh(data);
    std::mt19937 random(11u);
    const std::vector<Ray> rays = RandomRays(300, Side, 3u);
    for (int round = 0; round < 20; ++round)
    {
        // Every third face or so, listed out of order and some twice, and one that does not exist.
        MIntArray faces;
        for (int f = mesh.numPolygons() - 1; f >= 0; --f)
            if (std::uniform_int_distribution<int>(0, 2)(random) == 0)
                for (int copies = f % 5 == 0 ? 2 : 1; copies > 0; --copies)
                    faces.append(f);
        faces.append(mesh.numPolygons() + 5);
        auto listed = [&](int face) { return std::find(faces.begin(), faces.end(), face) != faces.end(); };
        for (const Ray& ray : rays)
        {
            const RayAnswer nearest = Nearest(mesh, ray, false, MSpace::kObject, &faces);
            EXPECT_EQ(Nearest(mesh, ray, true, MSpace::kObject, &faces), nearest);
            // The listed faces' hits are those of all faces, in the same order.
            std::vector<RayAnswer> expected;
            for (const RayAnswer& hit : All(mesh, ray, false))
                if (listed(hit.face))
                    expected.push_back(hit);
            EXPECT_EQ(All(mesh, ray, false, MSpace::kObject, &faces), expected);
            EXPECT_EQ(All(mesh, ray, true, MSpace::kObject, &faces), expected);
            EXPECT_EQ(nearest.hit, !expected.empty());
            if (nearest.hit)
            {
                EXPECT_TRUE(listed(nearest.face)) << nearest;
            }
        }
    }
}

TEST_F(MayaMeshSurfaceQueries, WorldSpaceAnswersFollowTheTransform)
{
    // A flat 4 x 4 grid placed by a transform that keeps angles and by one that shears and scales unevenly: rays
    // aimed at known points of the grid hit them, points above them are closest to them.
    ASSERT_TRUE(Mel("polyPlane -n sheet -w 4 -h 4 -sx 4 -sy 4 -ch 0"));
    const struct
    {
        const char* what;
        const char* mel;
    } placements[] = {
        {"rotated, scaled evenly, moved", "setAttr sheet.r 20 35 -50; setAttr sheet.s 2 2 2; setAttr sheet.t 1 -2 3"},
        {"sheared and scaled unevenly",
         "setAttr sheet.r 0 0 0; setAttr sheet.s 3 1 0.5; setAttr sheet.sh 0.8 0.3 -0.4; "
         "setAttr sheet.r 15 0 10"},
    };
    for (const auto& placement : placements)
    {
        SCOPED_TRACE(placement.what);
        ASSERT_TRUE(Mel(placement.mel));
        const MDagPath shape = ShapePath("sheet");
        MFnMesh mesh(shape);
        const MMatrix m = shape.inclusiveMatrix();
        const MVector up = MVector(0, 1, 0).transformAsNormal(m).normal();
        for (double x : {-1.7, -0.4, 0.2, 1.3})
            for (double z : {-1.2, 0.6, 1.9})
            {
                // The polygon under (x, z), as an object-space ray finds it.
                const int polygon =
                    Nearest(mesh, {MFloatPoint(float(x), 1.0f, float(z)), MFloatVector(0, -1, 0)}, false).face;
                ASSERT_GE(polygon, 0);
                const MPoint target = MPoint(x, 0, z) * m;
                for (const MVector& direction : {-up, MVector(0.3, -1.0, 0.2), MVector(-1.0, 0.1, 0.4)})
                {
                    const Ray ray{MFloatPoint(target - direction * 2.5), MFloatVector(direction)};
                    for (bool accelerated : {false, true})
                    {
                        const RayAnswer a = Nearest(mesh, ray, accelerated, MSpace::kWorld);
                        ASSERT_TRUE(a.hit);
                        EXPECT_LT((MPoint(a.point) - target).length(), 1e-4);
                        EXPECT_NEAR(a.param, 2.5, 1e-4);
                        EXPECT_EQ(a.face, polygon);
                    }
                }
                MPoint closest;
                MVector normal;
                int closestPolygon = -1;
                ASSERT_TRUE(
                    mesh.getClosestPointAndNormal(target + up * 0.3, closest, normal, MSpace::kWorld, &closestPolygon));
                EXPECT_LT((closest - target).length(), 1e-5);
                EXPECT_LT((normal.normal() - up).length(), 1e-6);
                EXPECT_EQ(closestPolygon, polygon);
            }
    }
}

namespace
{
/// Which polygons of the 4 x 4 grid a UV set maps.
struct Mapping
{
    const char* what;
    std::function<bool(int)> mapped;
};

/// Sets each mapping after the last one was read, so that what was kept of the last has to go, and reads every
/// polygon corner's UV id (and a few out of range).
void ExpectUVIdsOfEachMapping(MFnMesh& mesh)
{
    const std::vector<Mapping> mappings{
        {"every polygon", [](int) { return true; }},          {"all but the first", [](int p) { return p != 0; }},
        {"all but the last", [](int p) { return p != 15; }},  {"every other one", [](int p) { return p % 2 == 1; }},
        {"none but polygon 9", [](int p) { return p == 9; }}, {"none", [](int) { return false; }},
    };
    for (const Mapping& mapping : mappings)
    {
        SCOPED_TRACE(mapping.what);
        // Sixty-four UVs, numbered backwards over the corners that have them.
        MIntArray counts, ids;
        MFloatArray u(64, 0.0f), v(64, 0.0f);
        std::vector<std::vector<int>> expected(16);
        for (int p = 0; p < 16; ++p)
        {
            counts.append(mapping.mapped(p) ? 4 : 0);
            for (int k = 0; k < 4 && mapping.mapped(p); ++k)
            {
                const int id = 63 - (4 * p + k);
                expected[static_cast<std::size_t>(p)].push_back(id);
                ids.append(id);
                u[static_cast<unsigned>(id)] = 0.1f * float(p);
                v[static_cast<unsigned>(id)] = 0.01f * float(k);
            }
        }
        ASSERT_TRUE(mesh.setUVs(u, v));
        ASSERT_TRUE(mesh.assignUVs(counts, ids));
        for (int p = 0; p < 16; ++p)
            for (int k = -1; k <= 4; ++k)
            {
                int id = -7;
                const bool assigned = static_cast<bool>(mesh.getPolygonUVid(p, k, id));
                const auto& corners = expected[static_cast<std::size_t>(p)];
                const bool expectAssigned = k >= 0 && k < int(corners.size());
                ASSERT_EQ(assigned, expectAssigned) << "polygon " << p << " corner " << k;
                if (expectAssigned)
                {
                    EXPECT_EQ(id, corners[static_cast<std::size_t>(k)]) << "polygon " << p << " corner " << k;
                }
            }
        int id = 0;
        EXPECT_FALSE(mesh.getPolygonUVid(-1, 0, id));
        EXPECT_FALSE(mesh.getPolygonUVid(16, 0, id));
    }
}
} // namespace

TEST_F(MayaMeshSurfaceQueries, PolygonUVidsOfPartlyMappedSetsFollowTheirAssignment)
{
    ASSERT_TRUE(Mel("polyPlane -n sheet -w 4 -h 4 -sx 4 -sy 4 -ch 0"));
    MObject data = MFnMeshData().create();
    ASSERT_TRUE(MFnMesh(data).copyInPlace(ShapePath("sheet").node()));
    for (bool node : {true, false})
    {
        SCOPED_TRACE(node ? "mesh node" : "mesh data");
        MFnMesh mesh;
        if (node)
            mesh.setObject(ShapePath("sheet"));
        else
            mesh.setObject(data);
        ExpectUVIdsOfEachMapping(mesh);
    }
}

namespace
{
MStatus ChangeData(MObject& data)
{
    MFnMesh mesh(data);
    MStatus s = mesh.setPoint(30, MPoint(0.3, 0.5, 0.3));
    if (s)
        s = UnmapPolygon(mesh, 0);
    MPointArray hole;
    for (const MPoint& p : {MPoint(0.41, 0.0, 0.41), MPoint(0.44, 0.0, 0.41), MPoint(0.42, 0.0, 0.44)})
        hole.append(p);
    return s ? mesh.addHoles(100, hole, MIntArray(1, 3), false) : s;
}

MObject GridWithUVs()
{
    MObject data = BumpyGrid(12);
    MFnMesh mesh(data);
    MFloatArray u, v;
    for (int i = 0; i < mesh.numVertices(); ++i)
    {
        u.append(float(i));
        v.append(0.0f);
    }
    MIntArray counts, connects;
    mesh.getVertices(counts, connects);
    mesh.setUVs(u, v);
    mesh.assignUVs(counts, connects);
    return data;
}

std::vector<Ray> UnitRays()
{
    return RandomRays(200, 12, 5u);
}
} // namespace

TEST_F(MayaMeshSurfaceQueries, CopiesOfMeshDataKeepTheirOwnAnswers)
{
    // Copies made after the original was asked, and before: then the original is asked only once the copies changed.
    for (bool askFirst : {true, false})
    {
        SCOPED_TRACE(askFirst ? "asked before copying" : "asked after the copies changed");
        MObject original = GridWithUVs();
        Answers before = askFirst ? Ask(MFnMesh(original), true, UnitRays()) : Answers();
        MObject copied = MFnMeshData().create();
        ASSERT_TRUE(MFnMesh(copied).copyInPlace(original));
        ASSERT_TRUE(ChangeData(copied));
        if (!askFirst)
            before = Ask(MFnMesh(original), true, UnitRays());
        EXPECT_TRUE(before == Ask(MFnMesh(GridWithUVs()), false, UnitRays())) << "the original took the copy's change";
        const Answers copy = Ask(MFnMesh(copied), true, UnitRays());
        EXPECT_NE(copy, before) << "the copy answers as the original";
        EXPECT_TRUE(Ask(MFnMesh(original), true, UnitRays()) == before) << "the original took the copy's change";

        // The copy answers as a mesh made and changed the same way without copying, and keeps its answers when the
        // original changes the same way.
        MObject same = GridWithUVs();
        ASSERT_TRUE(ChangeData(same));
        EXPECT_TRUE(Ask(MFnMesh(same), false, UnitRays()) == copy);
        ASSERT_TRUE(ChangeData(original));
        EXPECT_TRUE(Ask(MFnMesh(original), true, UnitRays()) == copy);
        ASSERT_TRUE(MFnMesh(original).setPoint(31, MPoint(0, -1, 0)));
        EXPECT_TRUE(Ask(MFnMesh(copied), true, UnitRays()) == copy);
    }
}

TEST_F(MayaMeshSurfaceQueries, ReadersOnSeveralThreadsGetTheAnswersOfOneComputation)
{
    const std::vector<Ray> rays = RandomRays(120, 40, 9u);
    auto makeMesh = []
    {
        MObject data = BumpyGrid(40);
        MFnMesh mesh(data);
        MIntArray counts, connects;
        mesh.getVertices(counts, connects);
        MFloatArray u(mesh.numVertices(), 0.5f), v(mesh.numVertices(), 0.5f);
        mesh.setUVs(u, v);
        mesh.assignUVs(counts, connects);
        return data;
    };
    const Answers reference = Ask(MFnMesh(makeMesh()), false, rays);
    constexpr int Threads = 8;
    for (int round = 0; round < 10; ++round)
    {
        // A new mesh each round, so that the threads meet the first computation of each kept part.
        const MObject shared = makeMesh();
        std::atomic<int> waiting{Threads};
        std::vector<int> wrong(Threads, 0);
        std::vector<std::thread> readers;
        for (int t = 0; t < Threads; ++t)
            readers.emplace_back(
                [&, t]
                {
                    MFnMesh mesh(shared);
                    waiting.fetch_sub(1);
                    while (waiting.load() > 0)
                        std::this_thread::yield();
                    int& errors = wrong[static_cast<std::size_t>(t)];
                    // Some cast rays (from different ends), some ask closest points, some edges and UV ids.
                    for (std::size_t k = 0; k < rays.size(); ++k)
                    {
                        const std::size_t r = t % 2 == 0 ? k : rays.size() - 1 - k;
                        if (t % 4 == 0)
                            errors += !(Nearest(mesh, rays[r], true) == reference.nearest[r]);
                        else if (t % 4 == 1)
                            errors += !(All(mesh, rays[r], true) == reference.all[r]);
                        else if (t % 4 == 2)
                        {
                            PointAnswer p;
                            p.found = static_cast<bool>(mesh.getClosestPointAndNormal(
                                MPoint(rays[r].origin), p.point, p.normal, MSpace::kObject, &p.polygon));
                            errors += !(p == reference.closest[r]);
                        }
                        else
                            errors += mesh.numEdges() != reference.edges || UVIds(mesh) != reference.uvIds;
                    }
                });
        for (auto& reader : readers)
            reader.join();
        for (int t = 0; t < Threads; ++t)
            EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "round " << round << ", thread " << t;
    }
}

} // namespace MeshSurfaceQueryTests
