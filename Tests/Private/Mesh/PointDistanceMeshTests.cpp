/*
 * Checks nearest-triangle queries against a triangle mesh that is placed in the query frame by a
 * transform. The early cases use a small square whose answers can be worked out by hand, then come
 * refused and degenerate meshes, a brute-force comparison and concurrent use. The later cases
 * treat GetClosestTriangle, which takes no kept state, as the reference and demand exactly the
 * same floats from the calls that carry a NearbyAnswer from one query to the next, singly or in
 * batches. Points go in and come back in the query frame, while distances and triangle corners are
 * in the mesh frame. Random inputs use fixed seeds, and the order of calls matters wherever a
 * NearbyAnswer is carried on.
 */
#include "Private/Mesh/PointDistanceMesh.h"

#include "Geometry/Native/AabbTree.h"
#include "Geometry/Native/ClosestPointOnTriangle.h"

#include "Tests/Private/TestMeshes.h"
#include "Tests/Support/CheckRecorder.h"
#include "Tests/Support/RunInterleaved.h"
#include "Tests/Support/TriangleMeshSA.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace PointDistanceMeshTests
{

using namespace Zantiv;
using Geometry::Transform;
using Hirsuvel::PointDistanceMesh;
using Hirsuvel::Vector3;
using Testing::CheckRecorder;
using Testing::TriangleMeshSA;

namespace
{

// Both faces share the diagonal from (0, 0, 0) to (1, 1, 0). A point with x > y inside the square
// lies over face 0, one with x < y over face 1, and one with x == y is equally near to both. The
// expected face numbers below rest on this.
TriangleMeshSA UnitSquare()
{
    return TriangleMeshSA({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)},
                          {{0, 1, 2}, {0, 2, 3}});
}

// Maps p to p * scale + translation. With scale 2 and translation (10, 0, 0), the mesh point (0.5,
// 0.5, 0) lands on (11, 1, 0).
Transform ScaleAndMove(float scale, const Vector3& translation)
{
    Transform transform;
    for (int k = 0; k < 3; ++k)
    {
        // Only the diagonal is written, so the other entries must already be those of the identity
        // that a default Transform holds.
        transform(k, k) = scale;
    }
    transform.setColumn(3, translation);
    return transform;
}

} // namespace

TEST(PointDistanceMesh, IdentityTransformGivesTheTreeAnswer)
{
    const TriangleMeshSA mesh = UnitSquare();
    const PointDistanceMesh distances(mesh, Transform());
    Vector3 closest;
    int face = -1;
    // x > y puts the point over face 0, straight above its inside, so the distance is just the
    // height of 2.
    EXPECT_FLOAT_EQ(distances.GetClosestPoint(Vector3(0.75f, 0.25f, 2), closest, face), 2.0f);
    EXPECT_EQ(face, 0);
    EXPECT_EQ(closest, Vector3(0.75f, 0.25f, 0));
    // Below the plane and with x < y: the distance has no side, and the answer moves to face 1.
    distances.GetClosestPoint(Vector3(0.25f, 0.75f, -1), closest, face);
    EXPECT_EQ(face, 1);

    // A tree built directly from the same vertices and faces, in the same order, gives the
    // reference; another face order would make the face numbers incomparable.
    Geometry::IndexedTriangles copy;
    copy.vertices = mesh.Vertices();
    copy.faces = {{0, 1, 2}, {0, 2, 3}};
    const Geometry::AabbTree tree(copy);
    Vector3 treePoint;
    std::uint64_t treeFace = 0;
    // This point lies outside the square and its nearest point is the corner (1, 0, 0), at
    // sqrt(0.49 + 0.16 + 0.09), about 0.86. That corner belongs to face 0 alone, so no tie can
    // blur the comparison of faces.
    const Vector3 query(1.7f, -0.4f, 0.3f);
    EXPECT_EQ(distances.GetClosestPoint(query, closest, face), tree.FindClosestPoint(query, treePoint, treeFace));
    EXPECT_EQ(closest, treePoint);
    EXPECT_EQ(static_cast<std::uint64_t>(face), treeFace);
}

TEST(PointDistanceMesh, ScaledMeshMeasuresInItsOwnFrame)
{
    const TriangleMeshSA mesh = UnitSquare();
    const PointDistanceMesh distances(mesh, ScaleAndMove(2.0f, Vector3(10, 0, 0)));
    Vector3 closest;
    int face = -1;
    // 2 units above the scaled square (x in [10, 12]) in the query frame, 1 unit in the mesh frame.
    EXPECT_FLOAT_EQ(distances.GetClosestPoint(Vector3(11.5f, 0.5f, 2), closest, face), 1.0f);
    // The point comes back in the query frame although the distance does not: the mesh point
    // (0.75, 0.25, 0) maps to 2 * 0.75 + 10 = 11.5 and 2 * 0.25 = 0.5.
    EXPECT_EQ(closest, Vector3(11.5f, 0.5f, 0));
    EXPECT_EQ(face, 0);
}

TEST(PointDistanceMesh, ClosestTriangleGivesTheAnswerWithItsCornersInTheMeshFrame)
{
    const TriangleMeshSA mesh = UnitSquare();
    const PointDistanceMesh distances(mesh, ScaleAndMove(2.0f, Vector3(10, 0, 0)));
    // Must repeat the face list of UnitSquare, since it turns the returned face into the expected
    // corner vertices.
    const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    // In the mesh frame these are (0.75, 0.25, 1) over face 0, (0.25, 0.75, -0.5) over face 1, and
    // (1.5, 1.5, 0.25), whose nearest point is the corner (1, 1, 0) of both faces. The last one
    // shows that both methods settle a tie the same way.
    for (const Vector3& query : {Vector3(11.5f, 0.5f, 2), Vector3(10.5f, 1.5f, -1), Vector3(13, 3, 0.5f)})
    {
        SCOPED_TRACE(testing::Message() << query[0] << ", " << query[1] << ", " << query[2]);
        Vector3 point;
        int face = -1;
        const float distance = distances.GetClosestPoint(query, point, face);
        Vector3 trianglePoint;
        int triangle = -1;
        Vector3 found[3];
        EXPECT_EQ(distances.GetClosestTriangle(query, trianglePoint, triangle, found), distance);
        EXPECT_EQ(trianglePoint, point);
        ASSERT_EQ(triangle, face);
        for (int k = 0; k < 3; ++k)
        {
            // The corners are compared with the untransformed vertices: a corner given in the
            // query frame would be doubled and moved by 10 in x.
            EXPECT_EQ(found[k], mesh.Vertices()[std::size_t(corners[face][k])]) << k;
        }
    }
    // No triangle for a NaN query: the corners stay as they were.
    Vector3 point;
    // Starts at a value that is neither a face of this mesh nor -1, so the check below proves that
    // the call wrote the -1.
    int triangle = 5;
    Vector3 found[3] = {Vector3(7, 7, 7), Vector3(7, 7, 7), Vector3(7, 7, 7)};
    EXPECT_EQ(distances.GetClosestTriangle(Vector3(std::nanf(""), 0, 0), point, triangle, found),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(triangle, -1);
    EXPECT_EQ(found[2], Vector3(7, 7, 7));
}

TEST(PointDistanceMesh, VectorConstructorAndFaceOrder)
{
    const std::vector<Vector3> vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0),
                                           Vector3(0, 0, 5), Vector3(1, 0, 5), Vector3(0, 1, 5)};
    // The far triangle at z = 5 is listed first, so face numbers must follow the caller's list and
    // not the position in space: a query at z = 1 is 1 from face 1 and 4 from face 0, and at z = 4
    // it is the other way round.
    const PointDistanceMesh distances(vertices, {{3, 4, 5}, {0, 1, 2}}, Transform());
    Vector3 closest;
    int face = -1;
    distances.GetClosestPoint(Vector3(0.1f, 0.1f, 1), closest, face);
    EXPECT_EQ(face, 1);
    distances.GetClosestPoint(Vector3(0.1f, 0.1f, 4), closest, face);
    EXPECT_EQ(face, 0);
}

TEST(PointDistanceMesh, MeshesWithoutTrianglesAreRefused)
{
    CheckRecorder checks;
    const TriangleMeshSA verticesOnly({Vector3(0, 0, 0), Vector3(1, 0, 0)}, {});
    // Written out by hand because EXPECT_THROW checks only the type of the exception, and here its
    // text matters as well.
    try
    {
        PointDistanceMesh distances(verticesOnly, Transform());
        FAIL() << "no exception";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "faceCount > 0u");
    }
    // The constructor that takes vectors has to fail on the same condition as the one that takes a
    // mesh.
    EXPECT_THROW(PointDistanceMesh({Vector3(0, 0, 0)}, {}, Transform()), std::logic_error);
    EXPECT_EQ(checks.LastCondition(), "faceCount > 0u");

    // A corner outside the vertices is refused before anything reads it.
    const TriangleMeshSA broken({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {{0, 1, 3}});
    // Index 3 is one past the last of three vertices. The mesh has a face, so the check on the
    // face count passes and the failure is of another type.
    EXPECT_THROW(PointDistanceMesh(broken, Transform()), std::out_of_range);
    // A negative index has to be refused too, and not turn into a huge unsigned offset.
    EXPECT_THROW(PointDistanceMesh({Vector3(0, 0, 0)}, {{0, -1, 0}}, Transform()), std::out_of_range);
}

TEST(PointDistanceMesh, DegenerateMeshFindsNothing)
{
    // The first face has three corners on one line and the second repeats a corner, so neither has
    // an area. The mesh still has two faces and therefore can be constructed.
    const TriangleMeshSA flat({Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2)}, {{0, 1, 2}, {1, 1, 2}});
    const PointDistanceMesh distances(flat, Transform());
    Vector3 closest(7, 7, 7);
    int face = 5;
    // The line through these corners is only about 0.82 away from the query, so infinity shows
    // that triangles without area are left out and not measured as segments. The point stays as it
    // was, while the face is set to -1.
    EXPECT_EQ(distances.GetClosestPoint(Vector3(0, 1, 0), closest, face), std::numeric_limits<float>::infinity());
    EXPECT_EQ(face, -1);
    EXPECT_EQ(closest, Vector3(7, 7, 7));

    const TriangleMeshSA square = UnitSquare();
    const PointDistanceMesh good(square, Transform());
    face = 5;
    // A sound mesh gives the same result for a NaN query: infinity and face -1.
    EXPECT_EQ(good.GetClosestPoint(Vector3(std::nanf(""), 0, 0), closest, face),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(face, -1);
}

TEST(PointDistanceMesh, MatchesBruteForceUnderATransform)
{
    const TriangleMeshSA mesh = Testing::RandomSoup(21, 3000, 4.0f);
    Transform transform = Transform::LookAt(Vector3(3, -1, 2), Vector3(0.6f, 0.0f, 0.8f), Vector3(0, 1, 0));
    const PointDistanceMesh distances(mesh, transform);
    Transform inverse;
    Geometry::InvertTransform(inverse, transform, true);

    std::mt19937 random(8);
    std::uniform_real_distribution<float> coordinate(-6.0f, 6.0f);
    for (int query = 0; query < 300; ++query)
    {
        const Vector3 p(coordinate(random), coordinate(random), coordinate(random));
        Vector3 closest;
        int face = -1;
        const float d = distances.GetClosestPoint(p, closest, face);
        // The mesh has usable triangles and the query is finite, so some face must be found.
        ASSERT_GE(face, 0);

        // Exact nearest distance in the mesh frame (rigid transform: the same in both frames).
        const Vector3 local = inverse.transformPoint(p);
        float exact = std::numeric_limits<float>::infinity();
        for (const auto& t : mesh.Triangles())
        {
            // The minimum is taken over squared distances; the root follows once, after the loop.
            exact = std::min(exact, Hirsuvel::GetClosestPointOnTriangle(local, mesh.Vertices()[t[0]],
                                                                        mesh.Vertices()[t[1]], mesh.Vertices()[t[2]]));
        }
        exact = std::sqrt(exact);
        // No point on the mesh can be nearer than the exact minimum, so going below it is allowed
        // only for rounding.
        ASSERT_GE(d, exact - 1e-3f);
        // The search may return a triangle that is slightly too far: about 1% or 0.001, whichever
        // is more. For an exact distance of 2 the limit is 2.02 plus the rounding margin, and for
        // 0.05 it is 0.051 plus that margin, since 1% would give only 0.0505.
        ASSERT_LE(d, std::max(exact / 0.990099f, exact + 0.001f) + 1e-3f) << query;
        // Here p and closest are in the query frame and d is in the mesh frame. They can be
        // compared only because this transform does not scale.
        EXPECT_NEAR((closest - p).length(), d, 1e-3f);
    }
}

TEST(PointDistanceMesh, ConcurrentQueries)
{
    const TriangleMeshSA mesh = Testing::RandomSoup(3, 2000, 3.0f);
    const PointDistanceMesh distances(mesh, ScaleAndMove(1.5f, Vector3(1, 2, 3)));
    std::vector<Vector3> queries;
    std::mt19937 random(1);
    std::uniform_real_distribution<float> coordinate(-5.0f, 8.0f);
    for (int k = 0; k < 2000; ++k)
    {
        queries.emplace_back(coordinate(random), coordinate(random), coordinate(random));
    }
    // Both vectors get their full size up front, so each concurrent call writes to its own element
    // and nothing is reallocated meanwhile.
    std::vector<int> serial(queries.size()), parallel(queries.size());
    for (std::size_t k = 0; k < queries.size(); ++k)
    {
        Vector3 closest;
        // The serial pass comes first and on the same object, which gives the reference faces
        // before any calls overlap.
        distances.GetClosestPoint(queries[k], closest, serial[k]);
    }
    Zantiv::Testing::RunInterleaved(queries.size(), 4,
                                    [&](std::size_t k)
                                    {
                                        Vector3 closest;
                                        // The mesh object is the only thing the calls share
                                        // besides the read-only queries, so a query that wrote to
                                        // common scratch data could change another one's face.
                                        distances.GetClosestPoint(queries[k], closest, parallel[k]);
                                    });
    EXPECT_EQ(serial, parallel);
}

// Roots that wander over a sphere by small and large steps, each searched with what was kept from the one before:
// every answer is the search's bit for bit, in a transformed frame too, and most small steps are answered from
// what was kept (which then stays as it was).
TEST(PointDistanceMesh, NearbyAnswersAreTheSearchesBitForBit)
{
    const Hirsuvel::InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 32, 64);
    for (const Transform& transform : {Transform(), ScaleAndMove(1.5f, Vector3(1, 2, 3))})
    {
        const PointDistanceMesh distances(sphere, transform);
        std::mt19937 random(17);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        // Lives across all the steps of one transform: each call reads what the previous one left
        // and may replace it. It starts anew for the other transform, since what it holds belongs
        // to one mesh object.
        PointDistanceMesh::NearbyAnswer kept;
        Vector3 root(0.0f, 1.0f, 0.0f);
        int answeredFromKept = 0;
        int smallSteps = 0;
        for (int step = 0; step < 20000; ++step)
        {
            // Step 0 is a jump as well, so the first call, with nothing kept yet, is not counted
            // among the small steps.
            const bool jump = step % 50 == 0;
            // The exponent runs from -3 to 0, so small steps are spread evenly by order of
            // magnitude from 0.00002 to 0.02. A draw of 0 gives 0.02 * 10^-1.5, about 0.0006.
            const float length = jump ? 0.5f : 0.02f * std::pow(10.0f, -3.0f * (0.5f + 0.5f * unit(random)));
            // Drawn into named variables because C++ leaves the order in which the arguments of
            // one call are evaluated open, and the coordinates could otherwise swap between
            // compilers.
            const float dx = unit(random);
            const float dy = unit(random);
            const float dz = unit(random);
            root = root + Vector3(dx, dy, dz) * length;
            // Back near the surface, within a few thousandths of it.
            root = root * ((1.0f + 0.003f * unit(random)) / root.length());
            const Vector3 query = transform.transformPoint(root);
            // Copied before the call, which may overwrite it, so that the two states can be
            // compared afterwards.
            const PointDistanceMesh::NearbyAnswer before = kept;
            Vector3 nearPoint(7, 7, 7);
            Vector3 nearCorners[3];
            // -2 is neither a face nor the -1 of an empty answer, so a call that failed to write
            // the face would show up.
            int nearFace = -2;
            const float nearDistance = distances.GetClosestTriangleNear(query, kept, nearPoint, nearFace, nearCorners);
            Vector3 point(7, 7, 7);
            Vector3 corners[3];
            int face = -2;
            const float distance = distances.GetClosestTriangle(query, point, face, corners);
            ASSERT_EQ(nearFace, face) << step;
            ASSERT_EQ(nearDistance, distance) << step;
            ASSERT_EQ(nearPoint, point) << step;
            for (int k = 0; k < 3; ++k)
            {
                ASSERT_EQ(nearCorners[k], corners[k]) << step;
            }
            ASSERT_EQ(kept.faceIndex, face) << step;
            if (!jump)
            {
                ++smallSteps;
                // Unchanged face, point and clearance count as an answer given from what was kept.
                // The test for a face of at least 0 leaves out a state that held no answer.
                answeredFromKept += before.faceIndex == kept.faceIndex && before.point == kept.point &&
                                            before.clearance == kept.clearance && before.faceIndex >= 0
                                        ? 1
                                        : 0;
            }
        }
        // Equal answers alone would also come from searching anew at each step, so this demands
        // that the kept answer is really used. With 400 jumps in 20000 steps there are 19600 small
        // ones, and more than 6533 must be answered that way, for each transform.
        EXPECT_GT(answeredFromKept, smallSteps / 3);
    }
    // A query without a triangle keeps nothing.
    const PointDistanceMesh distances(sphere, Transform());
    PointDistanceMesh::NearbyAnswer kept;
    Vector3 point;
    Vector3 corners[3];
    int face = 0;
    EXPECT_EQ(distances.GetClosestTriangleNear(Vector3(std::nanf(""), 0, 0), kept, point, face, corners),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(face, -1);
    EXPECT_EQ(kept.faceIndex, -1);
}

// Points where two triangles lie equally near (on the edge two triangles share, over two copies of one triangle,
// and near the sphere's poles), asked again and again with what was kept, and then moved by one unit in the last
// place: every answer is the search's bit for bit, a repeated point's included.
TEST(PointDistanceMesh, RepeatedPointsAtTiesKeepTheSearchesAnswers)
{
    // Faces 0 and 2 are the same triangle, so any point nearest to one is equally near to the
    // other.
    const TriangleMeshSA twins({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)},
                               {{0, 1, 2}, {0, 2, 3}, {0, 1, 2}});
    const Hirsuvel::InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 8, 16);
    const struct
    {
        // Held through the interface so that both kinds of mesh fit in one table; the meshes must
        // outlive it.
        const Hirsuvel::IPolygonMeshSA* mesh;
        Vector3 point;
    } cases[] = {
        {&twins, Vector3(0.5f, 0.5f, 0.01f)},     {&twins, Vector3(0.3f, 0.3f, 0.2f)},
        {&twins, Vector3(0.7f, 0.2f, 0.003f)},    {&twins, Vector3(0.25f, 0.75f, -0.004f)},
        {&sphere, Vector3(0.0f, 1.002f, 0.0f)},   {&sphere, Vector3(0.0f, -1.01f, 0.0f)},
        {&sphere, Vector3(0.001f, 0.999f, 0.0f)},
    };
    for (const auto& test : cases)
    {
        const PointDistanceMesh distances(*test.mesh, Transform());
        SCOPED_TRACE(testing::Message() << test.point[0] << " " << test.point[1] << " " << test.point[2]);
        PointDistanceMesh::NearbyAnswer kept;
        // Ask 0 has nothing kept, asks 1 and 2 repeat the point with what was kept, and ask 3
        // moves it slightly.
        for (int ask = 0; ask < 4; ++ask)
        {
            Vector3 query = test.point;
            if (ask == 3)
            {
                // All the x values are below 2, so this steps upwards. From 0.5 it adds 2^-24,
                // just enough to leave the diagonal for the side of face 0; from 0 it gives the
                // smallest positive float.
                query[0] = std::nextafter(query[0], 2.0f);
            }
            Vector3 nearPoint(7, 7, 7);
            Vector3 nearCorners[3];
            int nearFace = -2;
            const float nearDistance = distances.GetClosestTriangleNear(query, kept, nearPoint, nearFace, nearCorners);
            Vector3 point(7, 7, 7);
            Vector3 corners[3];
            int face = -2;
            const float distance = distances.GetClosestTriangle(query, point, face, corners);
            ASSERT_GE(face, 0) << ask;
            // No particular face is expected at a tie, only the one that the plain search picks.
            EXPECT_EQ(nearFace, face) << ask;
            EXPECT_EQ(nearDistance, distance) << ask;
            EXPECT_EQ(nearPoint, point) << ask;
            for (int c = 0; c < 3; ++c)
            {
                EXPECT_EQ(nearCorners[c], corners[c]) << ask;
            }
            EXPECT_EQ(kept.faceIndex, face) << ask;
        }
    }
}

// Points asked with nothing kept (the first search of every root), near a sphere, a soup of triangles and two
// copies of a square's triangles (ties the grid must not prove), one at a time and in batches, each asked twice:
// every answer is the search's bit for bit. Near the sphere most first answers come from the grid's nearest
// triangle, kept with its clearance for the next call.
TEST(PointDistanceMesh, FirstAnswersWithNothingKeptAreTheSearches)
{
    const Hirsuvel::InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 32, 64);
    const TriangleMeshSA soup = Testing::RandomSoup(5, 2000, 2.0f);
    const TriangleMeshSA twins({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)},
                               {{0, 1, 2}, {0, 2, 3}, {0, 1, 2}});
    const struct
    {
        const char* name;
        const Hirsuvel::IPolygonMeshSA* mesh;
        // In the mesh frame, like the spread; the points are transformed further down.
        Vector3 centre;
        float spread;             // how far from the centre the points lie at most, along each axis
        bool onSphere;            // the points are pulled to within a few thousandths of the unit sphere
        double keptWithClearance; // the share of first answers kept with a clearance at least
    } cases[] = {
        {"sphere", &sphere, Vector3(0, 0, 0), 1.0f, true, 0.6},
        {"soup", &soup, Vector3(0, 0, 0), 2.5f, false, 0.0},
        {"twins", &twins, Vector3(0.5f, 0.5f, 0.0f), 0.6f, false, 0.0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        const PointDistanceMesh distances(*test.mesh, ScaleAndMove(1.5f, Vector3(1, 2, 3)));
        std::mt19937 random(41);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        constexpr int count = 2000;
        std::vector<Vector3> queries;
        for (int k = 0; k < count; ++k)
        {
            const float x = unit(random);
            const float y = unit(random);
            const float z = unit(random);
            Vector3 local = test.centre + Vector3(x, y, z) * test.spread;
            if (test.onSphere)
            {
                local = local * ((1.0f + 0.004f * unit(random)) / local.length());
            }
            // Must be the same transform as the one given to the mesh, or the points would no
            // longer lie where the table places them.
            queries.push_back(ScaleAndMove(1.5f, Vector3(1, 2, 3)).transformPoint(local));
        }
        std::vector<PointDistanceMesh::NearbyAnswer> batchKept(count);
        std::vector<PointDistanceMesh::NearbyAnswer*> kept;
        for (PointDistanceMesh::NearbyAnswer& answer : batchKept)
        {
            // The batch call takes pointers to the kept answers, so batchKept must not grow once
            // these are taken.
            kept.push_back(&answer);
        }
        std::vector<PointDistanceMesh::FoundTriangle> found(count);
        int keptWithClearance = 0;
        // On the first ask the batch starts with nothing kept, on the second with what the first
        // one left.
        for (int ask = 0; ask < 2; ++ask)
        {
            distances.GetClosestTrianglesNear(queries.data(), count, kept.data(), found.data());
            for (int k = 0; k < count; ++k)
            {
                SCOPED_TRACE(testing::Message() << "ask " << ask << " point " << k);
                Vector3 point(7, 7, 7);
                Vector3 corners[3];
                int face = -2;
                const float distance = distances.GetClosestTriangle(queries[std::size_t(k)], point, face, corners);
                // Fresh for each point on both asks. On the second ask a batch answer that had
                // something kept is thus compared with a single one that had nothing.
                PointDistanceMesh::NearbyAnswer single;
                Vector3 singlePoint(7, 7, 7);
                Vector3 singleCorners[3];
                int singleFace = -2;
                const float singleDistance = distances.GetClosestTriangleNear(queries[std::size_t(k)], single,
                                                                              singlePoint, singleFace, singleCorners);
                const PointDistanceMesh::FoundTriangle& batch = found[std::size_t(k)];
                ASSERT_GE(face, 0);
                ASSERT_EQ(batch.faceIndex, face);
                ASSERT_EQ(batch.distance, distance);
                ASSERT_EQ(batch.closestPoint, point);
                ASSERT_EQ(singleFace, face);
                ASSERT_EQ(singleDistance, distance);
                ASSERT_EQ(singlePoint, point);
                for (int c = 0; c < 3; ++c)
                {
                    ASSERT_EQ(batch.corners[c], corners[c]);
                    ASSERT_EQ(singleCorners[c], corners[c]);
                }
                // On the second ask this also shows that repeating a point leaves the kept face
                // and clearance as a first call would set them.
                ASSERT_EQ(single.faceIndex, batchKept[std::size_t(k)].faceIndex);
                ASSERT_EQ(single.clearance, batchKept[std::size_t(k)].clearance);
                // Counted on the first ask only, so that each point counts once against the share
                // in the table.
                keptWithClearance += ask == 0 && single.clearance > 0.0f ? 1 : 0;
            }
        }
        EXPECT_GE(double(keptWithClearance), test.keptWithClearance * count);
    }
}

// Roots wandering over a sphere side by side, answered a batch at a time (of every size up to a few groups, a NaN
// root among them) and one at a time with copies of what was kept: the same answers and the same kept answers bit
// for bit.
TEST(PointDistanceMesh, BatchesOfNearbyAnswersAreTheSingleAnswers)
{
    const Hirsuvel::InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 32, 64);
    const PointDistanceMesh distances(sphere, ScaleAndMove(1.5f, Vector3(1, 2, 3)));
    constexpr int count = 150;
    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vector3> roots(count);
    std::vector<PointDistanceMesh::NearbyAnswer> batchKept(count);
    // A second set of kept answers with the same history: both sets must see the same queries in
    // the same order, or they would drift apart for reasons other than batching.
    std::vector<PointDistanceMesh::NearbyAnswer> singleKept(count);
    for (Vector3& root : roots)
    {
        const float x = unit(random);
        const float y = unit(random);
        const float z = unit(random);
        root = Vector3(x, y, z) / Vector3(x, y, z).length();
    }
    for (int step = 0; step < 200; ++step)
    {
        std::vector<Vector3> queries(count);
        for (int k = 0; k < count; ++k)
        {
            const float x = unit(random);
            const float y = unit(random);
            const float z = unit(random);
            // Every 20th step is long enough to leave most kept answers behind, and the steps
            // between are short enough to reuse them.
            roots[std::size_t(k)] = roots[std::size_t(k)] + Vector3(x, y, z) * (step % 20 == 0 ? 0.3f : 0.002f);
            roots[std::size_t(k)] =
                roots[std::size_t(k)] * ((1.0f + 0.004f * unit(random)) / roots[std::size_t(k)].length());
            queries[std::size_t(k)] = ScaleAndMove(1.5f, Vector3(1, 2, 3)).transformPoint(roots[std::size_t(k)]);
        }
        if (step % 7 == 3)
        {
            // Only the query becomes NaN, not the root, so the walk goes on from a finite place.
            // The index is that of the last root in this step's batch: step 10 uses 11 roots and
            // spoils number 10.
            queries[std::size_t(step % count)] = Vector3(std::nanf(""), 0, 0);
        }
        // Batch sizes run from 1 to 150 and then from 1 to 50. Roots beyond the batch still move,
        // so their kept answers age: root 30 is asked up to step 149 and then not again before
        // step 180.
        const int used = 1 + step % count;
        std::vector<PointDistanceMesh::NearbyAnswer*> kept(static_cast<std::size_t>(used));
        for (int k = 0; k < used; ++k)
        {
            kept[std::size_t(k)] = &batchKept[std::size_t(k)];
        }
        std::vector<PointDistanceMesh::FoundTriangle> found(static_cast<std::size_t>(used));
        distances.GetClosestTrianglesNear(queries.data(), used, kept.data(), found.data());
        for (int k = 0; k < used; ++k)
        {
            SCOPED_TRACE(testing::Message() << "step " << step << " root " << k);
            Vector3 point(7, 7, 7);
            Vector3 corners[3];
            int face = -2;
            const float distance = distances.GetClosestTriangleNear(queries[std::size_t(k)], singleKept[std::size_t(k)],
                                                                    point, face, corners);
            const PointDistanceMesh::FoundTriangle& batch = found[std::size_t(k)];
            ASSERT_EQ(batch.faceIndex, face);
            // Compared apart from the value, because NaN is not equal to itself. Without a face,
            // the point and corners are not compared at all.
            ASSERT_EQ(std::isnan(batch.distance), std::isnan(distance));
            if (face >= 0)
            {
                ASSERT_EQ(batch.distance, distance);
                ASSERT_EQ(batch.closestPoint, point);
                for (int c = 0; c < 3; ++c)
                {
                    ASSERT_EQ(batch.corners[c], corners[c]);
                }
            }
            ASSERT_EQ(batchKept[std::size_t(k)].faceIndex, singleKept[std::size_t(k)].faceIndex);
            ASSERT_EQ(batchKept[std::size_t(k)].clearance, singleKept[std::size_t(k)].clearance);
            // Compares bytes because == on floats would reject two equal NaNs and accept 0 for -0,
            // and the kept points have to agree in every bit.
            ASSERT_EQ(std::memcmp(&batchKept[std::size_t(k)].point, &singleKept[std::size_t(k)].point, sizeof(Vector3)),
                      0);
        }
    }
}

} // namespace PointDistanceMeshTests
