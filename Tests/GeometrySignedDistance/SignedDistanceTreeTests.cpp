#include "Geometry/SignedDistance/SignedDistanceTree.h"

#include "Geometry/SignedDistance/NearVertexGrid.h"
#include "TestMeshes.h"
#include "Tests/Support/RunInterleaved.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace Zantiv::Geometry
{
namespace SignedDistanceTreeTests
{

namespace
{

using Testing::TriangleMesh;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::unique_ptr<SignedDistanceTree> Prepared(const TriangleMesh& mesh)
{
    auto tree = std::make_unique<SignedDistanceTree>();
    tree->V = mesh.V;
    tree->F = mesh.F;
    tree->Prepare();
    return tree;
}

struct Answers
{
    Eigen::VectorXd S;
    Eigen::VectorXi I;
    Eigen::MatrixX3d C;
    Eigen::MatrixX3d N;
};

Answers Query(const SignedDistanceTree& tree, const Eigen::MatrixX3d& points)
{
    Answers answers;
    tree.SignedDistance(points, answers.S, answers.I, answers.C, answers.N);
    return answers;
}

// One point per call, from threadCount threads at once.
Answers QueryPointByPoint(const SignedDistanceTree& tree, const Eigen::MatrixX3d& points, int threadCount)
{
    Answers answers{Eigen::VectorXd(points.rows()), Eigen::VectorXi(points.rows()), Eigen::MatrixX3d(points.rows(), 3),
                    Eigen::MatrixX3d(points.rows(), 3)};
    Zantiv::Testing::RunInterleaved(points.rows(), threadCount,
                                    [&](Eigen::Index i)
                                    {
                                        const Answers one = Query(tree, points.row(i));
                                        answers.S(i) = one.S(0);
                                        answers.I(i) = one.I(0);
                                        answers.C.row(i) = one.C.row(0);
                                        answers.N.row(i) = one.N.row(0);
                                    });
    return answers;
}

// Points spread through a box around the mesh plus points jittered just off its vertices.
Eigen::MatrixX3d QueryPoints(const TriangleMesh& mesh, std::mt19937& random, int count, double lo, double hi)
{
    Eigen::MatrixX3d points = Testing::RandomPoints(random, count, lo, hi);
    std::uniform_int_distribution<int> vertex(0, static_cast<int>(mesh.V.rows()) - 1);
    std::normal_distribution<double> jitter(0.0, 0.02);
    for (int i = 0; i < count; i += 3)
    {
        points.row(i) = mesh.V.row(vertex(random)) + Eigen::RowVector3d(jitter(random), jitter(random), jitter(random));
    }
    return points;
}

// Distance against every triangle, sign against the winding number, closest point and face consistent.
void ExpectMatchesClosedReference(const TriangleMesh& mesh, const Eigen::MatrixX3d& points)
{
    const auto tree = Prepared(mesh);
    const Answers answers = Query(*tree, points);
    int inside = 0;
    for (Eigen::Index i = 0; i < points.rows(); ++i)
    {
        const Eigen::RowVector3d q = points.row(i);
        const double distance = Testing::BruteForceDistance(mesh, q);
        ASSERT_NEAR(std::abs(answers.S(i)), distance, 1e-12) << "point " << i << ": " << q;
        ASSERT_GE(answers.I(i), 0);
        ASSERT_LT(answers.I(i), mesh.F.rows());
        ASSERT_NEAR((q - answers.C.row(i)).norm(), distance, 1e-12);
        const int f = answers.I(i);
        const Eigen::RowVector3d onFace = Testing::ReferenceClosestPoint(
            q, mesh.V.row(mesh.F(f, 0)), mesh.V.row(mesh.F(f, 1)), mesh.V.row(mesh.F(f, 2)));
        ASSERT_LT((onFace - answers.C.row(i)).norm(), 1e-9);
        if (distance > 1e-9)
        {
            const bool isInside = Testing::WindingNumber(mesh, q) > 0.5;
            inside += isInside ? 1 : 0;
            ASSERT_EQ(answers.S(i) < 0, isInside) << "point " << i << ": " << q << ", S = " << answers.S(i);
        }
    }
    // The point sets reach both sides.
    EXPECT_GT(inside, points.rows() / 20);
    EXPECT_LT(inside, points.rows() - points.rows() / 20);
}

TEST(SignedDistanceTreeTest, ClosedMeshesMatchBruteForceAndWindingNumbers)
{
    std::mt19937 random(1);
    {
        const TriangleMesh cube = Testing::MakeCube(1.0);
        ExpectMatchesClosedReference(cube, QueryPoints(cube, random, 3000, -1.6, 1.6));
    }
    {
        const TriangleMesh sphere = Testing::MakeSphere(1.0, 16, 24);
        ExpectMatchesClosedReference(sphere, QueryPoints(sphere, random, 2000, -1.4, 1.4));
    }
    {
        const TriangleMesh torus = Testing::MakeTorus(1.0, 0.35, 32, 12);
        ExpectMatchesClosedReference(torus, QueryPoints(torus, random, 2000, -1.5, 1.5));
    }
}

TEST(SignedDistanceTreeTest, CubeCornersAndEdgesUseTheirPseudonormals)
{
    const TriangleMesh cube = Testing::MakeCube(1.0);
    const auto tree = Prepared(cube);
    // Vertex 7 is the corner (1, 1, 1).
    Eigen::MatrixX3d points(6, 3);
    points << 1.1, 1.2, 1.3,  // outside, nearest to the corner
        0.9, 0.95, 0.99,      // inside, nearest to the corner's faces
        1.5, 1.5, 0.0,        // outside, nearest to the edge x = y = 1
        1.0, 1.0, 1.0,        // the corner itself
        0.0, 0.0, 0.0,        // the centre
        1.0 + 1e-9, 1.0, 0.3; // just outside an edge
    const Answers answers = Query(*tree, points);

    EXPECT_NEAR(answers.S(0), std::sqrt(0.01 + 0.04 + 0.09), 1e-15);
    EXPECT_EQ(answers.C.row(0), Eigen::RowVector3d(1, 1, 1));
    EXPECT_TRUE(answers.N.row(0).isApprox(tree->vertexNormals.row(7)));
    EXPECT_TRUE(answers.N.row(0).isApprox(Eigen::RowVector3d(1, 1, 1).normalized()));

    EXPECT_NEAR(answers.S(1), -0.01, 1e-15);

    EXPECT_NEAR(answers.S(2), std::sqrt(0.5), 1e-15);
    EXPECT_TRUE(answers.N.row(2).isApprox(Eigen::RowVector3d(1, 1, 0))) << answers.N.row(2);

    // On the surface the product with the pseudonormal is 0: outside, +0.
    EXPECT_EQ(answers.S(3), 0.0);
    EXPECT_FALSE(std::signbit(answers.S(3)));
    EXPECT_EQ(answers.C.row(3), Eigen::RowVector3d(1, 1, 1));

    EXPECT_EQ(answers.S(4), -1.0);
    EXPECT_NEAR(answers.S(5), 1e-9, 1e-15);
}

TEST(SignedDistanceTreeTest, OpenMeshesTakeTheSideOfTheirOrientation)
{
    std::mt19937 random(3);
    // A flat square facing +z: every pseudonormal is +z, so the sign is the side of the plane, also beyond the
    // boundary; points level with the plane count as outside.
    const TriangleMesh plane = Testing::MakePlane(1.0, 6);
    const auto planeTree = Prepared(plane);
    const Eigen::MatrixX3d points = Testing::RandomPoints(random, 2000, -2.0, 2.0);
    const Answers answers = Query(*planeTree, points);
    for (Eigen::Index i = 0; i < points.rows(); ++i)
    {
        const Eigen::RowVector3d q = points.row(i);
        ASSERT_NEAR(std::abs(answers.S(i)), Testing::BruteForceDistance(plane, q), 1e-12);
        ASSERT_EQ(answers.S(i) < 0, q(2) < 0) << q;
    }
    Eigen::MatrixX3d level(2, 3);
    level << 3, 0.5, 0, //
        0.2, 0.3, 0;
    const Answers onLevel = Query(*planeTree, level);
    EXPECT_EQ(onLevel.S(0), 2.0);
    EXPECT_EQ(onLevel.S(1), 0.0);

    // An open bowl (upper hemisphere, outward): inside the bowl is negative, outside positive, measured against
    // the distance to every triangle.
    const TriangleMesh bowl = Testing::MakeHemisphere(1.0, 8, 24);
    const auto bowlTree = Prepared(bowl);
    const Eigen::MatrixX3d bowlPoints = Testing::RandomPoints(random, 3000, -1.5, 1.5);
    const Answers bowlAnswers = Query(*bowlTree, bowlPoints);
    int checked = 0;
    for (Eigen::Index i = 0; i < bowlPoints.rows(); ++i)
    {
        const Eigen::RowVector3d q = bowlPoints.row(i);
        ASSERT_NEAR(std::abs(bowlAnswers.S(i)), Testing::BruteForceDistance(bowl, q), 1e-12);
        if (q(2) > 0.2 && (q.norm() < 0.85 || q.norm() > 1.15))
        {
            ++checked;
            ASSERT_EQ(bowlAnswers.S(i) < 0, q.norm() < 0.85) << q;
        }
    }
    EXPECT_GT(checked, 200);
}

TEST(SignedDistanceTreeTest, SmallTrianglesRecogniseVerticesAndEdgesByDistance)
{
    // Sides of 0.005: every face's double area is 2.5e-5, below the 1e-4 limit of the barycentric test.
    const TriangleMesh cube = Testing::MakeCube(0.0025);
    const auto tree = Prepared(cube);
    Eigen::MatrixX3d points(4, 3);
    points << 0.003, 0.004, 0.005, // nearest to the corner (h, h, h)
        0.004, 0.004, 0.0,         // nearest to the edge x = y = h
        0.001, 0.0005, 0.004,      // nearest to the top side, off its diagonal
        0.001, 0.002, 0.0024;      // inside, near the top side
    const Answers answers = Query(*tree, points);
    EXPECT_GT(answers.S(0), 0);
    EXPECT_TRUE(answers.N.row(0).isApprox(tree->vertexNormals.row(7)));
    EXPECT_GT(answers.S(1), 0);
    EXPECT_TRUE(answers.N.row(1).isApprox(Eigen::RowVector3d(1, 1, 0))) << answers.N.row(1);
    EXPECT_NEAR(answers.S(2), 0.0015, 1e-15);
    EXPECT_EQ(answers.N.row(2), Eigen::RowVector3d(0, 0, 1));
    EXPECT_NEAR(answers.S(3), -0.0001, 1e-15);
}

TEST(SignedDistanceTreeTest, DegenerateTrianglesNeverProduceNotANumber)
{
    // A cube with three degenerate faces added: one with two corners at one vertex, one with collinear corners
    // along an edge, one with all corners at one vertex.
    TriangleMesh mesh = Testing::MakeCube(1.0);
    const Eigen::Index n = mesh.V.rows();
    mesh.V.conservativeResize(n + 1, 3);
    mesh.V.row(n) = Eigen::RowVector3d(1, 1, 0); // the middle of the edge from vertex 3 to vertex 7
    const Eigen::Index m = mesh.F.rows();
    mesh.F.conservativeResize(m + 3, 3);
    mesh.F.row(m) << 7, 7, 1;
    mesh.F.row(m + 1) << 3, static_cast<int>(n), 7;
    mesh.F.row(m + 2) << 0, 0, 0;
    const auto tree = Prepared(mesh);
    EXPECT_TRUE(tree->faceNormals.allFinite());
    EXPECT_TRUE(tree->vertexNormals.allFinite());
    EXPECT_TRUE(tree->edgeNormals.allFinite());

    std::mt19937 random(17);
    Eigen::MatrixX3d points = QueryPoints(mesh, random, 3000, -1.5, 1.5);
    // Points right on the degenerate faces' corners and edge.
    points.row(0) = Eigen::RowVector3d(1, 1, 0);
    points.row(1) = Eigen::RowVector3d(1.2, 1.1, 0.3);
    points.row(2) = Eigen::RowVector3d(-1, -1, -1);
    points.row(3) = Eigen::RowVector3d(1, 1, 1);
    const Answers answers = Query(*tree, points);
    ASSERT_TRUE(answers.S.allFinite());
    ASSERT_TRUE(answers.C.allFinite());
    ASSERT_TRUE(answers.N.allFinite());
    ASSERT_TRUE((answers.I.array() >= 0).all());
    for (Eigen::Index i = 0; i < points.rows(); ++i)
    {
        const Eigen::RowVector3d q = points.row(i);
        const double distance = Testing::BruteForceDistance(mesh, q);
        ASSERT_NEAR(std::abs(answers.S(i)), distance, 1e-12);
        if (distance > 1e-9)
        {
            // Degenerate faces enclose nothing: the cube's own inside decides.
            ASSERT_EQ(answers.S(i) < 0, Testing::WindingNumber(mesh, q) > 0.5) << q;
        }
    }

    // A mesh of nothing but a collinear triangle still answers with finite values.
    TriangleMesh flat;
    flat.V.resize(3, 3);
    flat.V << 0, 0, 0, 1, 0, 0, 3, 0, 0;
    flat.F.resize(1, 3);
    flat.F << 0, 1, 2;
    const auto flatTree = Prepared(flat);
    const Eigen::MatrixX3d flatPoints = Testing::RandomPoints(random, 200, -4, 4);
    const Answers flatAnswers = Query(*flatTree, flatPoints);
    EXPECT_TRUE(flatAnswers.S.allFinite());
    EXPECT_TRUE(flatAnswers.C.allFinite());
    EXPECT_TRUE(flatAnswers.N.allFinite());
    EXPECT_TRUE((flatAnswers.I.array() == 0).all());
}

TEST(SignedDistanceTreeTest, QueriesWithoutAFaceReportInfinityAndNoFace)
{
    const auto cube = Prepared(Testing::MakeCube(1.0));
    Eigen::MatrixX3d points(4, 3);
    points << kNaN, 0, 0, //
        0, kInfinity, 0,  //
        0.5, 2, 0,        //
        0, 0, -kNaN;
    const Answers answers = Query(*cube, points);
    for (Eigen::Index i : {0, 1, 3})
    {
        EXPECT_EQ(answers.S(i), kInfinity);
        EXPECT_EQ(answers.I(i), -1);
        EXPECT_EQ(answers.C.row(i), Eigen::RowVector3d::Zero());
        EXPECT_EQ(answers.N.row(i), Eigen::RowVector3d::Zero());
    }
    EXPECT_EQ(answers.S(2), 1.0);
    EXPECT_GE(answers.I(2), 0);

    // No query rows: outputs with no rows.
    const Answers none = Query(*cube, Eigen::MatrixX3d(0, 3));
    EXPECT_EQ(none.S.size(), 0);
    EXPECT_EQ(none.C.rows(), 0);

    // A record without faces prepares nothing and finds nothing.
    SignedDistanceTree empty;
    empty.V = Eigen::MatrixX3d::Zero(3, 3);
    empty.Prepare();
    const Answers nothing = Query(empty, Eigen::MatrixX3d::Zero(1, 3));
    EXPECT_EQ(nothing.S(0), kInfinity);
    EXPECT_EQ(nothing.I(0), -1);
}

TEST(SignedDistanceTreeTest, MisuseIsRefused)
{
    SignedDistanceTree unprepared;
    const TriangleMesh cube = Testing::MakeCube(1.0);
    unprepared.V = cube.V;
    unprepared.F = cube.F;
    Answers answers;
    EXPECT_THROW(unprepared.SignedDistance(Eigen::MatrixX3d::Zero(1, 3), answers.S, answers.I, answers.C, answers.N),
                 std::logic_error);

    SignedDistanceTree bad;
    bad.V = cube.V;
    bad.F = cube.F;
    bad.F(4, 2) = 8;
    EXPECT_THROW(bad.Prepare(), std::out_of_range);
}

TEST(SignedDistanceTreeTest, ConcurrentSinglePointQueriesEqualOneSerialQuery)
{
    const TriangleMesh torus = Testing::MakeTorus(1.0, 0.3, 64, 24);
    const auto tree = Prepared(torus);
    std::mt19937 random(23);
    const Eigen::MatrixX3d points = QueryPoints(torus, random, 8000, -1.5, 1.5);
    const Answers serial = Query(*tree, points);

    // As the strand loops ask: one point per call, from many threads at once.
    const Answers parallel = QueryPointByPoint(*tree, points, 8);
    EXPECT_EQ(parallel.S, serial.S);
    EXPECT_EQ(parallel.I, serial.I);
    EXPECT_EQ(parallel.C, serial.C);
    EXPECT_EQ(parallel.N, serial.N);
}

// The hierarchy's answers against the tree's own search, to the bit: random points, points right above vertices and
// edges of a grid (equally near faces), points on degenerate faces and points beyond single precision.
TEST(SignedDistanceTreeTest, HierarchyAnswersAsTheTreeToTheBit)
{
    TriangleMesh degenerate = Testing::MakeCube(1.0);
    degenerate.V.conservativeResize(degenerate.V.rows() + 1, 3);
    degenerate.V.row(degenerate.V.rows() - 1) = Eigen::RowVector3d(1, 1, 0);
    degenerate.F.conservativeResize(degenerate.F.rows() + 3, 3);
    degenerate.F.bottomRows(3) << 7, 7, 1, 3, int(degenerate.V.rows() - 1), 7, 0, 0, 0;
    const struct
    {
        const char* name;
        TriangleMesh mesh;
        double reach;
    } cases[] = {{"cube", Testing::MakeCube(1.0), 1.6},
                 {"sphere", Testing::MakeSphere(1.0, 16, 24), 1.4},
                 {"torus", Testing::MakeTorus(1.0, 0.35, 32, 12), 1.5},
                 {"grid", Testing::MakePlane(1.0, 8), 1.3},
                 {"degenerate faces", degenerate, 1.5}};
    for (const auto& c : cases)
    {
        const auto tree = Prepared(c.mesh);
        ASSERT_NE(tree->scene, nullptr) << c.name;
        std::mt19937 random(5);
        Eigen::MatrixX3d points = QueryPoints(c.mesh, random, 3000, -c.reach, c.reach);
        // Above every vertex and every edge midpoint, and the vertices themselves.
        const Eigen::Index vertexCount = c.mesh.V.rows();
        const Eigen::Index faceCount = c.mesh.F.rows();
        const Eigen::Index extra = 2 * vertexCount + 3 * faceCount + 2;
        points.conservativeResize(points.rows() + extra, 3);
        Eigen::Index row = points.rows() - extra;
        for (Eigen::Index v = 0; v < vertexCount; ++v)
        {
            points.row(row++) = c.mesh.V.row(v);
            points.row(row++) = c.mesh.V.row(v) * 1.25 + Eigen::RowVector3d(0, 0, 0.5);
        }
        for (Eigen::Index f = 0; f < faceCount; ++f)
        {
            for (int k = 0; k < 3; ++k)
            {
                points.row(row++) = 0.5 * (c.mesh.V.row(c.mesh.F(f, k)) + c.mesh.V.row(c.mesh.F(f, (k + 1) % 3))) +
                                    Eigen::RowVector3d(0, 0, 0.25);
            }
        }
        points.row(row++) = Eigen::RowVector3d(1e39, 0, 0);
        points.row(row++) = Eigen::RowVector3d(-3e38, 2e38, 1);

        const Answers hierarchy = Query(*tree, points);
        Answers byTree;
        tree->SignedDistanceByTree(points, byTree.S, byTree.I, byTree.C, byTree.N);
        for (Eigen::Index i = 0; i < points.rows(); ++i)
        {
            ASSERT_EQ(hierarchy.I(i), byTree.I(i)) << c.name << ", point " << i << ": " << points.row(i);
            ASSERT_EQ(hierarchy.S(i), byTree.S(i)) << c.name << ", point " << i;
            ASSERT_EQ(hierarchy.C.row(i), byTree.C.row(i)) << c.name << ", point " << i;
            ASSERT_EQ(hierarchy.N.row(i), byTree.N.row(i)) << c.name << ", point " << i;
        }
    }

    // A vertex beyond single precision leaves the tree to answer alone.
    TriangleMesh far = Testing::MakeCube(1.0);
    far.V(0, 0) = 1e300;
    EXPECT_EQ(Prepared(far)->scene, nullptr);
}

TriangleMesh Transformed(TriangleMesh mesh, double scale, const Eigen::RowVector3d& offset)
{
    for (Eigen::Index v = 0; v < mesh.V.rows(); ++v)
    {
        mesh.V.row(v) = mesh.V.row(v) * scale + offset;
    }
    return mesh;
}

// A closed box of needle-thin faces: a long prism whose two ends are fans about their centres.
TriangleMesh ThinPrism(int segments)
{
    TriangleMesh mesh;
    mesh.V.resize(2 * segments + 2, 3);
    for (int k = 0; k < segments; ++k)
    {
        const double angle = 6.283185307179586 * k / segments;
        mesh.V.row(k) << 0.0, 1e-3 * std::cos(angle), 1e-3 * std::sin(angle);
        mesh.V.row(segments + k) << 10.0, 1e-3 * std::cos(angle), 1e-3 * std::sin(angle);
    }
    mesh.V.row(2 * segments) << 0.0, 0.0, 0.0;
    mesh.V.row(2 * segments + 1) << 10.0, 0.0, 0.0;
    mesh.F.resize(4 * segments, 3);
    for (int k = 0; k < segments; ++k)
    {
        const int next = (k + 1) % segments;
        mesh.F.row(4 * k) << k, next, segments + next;
        mesh.F.row(4 * k + 1) << k, segments + next, segments + k;
        mesh.F.row(4 * k + 2) << 2 * segments, next, k;
        mesh.F.row(4 * k + 3) << 2 * segments + 1, segments + k, segments + next;
    }
    return mesh;
}

void ExpectSameAnswers(const Answers& a, const Answers& b, const std::string& where)
{
    ASSERT_EQ(a.I.size(), b.I.size()) << where;
    for (Eigen::Index i = 0; i < a.I.size(); ++i)
    {
        ASSERT_EQ(a.I(i), b.I(i)) << where << ", point " << i;
        ASSERT_EQ(a.S(i), b.S(i)) << where << ", point " << i;
        ASSERT_EQ(a.C.row(i), b.C.row(i)) << where << ", point " << i;
        ASSERT_EQ(a.N.row(i), b.N.row(i)) << where << ", point " << i;
    }
}

// The near-vertex grid's starting radius never changes an answer: against searches that start unbounded, on
// points jittered off vertices, above vertices and edges (equal distances), at the mesh's centre, far away and
// beyond single precision, on meshes far from the origin, tiny, huge and of thin faces, serially and one point a
// call from 1, 2 and 8 threads.
TEST(SignedDistanceTreeTest, StartingRadiusKeepsEveryAnswer)
{
    const struct
    {
        const char* name;
        TriangleMesh mesh;
    } cases[] = {{"sphere", Testing::MakeSphere(1.0, 12, 16)},
                 {"torus", Testing::MakeTorus(1.0, 0.35, 24, 12)},
                 {"cube", Testing::MakeCube(1.0)},
                 {"grid", Testing::MakePlane(1.0, 10)},
                 {"far from the origin", Transformed(Testing::MakeSphere(1.0, 12, 16), 1.0, {3e5, -1e5, 2e5})},
                 {"tiny", Transformed(Testing::MakeTorus(1.0, 0.35, 16, 8), 1e-8, {0, 0, 0})},
                 {"huge", Transformed(Testing::MakeTorus(1.0, 0.35, 16, 8), 1e15, {0, 0, 0})},
                 {"thin faces", ThinPrism(24)}};
    for (const auto& c : cases)
    {
        const auto bounded = Prepared(c.mesh);
        ASSERT_NE(bounded->nearVertices, nullptr) << c.name;
        auto unbounded = Prepared(c.mesh);
        unbounded->nearVertices.reset();

        const Eigen::RowVector3d lo = c.mesh.V.colwise().minCoeff();
        const Eigen::RowVector3d hi = c.mesh.V.colwise().maxCoeff();
        const Eigen::RowVector3d middle = 0.5 * (lo + hi);
        const double size = (hi - lo).norm();
        std::mt19937 random(13);
        Eigen::MatrixX3d points = QueryPoints(c.mesh, random, 600, -1.0, 1.0);
        for (Eigen::Index i = 0; i < points.rows(); ++i)
        {
            points.row(i) = i % 3 == 0 ? Eigen::RowVector3d(points.row(i))
                                       : Eigen::RowVector3d(middle + points.row(i) * (0.75 * size));
        }
        const Eigen::Index vertexCount = c.mesh.V.rows();
        const Eigen::Index extra = 2 * vertexCount + c.mesh.F.rows() + 4;
        points.conservativeResize(points.rows() + extra, 3);
        Eigen::Index row = points.rows() - extra;
        const Eigen::RowVector3d up(0, 0, 0.05 * size);
        for (Eigen::Index v = 0; v < vertexCount; ++v)
        {
            points.row(row++) = c.mesh.V.row(v);
            points.row(row++) = c.mesh.V.row(v) + up;
        }
        for (Eigen::Index f = 0; f < c.mesh.F.rows(); ++f)
        {
            points.row(row++) = 0.5 * (c.mesh.V.row(c.mesh.F(f, 0)) + c.mesh.V.row(c.mesh.F(f, 1))) + up;
        }
        points.row(row++) = middle;
        points.row(row++) = middle + Eigen::RowVector3d(1e3 * size, -2e3 * size, 0);
        points.row(row++) = Eigen::RowVector3d(1e39, 0, 0);
        points.row(row++) = Eigen::RowVector3d(0, -3e38, 2e38);

        const Answers expected = Query(*unbounded, points);
        ExpectSameAnswers(Query(*bounded, points), expected, c.name);
        // Both measure only the faces whose boxes come within reach, and so answer as the tree itself.
        Answers byTree;
        bounded->SignedDistanceByTree(points, byTree.S, byTree.I, byTree.C, byTree.N);
        ExpectSameAnswers(byTree, expected, std::string(c.name) + " by the tree");
        for (const int threads : {1, 2, 8})
        {
            ExpectSameAnswers(QueryPointByPoint(*bounded, points, threads), expected,
                              std::string(c.name) + " on " + std::to_string(threads) + " threads");
        }
    }
}

TEST(SignedDistanceTreeTest, LargeMeshPreparedOnThreadsMatchesBruteForce)
{
    // 12800 faces: every preparation loop runs on worker threads.
    const TriangleMesh torus = Testing::MakeTorus(1.0, 0.4, 160, 40);
    ASSERT_GE(torus.F.rows(), 16000 / 2);
    const auto tree = Prepared(torus);
    std::mt19937 random(31);
    const Eigen::MatrixX3d points = QueryPoints(torus, random, 150, -1.6, 1.6);
    const Answers answers = Query(*tree, points);
    for (Eigen::Index i = 0; i < points.rows(); ++i)
    {
        const Eigen::RowVector3d q = points.row(i);
        const double distance = Testing::BruteForceDistance(torus, q);
        ASSERT_NEAR(std::abs(answers.S(i)), distance, 1e-12);
        if (distance > 1e-9)
        {
            ASSERT_EQ(answers.S(i) < 0, Testing::WindingNumber(torus, q) > 0.5) << q;
        }
    }
}

// Face records and near-vertex blocks of many megabytes, which are laid out on huge pages: the hierarchy still answers
// as the tree to the bit, serially and from 1, 2 and 8 threads.
TEST(SignedDistanceTreeTest, LargeMeshOnHugePagesAnswersAsTheTree)
{
    // 65536 faces and 32768 vertices: both tables pass the size from which they ask for huge pages.
    const TriangleMesh torus = Testing::MakeTorus(1.0, 0.35, 256, 128);
    ASSERT_EQ(torus.F.rows(), 65536);
    const auto tree = Prepared(torus);
    ASSERT_NE(tree->nearVertices, nullptr);
    ASSERT_GE(tree->faceRecords.corners.size() * sizeof(FaceCorners), std::size_t(4) << 20);
    ASSERT_GE(tree->nearVertices->GetMemoryBytes(), std::size_t(4) << 20);
    std::mt19937 random(37);
    const Eigen::MatrixX3d points = QueryPoints(torus, random, 900, -1.5, 1.5);
    Answers byTree;
    tree->SignedDistanceByTree(points, byTree.S, byTree.I, byTree.C, byTree.N);
    ExpectSameAnswers(Query(*tree, points), byTree, "serial");
    for (const int threads : {1, 2, 8})
    {
        ExpectSameAnswers(QueryPointByPoint(*tree, points, threads), byTree,
                          "on " + std::to_string(threads) + " threads");
    }
}

} // namespace

} // namespace SignedDistanceTreeTests
} // namespace Zantiv::Geometry
