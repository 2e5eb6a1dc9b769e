/*
 * Builds bounding-box trees over small hand-made meshes and seeded random triangles, then compares
 * their shape and nearest-face answers with direct checks. CheckNode and Height walk a finished
 * tree, RandomSoup supplies larger meshes, and the query test repeats each search as a plain loop
 * over the faces. The closest-point routine is tested apart from the tree, against
 * ReferenceClosestPoint from the shared test meshes. A query takes V and F again, so it must be
 * given the mesh the tree was built from.
 */
#include "Geometry/SignedDistance/TriangleBoxTree.h"

#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>

namespace Zantiv::Geometry
{
namespace TriangleBoxTreeTests
{

namespace
{

using Testing::ReferenceClosestPoint;
using Testing::TriangleMesh;

// As the upper bound of a query it leaves the search unlimited, and it comes back as the result
// when no face is found.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Every node of a built tree: leaves hold one face, inner nodes both children, boxes bound their faces.
void CheckNode(const TriangleBoxTree& node, const TriangleMesh& mesh, std::vector<int>& leafFaces)
{
    // A face index of 0 or more marks a leaf, which ends the recursion; inner nodes carry -1.
    if (node.GetFace() >= 0)
    {
        EXPECT_EQ(node.GetLeft(), nullptr);
        EXPECT_EQ(node.GetRight(), nullptr);
        // Faces are collected in traversal order, not by index, so a caller that compares them
        // with 0, 1, 2... must sort first.
        leafFaces.push_back(node.GetFace());
        for (int j = 0; j < 3; ++j)
        {
            // Mesh rows are row vectors while the box takes column vectors, hence the transpose.
            // Points on the box surface count as contained.
            EXPECT_TRUE(node.GetBox().contains(mesh.V.row(mesh.F(node.GetFace(), j)).transpose()));
        }
        return;
    }
    // A failed ASSERT leaves only this call, which is enough to keep the lines below from
    // dereferencing a null child.
    ASSERT_NE(node.GetLeft(), nullptr);
    ASSERT_NE(node.GetRight(), nullptr);
    // Comparing with the direct children is enough: containment carries upwards, so every box also
    // bounds the corners checked at the leaves.
    EXPECT_TRUE(node.GetBox().contains(node.GetLeft()->GetBox()));
    EXPECT_TRUE(node.GetBox().contains(node.GetRight()->GetBox()));
    CheckNode(*node.GetLeft(), mesh, leafFaces);
    CheckNode(*node.GetRight(), mesh, leafFaces);
}

// Counts nodes on the longest path, not edges: a null child gives 0 and a single leaf gives 1.
int Height(const TriangleBoxTree* node)
{
    return node == nullptr ? 0 : 1 + std::max(Height(node->GetLeft()), Height(node->GetRight()));
}

// Gives each face three vertices of its own, rows 3f to 3f + 2, so no two faces share a corner
// row. Centres lie within 5 of zero per axis and offsets add up to 0.7, so coordinates stay within
// 5.7. The order in which constructor arguments are evaluated is unspecified, so a seed need not
// give the same mesh with every compiler and tests must not rely on particular coordinates.
TriangleMesh RandomSoup(std::mt19937& random, int faceCount)
{
    std::uniform_real_distribution<double> centre(-5, 5);
    std::uniform_real_distribution<double> offset(-0.7, 0.7);
    TriangleMesh mesh;
    mesh.V.resize(3 * faceCount, 3);
    mesh.F.resize(faceCount, 3);
    for (int f = 0; f < faceCount; ++f)
    {
        const Eigen::RowVector3d c(centre(random), centre(random), centre(random));
        for (int j = 0; j < 3; ++j)
        {
            mesh.V.row(3 * f + j) = c + Eigen::RowVector3d(offset(random), offset(random), offset(random));
            mesh.F(f, j) = 3 * f + j;
        }
    }
    return mesh;
}

TEST(TriangleBoxTreeTest, OneTriangleIsALeafBoundingItsCorners)
{
    TriangleMesh mesh;
    mesh.V.resize(3, 3);
    mesh.V << 0, 0, 0, 1, 2, 0, -1, 0, 3;
    mesh.F.resize(1, 3);
    mesh.F << 0, 1, 2;
    TriangleBoxTree tree;
    tree.Build(mesh.V, mesh.F);
    EXPECT_EQ(tree.GetFace(), 0);
    EXPECT_EQ(tree.GetLeft(), nullptr);
    // Per axis the corners run over x = 0, 1, -1, y = 0, 2, 0 and z = 0, 0, 3. The exact
    // comparison also rules out any padding of the box.
    EXPECT_EQ(tree.GetBox().min(), Eigen::Vector3d(-1, 0, 0));
    EXPECT_EQ(tree.GetBox().max(), Eigen::Vector3d(1, 2, 3));
}

TEST(TriangleBoxTreeTest, TwoFacesSplitByRankAlongTheLongestAxis)
{
    // Face 0 lies to the right of face 1 along x, the longest axis: face 1 has the lower rank and goes left.
    TriangleMesh mesh;
    mesh.V.resize(6, 3);
    // The vertices span 6 along x, 1 along y and 0 along z. The mean x of face 0 is 16/3 and that
    // of face 1 is 1/3.
    mesh.V << 5, 0, 0, 6, 1, 0, 5, 1, 0, //
        0, 0, 0, 1, 1, 0, 0, 1, 0;
    mesh.F.resize(2, 3);
    mesh.F << 0, 1, 2, 3, 4, 5;
    TriangleBoxTree tree;
    tree.Build(mesh.V, mesh.F);
    EXPECT_EQ(tree.GetFace(), -1);
    ASSERT_NE(tree.GetLeft(), nullptr);
    ASSERT_NE(tree.GetRight(), nullptr);
    // Rank order and index order differ here, so a split by face index would put face 0 on the
    // left and fail.
    EXPECT_EQ(tree.GetLeft()->GetFace(), 1);
    EXPECT_EQ(tree.GetRight()->GetFace(), 0);

    // Rebuilding clears first; a build over no faces leaves an empty node.
    tree.Build(mesh.V, Eigen::MatrixX3i(0, 3));
    // An empty node has face -1 just like an inner node; only the missing children tell the two
    // apart.
    EXPECT_EQ(tree.GetFace(), -1);
    EXPECT_EQ(tree.GetLeft(), nullptr);
    EXPECT_TRUE(tree.GetBox().isEmpty());
    // The mesh has no face 7, so finding this value again after the query shows that the output
    // was left alone.
    int face = 7;
    Eigen::RowVector3d closest(1, 2, 3);
    EXPECT_EQ(tree.SquaredDistance(mesh.V, mesh.F, Eigen::RowVector3d::Zero(), 0, kInfinity, face, closest), kInfinity);
    EXPECT_EQ(face, 7);
}

TEST(TriangleBoxTreeTest, TreeIsBalancedAndHoldsEveryFaceOnce)
{
    std::mt19937 random(5);
    const TriangleMesh mesh = RandomSoup(random, 1000);
    TriangleBoxTree tree;
    tree.Build(mesh.V, mesh.F);
    std::vector<int> leafFaces;
    CheckNode(tree, mesh, leafFaces);
    // Once sorted, a list of the right length that equals 0, 1, 2... has neither a missing nor a
    // repeated face.
    std::sort(leafFaces.begin(), leafFaces.end());
    ASSERT_EQ(leafFaces.size(), 1000u);
    for (int f = 0; f < 1000; ++f)
    {
        ASSERT_EQ(leafFaces[f], f);
    }
    // Halving with rounding up goes 1000, 500, 250, 125, 63, 32, 16, 8, 4, 2, 1: ten splits, so
    // eleven nodes on the longest path.
    EXPECT_EQ(Height(&tree), 11); // ceil(log2(1000)) + 1
}

TEST(TriangleBoxTreeTest, QueriesMatchBruteForce)
{
    std::mt19937 random(9);
    const TriangleMesh mesh = RandomSoup(random, 400);
    TriangleBoxTree tree;
    tree.Build(mesh.V, mesh.F);
    // The range reaches past the soup's 5.7, so query points can fall outside the root box as well
    // as inside it.
    const Eigen::MatrixX3d points = Testing::RandomPoints(random, 500, -7, 7);
    for (Eigen::Index i = 0; i < points.rows(); ++i)
    {
        const Eigen::RowVector3d p = points.row(i);
        double bruteForce = kInfinity;
        int bruteForceFace = -1;
        for (int f = 0; f < mesh.F.rows(); ++f)
        {
            Eigen::RowVector3d c;
            // The loop uses the tree class's own face distance, so this test covers the choice of
            // face and not the closest-point arithmetic. That is also why the results can be
            // compared exactly.
            const double d = TriangleBoxTree::FaceSquaredDistance(p, mesh.V, mesh.F, f, c);
            // The strict comparison keeps the lowest face index among equal distances.
            if (d < bruteForce)
            {
                bruteForce = d;
                bruteForceFace = f;
            }
        }
        int face = -1;
        Eigen::RowVector3d closest;
        const double d = tree.SquaredDistance(mesh.V, mesh.F, p, 0, kInfinity, face, closest);
        ASSERT_EQ(d, bruteForce) << "point " << i;
        ASSERT_EQ(face, bruteForceFace);
        // Ties the returned point to the returned distance; a point left over from a face that was
        // later beaten would fail here.
        ASSERT_EQ((p - closest).squaredNorm(), d);
    }
}

TEST(TriangleBoxTreeTest, BoundsLimitTheSearch)
{
    std::mt19937 random(2);
    const TriangleMesh mesh = RandomSoup(random, 50);
    TriangleBoxTree tree;
    tree.Build(mesh.V, mesh.F);
    int face = 42;
    Eigen::RowVector3d closest(1, 2, 3);
    // low > up returns low untouched.
    EXPECT_EQ(tree.SquaredDistance(mesh.V, mesh.F, Eigen::RowVector3d::Zero(), 5.0, 1.0, face, closest), 5.0);
    EXPECT_EQ(face, 42);
    EXPECT_EQ(closest, Eigen::RowVector3d(1, 2, 3));
    // Nothing closer than a tiny upper bound: up is returned and the outputs are unchanged.
    const Eigen::RowVector3d far(100, 100, 100);
    // Bounds are squared distances like the result. Soup coordinates stay below 5.7, so each axis
    // contributes more than 94 squared, far above the bound of 1.
    EXPECT_EQ(tree.SquaredDistance(mesh.V, mesh.F, far, 0.0, 1.0, face, closest), 1.0);
    EXPECT_EQ(face, 42);
}

TEST(TriangleBoxTreeTest, NotANumberQueryFindsNoFace)
{
    std::mt19937 random(4);
    const TriangleMesh mesh = RandomSoup(random, 20);
    TriangleBoxTree tree;
    tree.Build(mesh.V, mesh.F);
    int face = -1;
    Eigen::RowVector3d closest = Eigen::RowVector3d::Zero();
    const Eigen::RowVector3d p(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    // Every ordered comparison with NaN is false, so no face can count as closer and the upper
    // bound comes back.
    EXPECT_EQ(tree.SquaredDistance(mesh.V, mesh.F, p, 0, kInfinity, face, closest), kInfinity);
    EXPECT_EQ(face, -1);
}

TEST(TriangleBoxTreeTest, RepeatedRanksStillBuildAFiniteTree)
{
    std::mt19937 random(8);
    const TriangleMesh mesh = RandomSoup(random, 33);
    TriangleBoxTree tree;
    // With all ranks equal no face sorts before another. A split that went by rank value alone
    // could leave one side empty and recurse without end.
    const Eigen::MatrixX3i sameRanks = Eigen::MatrixX3i::Zero(33, 3);
    Eigen::VectorXi faces(33);
    for (int f = 0; f < 33; ++f)
    {
        faces(f) = f;
    }
    tree.BuildFromRanks(mesh.V, mesh.F, sameRanks, faces);
    std::vector<int> leafFaces;
    CheckNode(tree, mesh, leafFaces);
    EXPECT_EQ(leafFaces.size(), 33u);

    // Valid faces are 0 to 32, so 33 is the first index out of range.
    faces(3) = 33;
    EXPECT_THROW(tree.BuildFromRanks(mesh.V, mesh.F, sameRanks, faces), std::out_of_range);
    // The bad index is still in faces, yet invalid_argument is expected: the row count of the
    // ranks, 2 against 33 faces, has to be checked before the indices.
    EXPECT_THROW(tree.BuildFromRanks(mesh.V, mesh.F, Eigen::MatrixX3i::Zero(2, 3), faces), std::invalid_argument);
    Eigen::MatrixX3i badF = mesh.F;
    // The soup has 3 * 33 = 99 vertices, rows 0 to 98, so 99 is just past the end.
    badF(5, 1) = 99;
    EXPECT_THROW(tree.Build(mesh.V, badF), std::out_of_range);
}

TEST(FindClosestPointOnTriangleTest, EveryRegionMatchesTheReference)
{
    const Eigen::RowVector3d a(0, 0, 0);
    const Eigen::RowVector3d b(2, 0, 0);
    const Eigen::RowVector3d c(0, 2, 0);
    struct Case
    {
        Eigen::RowVector3d p;
        Eigen::RowVector3d expected;
    };
    // One point for each region around the triangle: three corners, three edges and the inside.
    // For edge b–c, (2, 2, 1) drops to (2, 2, 0), whose nearest point on x + y = 2 is (1, 1, 0).
    const Case cases[] = {
        {{-1, -1, 1}, a},               // corner a
        {{3, -1, 0}, b},                // corner b
        {{-1, 3, -2}, c},               // corner c
        {{1, -1, 5}, {1, 0, 0}},        // edge a–b
        {{-1, 1, 0}, {0, 1, 0}},        // edge a–c
        {{2, 2, 1}, {1, 1, 0}},         // edge b–c
        {{0.5, 0.5, 3}, {0.5, 0.5, 0}}, // inside
        {b, b},                         // a corner itself
    };
    for (const Case& cs : cases)
    {
        const Eigen::RowVector3d closest = FindClosestPointOnTriangle(cs.p, a, b, c);
        // isApprox is relative to the size of the vectors, so against corner a, the zero vector,
        // it passes only on an exact match. The absolute test covers that case.
        EXPECT_TRUE(closest.isApprox(cs.expected, 1e-15) || (closest - cs.expected).norm() < 1e-15)
            << cs.p << " -> " << closest;
    }
    EXPECT_EQ(FindClosestPointOnTriangle(b, a, b, c), b);

    std::mt19937 random(12);
    std::uniform_real_distribution<double> coordinate(-3, 3);
    for (int i = 0; i < 2000; ++i)
    {
        Eigen::RowVector3d corners[3];
        for (auto& corner : corners)
        {
            corner = Eigen::RowVector3d(coordinate(random), coordinate(random), coordinate(random));
        }
        const Eigen::RowVector3d p(coordinate(random), coordinate(random), coordinate(random));
        const Eigen::RowVector3d closest = FindClosestPointOnTriangle(p, corners[0], corners[1], corners[2]);
        const Eigen::RowVector3d expected = ReferenceClosestPoint(p, corners[0], corners[1], corners[2]);
        // Sliding the point slightly along the face hardly changes the distance near its minimum,
        // so the distance gets the tighter tolerance and the position the looser one.
        ASSERT_NEAR((p - closest).norm(), (p - expected).norm(), 1e-12);
        ASSERT_LT((closest - expected).norm(), 1e-9);
    }
}

TEST(FindClosestPointOnTriangleTest, DegenerateTrianglesGiveFinitePointsOnThem)
{
    std::mt19937 random(21);
    std::uniform_real_distribution<double> coordinate(-3, 3);
    // Values below 0 and above 1 put the third corner beyond a or b, so any of the three can be
    // the middle one.
    std::uniform_real_distribution<double> along(-1, 2);
    for (int i = 0; i < 20000; ++i)
    {
        const Eigen::RowVector3d a(coordinate(random), coordinate(random), coordinate(random));
        const Eigen::RowVector3d b(coordinate(random), coordinate(random), coordinate(random));
        const Eigen::RowVector3d p(coordinate(random), coordinate(random), coordinate(random));
        // Collinear corners (up to rounding), and triangles with two corners at one place.
        const Eigen::RowVector3d onLine = a + along(random) * (b - a);
        // The last two layouts repeat a corner exactly and so have an edge of length zero, where a
        // division by the squared edge length would give NaN.
        const Eigen::RowVector3d triangles[4][3] = {{a, b, onLine}, {onLine, a, b}, {a, a, b}, {a, b, b}};
        for (const auto& t : triangles)
        {
            const Eigen::RowVector3d closest = FindClosestPointOnTriangle(p, t[0], t[1], t[2]);
            ASSERT_TRUE(closest.allFinite()) << i;
            const Eigen::RowVector3d expected = ReferenceClosestPoint(p, t[0], t[1], t[2]);
            // Only distances are compared. Seventeen significant digits let a failing case be
            // re-entered with exactly the same doubles.
            ASSERT_NEAR((p - closest).norm(), (p - expected).norm(), 1e-9)
                << i << std::setprecision(17) << "\np " << p << "\na " << t[0] << "\nb " << t[1] << "\nc " << t[2]
                << "\nclosest " << closest << "\nexpected " << expected;
        }
    }
}

TEST(GetFaceBarycentresTest, AveragesTheCorners)
{
    Eigen::MatrixX3d V(4, 3);
    V << 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 3;
    Eigen::MatrixX3i F(2, 3);
    F << 0, 1, 2, 1, 2, 3;
    Eigen::MatrixX3d barycentres;
    GetFaceBarycentres(V, F, barycentres);
    // The corners of face 0 add up to (3, 3, 0) and those of face 1 to (3, 3, 3); a third of each
    // is exact, so no tolerance is needed. The result matrix is passed in unsized.
    EXPECT_EQ(barycentres.row(0), Eigen::RowVector3d(1, 1, 0));
    EXPECT_EQ(barycentres.row(1), Eigen::RowVector3d(1, 1, 1));
}

} // namespace

} // namespace TriangleBoxTreeTests
} // namespace Zantiv::Geometry
