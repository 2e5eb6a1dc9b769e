/*
 * Checks the normals of faces, vertices and edges of triangle meshes, along with the areas,
 * lengths, angles and edge lists they are built from. Face normals are computed first and passed
 * on to the vertex and edge routines, which weigh and sum them. Small meshes with results known by
 * hand cover the weightings and the degenerate faces; a sphere large enough for threads is
 * compared with the same work done in small parts. The last test covers the exceptions for bad
 * indices and missing normals.
 */
#include "Geometry/SignedDistance/MeshNormals.h"

#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace Zantiv::Geometry
{
namespace MeshNormalsTests
{

namespace
{

using Testing::MakeCube;
using Testing::MakeSphere;
using Testing::TriangleMesh;

constexpr double kPi = 3.14159265358979323846;

// A right angle at vertex 0 with legs 2 and 1, counter-clockwise seen from +z: the normal is (0,
// 0, 1) and the double area 2.
TriangleMesh SingleTriangle()
{
    TriangleMesh mesh;
    mesh.V.resize(3, 3);
    mesh.V << 0, 0, 0, 2, 0, 0, 0, 1, 0;
    mesh.F.resize(1, 3);
    mesh.F << 0, 1, 2;
    return mesh;
}

TEST(MeshNormalsTest, SingleTriangleSharesItsNormalWithVerticesAndEdges)
{
    const TriangleMesh mesh = SingleTriangle();
    Eigen::MatrixX3d faceNormals;
    // The third argument is the normal given to faces that have none of their own; it plays no
    // part for this sound triangle.
    ComputeFaceNormals(mesh.V, mesh.F, Eigen::RowVector3d::Zero(), faceNormals);
    ASSERT_EQ(faceNormals.rows(), 1);
    EXPECT_EQ(faceNormals.row(0), Eigen::RowVector3d(0, 0, 1));

    for (auto weighting : {VertexNormalWeighting::Uniform, VertexNormalWeighting::Area, VertexNormalWeighting::Angle})
    {
        Eigen::MatrixX3d vertexNormals;
        ComputeVertexNormals(mesh.V, mesh.F, weighting, faceNormals, vertexNormals);
        ASSERT_EQ(vertexNormals.rows(), 3);
        for (int v = 0; v < 3; ++v)
        {
            EXPECT_TRUE(vertexNormals.row(v).isApprox(Eigen::RowVector3d(0, 0, 1)));
        }
    }

    Eigen::MatrixX3d edgeNormals;
    Eigen::MatrixX2i E;
    Eigen::VectorXi edgeSlotMap;
    // Returns the distinct edges in E and, in the slot map, the row of E for each side of each
    // face.
    ComputeEdgeNormals(mesh.V, mesh.F, EdgeNormalWeighting::Uniform, faceNormals, edgeNormals, E, edgeSlotMap);
    ASSERT_EQ(E.rows(), 3);
    ASSERT_EQ(edgeSlotMap.size(), 3);
    for (int j = 0; j < 3; ++j)
    {
        // The edge opposite corner j joins corners j + 1 and j + 2, in the face's orientation.
        const Eigen::RowVector2i edge = E.row(edgeSlotMap(j));
        EXPECT_EQ(edge, Eigen::RowVector2i(mesh.F(0, (j + 1) % 3), mesh.F(0, (j + 2) % 3)));
        EXPECT_EQ(edgeNormals.row(edgeSlotMap(j)), Eigen::RowVector3d(0, 0, 1));
    }
    // Under area weighting the edge normal carries the face's double area, 2.
    ComputeEdgeNormals(mesh.V, mesh.F, EdgeNormalWeighting::Area, faceNormals, edgeNormals, E, edgeSlotMap);
    EXPECT_EQ(edgeNormals.row(0), Eigen::RowVector3d(0, 0, 2));
}

TEST(MeshNormalsTest, CubeHasEighteenEdgesWithSummedNormals)
{
    const TriangleMesh cube = MakeCube(1.0);
    Eigen::MatrixX3d faceNormals;
    ComputeFaceNormals(cube.V, cube.F, Eigen::RowVector3d::Zero(), faceNormals);
    Eigen::MatrixX3d edgeNormals;
    Eigen::MatrixX2i E;
    Eigen::VectorXi edgeSlotMap;
    ComputeEdgeNormals(cube.V, cube.F, EdgeNormalWeighting::Uniform, faceNormals, edgeNormals, E, edgeSlotMap);
    ASSERT_EQ(E.rows(), 18);
    // Twelve faces with three sides each, while E holds each shared side once: 36 / 2 = 18.
    ASSERT_EQ(edgeSlotMap.size(), 36);

    int diagonals = 0;
    int cubeEdges = 0;
    for (Eigen::Index u = 0; u < E.rows(); ++u)
    {
        const Eigen::RowVector3d a = cube.V.row(E(u, 0));
        const Eigen::RowVector3d b = cube.V.row(E(u, 1));
        // The outward direction of the edge: the midpoint with its zero coordinates dropped.
        const Eigen::RowVector3d middle = 0.5 * (a + b);
        const double length = (a - b).norm();
        // The cube spans -1 to 1, so its own edges have length 2 and the diagonals that split its
        // sides about 2.83.
        if (std::abs(length - 2.0) < 1e-12)
        {
            ++cubeEdges;
            // At a cube edge two perpendicular normals meet: (1, 0, 0) + (0, 1, 0) is (1, 1, 0),
            // the edge's midpoint. The sum is not normalized.
            EXPECT_TRUE(edgeNormals.row(u).isApprox(middle)) << edgeNormals.row(u);
        }
        else
        {
            ++diagonals;
            // Both faces beside a diagonal have the same normal, so the sum is twice it, and the
            // diagonal's midpoint is the centre of the side, for example (1, 0, 0).
            EXPECT_TRUE(edgeNormals.row(u).isApprox(2.0 * middle)) << edgeNormals.row(u);
        }
    }
    EXPECT_EQ(cubeEdges, 12);
    EXPECT_EQ(diagonals, 6);

    // Every face edge maps to a distinct edge with the same two vertices.
    for (Eigen::Index f = 0; f < cube.F.rows(); ++f)
    {
        for (int j = 0; j < 3; ++j)
        {
            // The slot map runs through all faces for corner 0, then for corner 1, then for corner
            // 2. With 12 faces, corner 2 of face 5 is at 2 * 12 + 5 = 29.
            const Eigen::RowVector2i edge = E.row(edgeSlotMap(j * cube.F.rows() + f));
            // A set, because the two faces sharing an edge run along it in opposite directions and
            // E keeps only one of them.
            const std::set<int> expected = {cube.F(f, (j + 1) % 3), cube.F(f, (j + 2) % 3)};
            EXPECT_EQ((std::set<int>{edge(0), edge(1)}), expected);
        }
    }

    // Angle weighting gives every corner its three sides equally: the normal points along the diagonal.
    Eigen::MatrixX3d vertexNormals;
    // A side contributes 90 degrees at a corner whether one triangle fills it or two of 45 degrees
    // do, so the way the sides are split does not matter.
    ComputeVertexNormals(cube.V, cube.F, VertexNormalWeighting::Angle, faceNormals, vertexNormals);
    for (Eigen::Index v = 0; v < cube.V.rows(); ++v)
    {
        EXPECT_TRUE(vertexNormals.row(v).isApprox(cube.V.row(v) / std::sqrt(3.0), 1e-12)) << vertexNormals.row(v);
    }
}

TEST(MeshNormalsTest, WeightingsDifferOnAnUnevenHinge)
{
    // Two faces meet at vertex 0: a large one in the plane z = 0 and a small one in the plane x = 0.
    Eigen::MatrixX3d V(5, 3);
    V << 0, 0, 0, //
        4, 0, 0,  //
        0, 4, 0,  //
        0, 1, 0,  //
        0, 0, 1;
    Eigen::MatrixX3i F(2, 3);
    // Both faces have a right angle at vertex 0, so angle weighting agrees with uniform weighting
    // there and only the areas tell the faces apart. The face normals are (0, 0, 1) and (1, 0, 0).
    F << 0, 1, 2, //
        0, 3, 4;
    Eigen::MatrixX3d faceNormals;
    ComputeFaceNormals(V, F, Eigen::RowVector3d::Zero(), faceNormals);
    struct Case
    {
        VertexNormalWeighting weighting;
        Eigen::RowVector3d expected;
    };
    const double s = 1.0 / std::sqrt(2.0);
    const Case cases[] = {
        {VertexNormalWeighting::Uniform, Eigen::RowVector3d(s, 0, s)},
        {VertexNormalWeighting::Angle, Eigen::RowVector3d(s, 0, s)},
        // Double areas 16 and 1.
        {VertexNormalWeighting::Area, Eigen::RowVector3d(1, 0, 16).normalized()},
        // Any other code weighs by area.
        {static_cast<VertexNormalWeighting>(7), Eigen::RowVector3d(1, 0, 16).normalized()},
    };
    for (const Case& c : cases)
    {
        Eigen::MatrixX3d vertexNormals;
        ComputeVertexNormals(V, F, c.weighting, faceNormals, vertexNormals);
        EXPECT_TRUE(vertexNormals.row(0).isApprox(c.expected, 1e-12))
            << static_cast<int>(c.weighting) << ": " << vertexNormals.row(0);
    }
}

TEST(MeshNormalsTest, DegenerateFacesAreGuarded)
{
    // Face 0 is sound; face 1 has collinear corners; face 2 has two coincident corners (vertex 5 = vertex 4);
    // vertex 6 belongs to no face; face 3 has a corner at not-a-number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Eigen::MatrixX3d V(8, 3);
    V << 0, 0, 0, //
        1, 0, 0,  //
        0, 1, 0,  //
        2, 0, 0,  //
        5, 5, 5,  //
        5, 5, 5,  //
        9, 9, 9,  //
        nan, 0, 0;
    Eigen::MatrixX3i F(4, 3);
    F << 0, 1, 2, //
        0, 1, 3,  //
        4, 5, 0,  //
        7, 1, 2;
    // Not of unit length on purpose: the exact comparisons below show that the fallback is stored
    // as given, without being normalized.
    const Eigen::RowVector3d fallback(7, 8, 9);
    Eigen::MatrixX3d faceNormals;
    ComputeFaceNormals(V, F, fallback, faceNormals);
    EXPECT_EQ(faceNormals.row(0), Eigen::RowVector3d(0, 0, 1));
    EXPECT_EQ(faceNormals.row(1), fallback);
    EXPECT_EQ(faceNormals.row(2), fallback);
    EXPECT_EQ(faceNormals.row(3), fallback);

    // Recomputed with a zero fallback, since the vertex sums below would otherwise take in (7, 8,
    // 9) from the degenerate faces.
    ComputeFaceNormals(V, F, Eigen::RowVector3d::Zero(), faceNormals);
    for (auto weighting : {VertexNormalWeighting::Uniform, VertexNormalWeighting::Area, VertexNormalWeighting::Angle})
    {
        Eigen::MatrixX3d vertexNormals;
        ComputeVertexNormals(V, F, weighting, faceNormals, vertexNormals);
        // Zero normals alone do not ensure this: the area of the face at not-a-number is itself
        // not a number, and that times zero stays so. Such weights have to be kept out of the
        // sums.
        ASSERT_TRUE(vertexNormals.allFinite()) << static_cast<int>(weighting) << "\n" << vertexNormals;
        // The degenerate faces add nothing to the sound face's vertices.
        for (int v : {0, 1, 2})
        {
            EXPECT_TRUE(vertexNormals.row(v).isApprox(Eigen::RowVector3d(0, 0, 1)));
        }
        // Vertices of degenerate faces only, or of none, have no normal: the zero vector.
        for (int v : {3, 4, 5, 6, 7})
        {
            // Their sums have length zero, and dividing by it would give not-a-number instead.
            EXPECT_EQ(vertexNormals.row(v), Eigen::RowVector3d::Zero());
        }
    }

    Eigen::MatrixX3d edgeNormals;
    Eigen::MatrixX2i E;
    Eigen::VectorXi edgeSlotMap;
    for (auto weighting : {EdgeNormalWeighting::Uniform, EdgeNormalWeighting::Area})
    {
        ComputeEdgeNormals(V, F, weighting, faceNormals, edgeNormals, E, edgeSlotMap);
        // The list also has edges that belong to degenerate faces only, so this covers sums with
        // no sound face in them.
        EXPECT_TRUE(edgeNormals.allFinite()) << edgeNormals;
    }
}

TEST(MeshNormalsTest, MeasuresOfAFace)
{
    const TriangleMesh mesh = SingleTriangle();
    Eigen::VectorXd doubleAreas;
    GetDoubleAreas(mesh.V, mesh.F, doubleAreas);
    EXPECT_DOUBLE_EQ(doubleAreas(0), 2.0);

    Eigen::MatrixX3d squaredLengths;
    GetSquaredEdgeLengths(mesh.V, mesh.F, squaredLengths);
    // Column j is the side opposite corner j: 2² + 1² = 5 opposite the right angle, then 1 and 4.
    EXPECT_EQ(squaredLengths.row(0), Eigen::RowVector3d(5, 1, 4));

    Eigen::MatrixX3d angles;
    // Takes the squared lengths, not the mesh, which lets the rows below be made up freely.
    GetInternalAngles(squaredLengths, angles);
    EXPECT_NEAR(angles(0, 0), kPi / 2, 1e-15);
    // At corner 1 the opposite leg is 1 and the adjacent one 2.
    EXPECT_NEAR(angles(0, 1), std::atan(0.5), 1e-15);
    EXPECT_NEAR(angles.row(0).sum(), kPi, 1e-14);

    // Flat corners whose cosine rounds past ±1 still get angles; a zero-length edge gives none.
    // Corners on one line at 0, a and a + b: the cosines of two corners round to ±(1 + 2^-52).
    const double a = 0.13436424411240122;
    const double p2 = a + 0.8474337369372327;
    Eigen::MatrixX3d flat(3, 3);
    // The first row has its middle corner between the other two, so its angles are 0, pi and 0.
    // The second is a needle with one tiny side, the third has a side of length zero.
    flat << (a - p2) * (a - p2), p2 * p2, a * a, //
        1e-300, 1.0, 1.0,                        //
        0.0, 1.0, 1.0;
    GetInternalAngles(flat, angles);
    // The arc cosine of anything above 1 is not a number, so an exact 0 here means the cosine was
    // limited to 1 first.
    EXPECT_EQ(angles(0, 0), 0.0);
    EXPECT_NEAR(angles(0, 1), kPi, 1e-15);
    EXPECT_TRUE(angles.row(0).allFinite()) << angles.row(0);
    EXPECT_TRUE(angles.row(1).allFinite());
    // The cosine at an end of the zero-length side is (0 + 1 - 1) / (2 * 0 * 1), that is 0 / 0.
    // Limiting the cosine must let this through and not turn it into an angle.
    EXPECT_TRUE(std::isnan(angles(2, 1)));
    EXPECT_TRUE(std::isnan(angles(2, 2)));

    Eigen::MatrixX2i edges;
    GetOrientedEdges(mesh.F, edges);
    Eigen::MatrixX2i expected(3, 2);
    // The sides opposite corners 0, 1 and 2, each in the direction the face runs: 1 to 2, 2 to 0,
    // 0 to 1.
    expected << 1, 2, 2, 0, 0, 1;
    EXPECT_EQ(edges, expected);
}

TEST(MeshNormalsTest, ParallelLoopsGiveTheSameBitsAsSerialParts)
{
    // 7920 faces: the edge lengths and angles are computed on threads; parts of 495 faces run serially.
    const TriangleMesh sphere = MakeSphere(1.3, 45, 88);
    // Guards the premise of the test: on a much smaller sphere both computations might run
    // serially and the comparison would prove nothing.
    ASSERT_GE(sphere.F.rows(), 2000);
    Eigen::MatrixX3d lengths;
    GetSquaredEdgeLengths(sphere.V, sphere.F, lengths);
    Eigen::MatrixX3d angles;
    GetInternalAngles(lengths, angles);
    const Eigen::Index part = 495;
    for (Eigen::Index begin = 0; begin < sphere.F.rows(); begin += part)
    {
        // 7920 / 495 is exactly 16 parts; the minimum keeps the last one in range should the
        // sphere's size change.
        const Eigen::Index count = std::min(part, sphere.F.rows() - begin);
        const Eigen::MatrixX3i faces = sphere.F.middleRows(begin, count);
        Eigen::MatrixX3d partLengths;
        GetSquaredEdgeLengths(sphere.V, faces, partLengths);
        // Matrix equality has no tolerance, so even a last-bit difference between the threaded and
        // the serial path fails.
        ASSERT_EQ(partLengths, lengths.middleRows(begin, count));
        Eigen::MatrixX3d partAngles;
        GetInternalAngles(partLengths, partAngles);
        ASSERT_EQ(partAngles, angles.middleRows(begin, count));
    }

    // The distinct edges (more than 1000, filled on threads) each keep the orientation of a face using them.
    Eigen::MatrixX3d faceNormals;
    ComputeFaceNormals(sphere.V, sphere.F, Eigen::RowVector3d::Zero(), faceNormals);
    Eigen::MatrixX3d edgeNormals;
    Eigen::MatrixX2i E;
    Eigen::VectorXi edgeSlotMap;
    ComputeEdgeNormals(sphere.V, sphere.F, EdgeNormalWeighting::Uniform, faceNormals, edgeNormals, E, edgeSlotMap);
    // A closed mesh: V − E + F = 2.
    EXPECT_EQ(sphere.V.rows() - E.rows() + sphere.F.rows(), 2);
    // Holds the sides of all faces as directed pairs. On a closed mesh both directions of an edge
    // are present, so the test does not depend on which of the two faces gave E its orientation.
    std::set<std::pair<int, int>> oriented;
    for (Eigen::Index f = 0; f < sphere.F.rows(); ++f)
    {
        for (int j = 0; j < 3; ++j)
        {
            oriented.emplace(sphere.F(f, (j + 1) % 3), sphere.F(f, (j + 2) % 3));
        }
    }
    for (Eigen::Index u = 0; u < E.rows(); ++u)
    {
        // A pair assembled from two different edges, as a mix-up between threads could give, would
        // in general not be found here.
        ASSERT_EQ(oriented.count({E(u, 0), E(u, 1)}), 1u);
    }
}

TEST(MeshNormalsTest, RefusesFacesThatNameNoVertex)
{
    const TriangleMesh mesh = SingleTriangle();
    Eigen::MatrixX3i bad = mesh.F;
    // The mesh has vertices 0 to 2, so 3 is the first index past the end.
    bad(0, 2) = 3;
    Eigen::MatrixX3d out;
    Eigen::VectorXd areas;
    EXPECT_THROW(ComputeFaceNormals(mesh.V, bad, Eigen::RowVector3d::Zero(), out), std::out_of_range);
    EXPECT_THROW(GetDoubleAreas(mesh.V, bad, areas), std::out_of_range);
    EXPECT_THROW(GetSquaredEdgeLengths(mesh.V, bad, out), std::out_of_range);
    bad(0, 2) = -1;
    EXPECT_THROW(GetDoubleAreas(mesh.V, bad, areas), std::out_of_range);

    // No rows for a mesh of one face. The indices are valid here, so the mismatch in size has an
    // exception type of its own.
    const Eigen::MatrixX3d noNormals(0, 3);
    EXPECT_THROW(ComputeVertexNormals(mesh.V, mesh.F, VertexNormalWeighting::Angle, noNormals, out),
                 std::invalid_argument);
    Eigen::MatrixX2i E;
    Eigen::VectorXi edgeSlotMap;
    EXPECT_THROW(ComputeEdgeNormals(mesh.V, mesh.F, EdgeNormalWeighting::Uniform, noNormals, out, E, edgeSlotMap),
                 std::invalid_argument);
}

} // namespace

} // namespace MeshNormalsTests
} // namespace Zantiv::Geometry
