/*
 * Builds a NearVertexGrid over small meshes and checks which triangles it names for a query point.
 * FlatMesh turns a test mesh into the float and unsigned arrays the grid takes, and TrianglesNear
 * answers with a begin and end pointer over triangle indices, equal when nothing is named. The
 * first test holds the named triangles against the exact distance from a SignedDistanceTree over
 * the same mesh in doubles. The other two feed triangles that must not be named and meshes without
 * volume, length or extent.
 */
#include "Geometry/SignedDistance/NearVertexGrid.h"

#include "Geometry/SignedDistance/SignedDistanceTree.h"
#include "Geometry/SignedDistance/TriangleBoxTree.h"
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Zantiv::Geometry
{
namespace NearVertexGridTests
{

namespace
{

using Testing::TriangleMesh;

// A mesh as the grid reads it: float positions and unsigned corners.
struct FlatMesh
{
    // Three floats per vertex, in x, y, z order; a test may append more before it calls Grid.
    std::vector<float> positions;
    std::vector<std::uint32_t> corners;

    explicit FlatMesh(const TriangleMesh& mesh)
    {
        for (Eigen::Index v = 0; v < mesh.V.rows(); ++v)
        {
            for (int k = 0; k < 3; ++k)
            {
                // Narrowing rounds the vertex, so the grid works on slightly moved positions while
                // the tree keeps the doubles. Near 4e4 neighbouring floats lie about 0.004 apart.
                positions.push_back(float(mesh.V(v, k)));
            }
        }
        for (Eigen::Index f = 0; f < mesh.F.rows(); ++f)
        {
            for (int k = 0; k < 3; ++k)
            {
                corners.push_back(std::uint32_t(mesh.F(f, k)));
            }
        }
    }

    std::size_t VertexCount() const { return positions.size() / 3; }
    std::size_t TriangleCount() const { return corners.size() / 3; }
    // Counts are taken from the vectors at the call, so vertices and triangles appended earlier
    // take part. A given measurable needs one byte per triangle, 0 leaving that triangle out; null
    // leaves none out by flag.
    NearVertexGrid Grid(const std::vector<unsigned char>* measurable = nullptr) const
    {
        return NearVertexGrid(positions.data(), VertexCount(), corners.data(), TriangleCount(), measurable);
    }
};

// The mesh comes by value, so the caller's copy stays as it was. Scaling comes first, so the
// offset is not scaled.
TriangleMesh Transformed(TriangleMesh mesh, double scale, const Eigen::RowVector3d& offset)
{
    for (Eigen::Index v = 0; v < mesh.V.rows(); ++v)
    {
        mesh.V.row(v) = mesh.V.row(v) * scale + offset;
    }
    return mesh;
}

// The distance from q to the mesh by the tree's own search.
double Nearest(const SignedDistanceTree& tree, const Eigen::RowVector3d& q)
{
    Eigen::VectorXd S;
    Eigen::VectorXi I;
    Eigen::MatrixX3d C;
    Eigen::MatrixX3d N;
    tree.SignedDistanceByTree(q, S, I, C, N);
    // The value carries the sign of the side, so a caller that wants a plain distance takes its
    // absolute value.
    return S(0);
}

} // namespace

// On smooth meshes at any scale and place the triangles named near a point nearly always hold its nearest one, and
// far points get triangles as well; a broken seed or walk shows as a loose bound.
TEST(NearVertexGrid, NamedTrianglesHoldTheNearestNearSmoothMeshes)
{
    const struct
    {
        const char* name;
        TriangleMesh mesh;
    } cases[] = {
        {"sphere", Testing::MakeSphere(1.0, 16, 24)},
        {"torus", Testing::MakeTorus(1.0, 0.3, 40, 16)},
        {"plane", Testing::MakePlane(1.0, 16)},
        {"hemisphere", Testing::MakeHemisphere(1.0, 12, 24)},
        {"far from the origin", Transformed(Testing::MakeSphere(1.0, 16, 24), 1.0, Eigen::RowVector3d(4e4, -3e4, 2e4))},
        {"tiny", Transformed(Testing::MakeTorus(1.0, 0.3, 32, 12), 1e-7, Eigen::RowVector3d(0, 0, 0))},
        {"huge", Transformed(Testing::MakeTorus(1.0, 0.3, 32, 12), 1e12, Eigen::RowVector3d(0, 0, 0))},
    };
    for (const auto& c : cases)
    {
        const FlatMesh flat(c.mesh);
        const NearVertexGrid grid = flat.Grid();
        SignedDistanceTree tree;
        tree.V = c.mesh.V;
        tree.F = c.mesh.F;
        tree.Prepare();
        ASSERT_TRUE(grid.IsUsable()) << c.name;
        // The diagonal of the bounding box. Jitter and the far point are multiples of it, so the
        // 1e-7 and 1e12 meshes get the same relative queries: a diagonal of 3 gives a deviation of
        // 0.06.
        const double scale = (c.mesh.V.colwise().maxCoeff() - c.mesh.V.colwise().minCoeff()).norm();
        std::mt19937 random(9);
        std::uniform_int_distribution<Eigen::Index> vertex(0, c.mesh.V.rows() - 1);
        std::normal_distribution<double> jitter(0.0, 0.02 * scale);
        int held = 0;
        constexpr int kQueries = 300;
        for (int k = 0; k < kQueries; ++k)
        {
            const Eigen::RowVector3d q =
                c.mesh.V.row(vertex(random)) + Eigen::RowVector3d(jitter(random), jitter(random), jitter(random));
            const float point[3] = {float(q(0)), float(q(1)), float(q(2))};
            const NearVertexGrid::Triangles near = grid.TrianglesNear(point);
            // With an empty range the minimum below would stay infinite and merely count as a
            // miss, so emptiness is checked by itself.
            ASSERT_NE(near.begin, near.end) << c.name;
            const double least = std::abs(Nearest(tree, q));
            double named = std::numeric_limits<double>::infinity();
            for (const std::uint32_t* f = near.begin; f != near.end; ++f)
            {
                ASSERT_LT(*f, flat.TriangleCount()) << c.name;
                Eigen::RowVector3d closest;
                // Gives a squared distance; the root is taken once, after the smallest has been
                // found.
                named = std::min(named, TriangleBoxTree::FaceSquaredDistance(q, c.mesh.V, c.mesh.F, int(*f), closest));
            }
            // The named triangles are part of the mesh, so their minimum should not fall below the
            // tree's. Exact equality therefore means that a nearest face, or one equally near, was
            // among them.
            held += std::sqrt(named) == least ? 1 : 0;
        }
        // The product comes first in integers: 300 * 9 / 10 is 270, so up to 30 misses pass.
        EXPECT_GE(held, kQueries * 9 / 10) << c.name;

        const float far[3] = {float(1e3 * scale), float(-1e3 * scale), 0.0f};
        const NearVertexGrid::Triangles near = grid.TrianglesNear(far);
        EXPECT_NE(near.begin, near.end) << c.name;
    }
}

// Only triangles a search can meet are named: never one left out by its flag, with a repeated corner, a corner
// outside the vertices, or a corner that is not finite or too large for the search's hierarchy.
TEST(NearVertexGrid, NamesOnlyTrianglesTheSearchMeets)
{
    TriangleMesh mesh = Testing::MakePlane(1.0, 6);
    const Eigen::Index faces = mesh.F.rows();
    FlatMesh flat(mesh);
    // Taken before the append, so the three new vertices get the indices vertexCount, vertexCount
    // + 1 and vertexCount + 2.
    const std::uint32_t vertexCount = std::uint32_t(flat.VertexCount());
    // Vertices 0-2: not finite, too large, fine; faces after the plane's use them.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float x : {nan, 2e18f, 0.01f})
    {
        flat.positions.insert(flat.positions.end(), {x, 0.0f, 0.0f});
    }
    // In turn: a NaN corner, a too large one, a repeated one, an index past the last vertex, and a
    // repeat among the plane's own vertices. The sixth has distinct, finite corners in range, so
    // only its flag can keep it out.
    const std::uint32_t bad[][3] = {
        {vertexCount, 0, 1}, {vertexCount + 1, 0, 1}, {vertexCount + 2, 0, 0}, {vertexCount + 9, 0, 1},
        {0, 1, 1},           {vertexCount + 2, 0, 1}};
    for (const auto& corners : bad)
    {
        flat.corners.insert(flat.corners.end(), corners, corners + 3);
    }
    // Sized after the append, so the last flag belongs to the sixth added triangle; flag 0 takes
    // out a sound triangle of the plane.
    std::vector<unsigned char> measurable(flat.TriangleCount(), 1);
    measurable.back() = 0;
    measurable[0] = 0;
    const NearVertexGrid grid = flat.Grid(&measurable);
    ASSERT_TRUE(grid.IsUsable());
    std::mt19937 random(2);
    std::uniform_real_distribution<float> coordinate(-1.5f, 1.5f);
    for (int k = 0; k < 2000; ++k)
    {
        const float point[3] = {coordinate(random), coordinate(random), 0.1f * coordinate(random)};
        const NearVertexGrid::Triangles near = grid.TrianglesNear(point);
        ASSERT_NE(near.begin, near.end);
        for (const std::uint32_t* f = near.begin; f != near.end; ++f)
        {
            // The added triangles follow the plane's, so an index from faces upwards is one of
            // them.
            ASSERT_LT(*f, std::uint32_t(faces)) << "triangle " << *f;
            ASSERT_NE(*f, 0u);
        }
    }

    // Not finite points name nothing; so does a grid without a triangle to name.
    const float inf = std::numeric_limits<float>::infinity();
    for (const auto& point : {std::vector<float>{nan, 0, 0}, std::vector<float>{0, inf, 0}})
    {
        const NearVertexGrid::Triangles near = grid.TrianglesNear(point.data());
        EXPECT_EQ(near.begin, near.end);
    }
    std::vector<unsigned char> none(flat.TriangleCount(), 0);
    const NearVertexGrid empty = flat.Grid(&none);
    EXPECT_FALSE(empty.IsUsable());
    const float origin[3] = {0, 0, 0};
    const NearVertexGrid::Triangles near = empty.TrianglesNear(origin);
    EXPECT_EQ(near.begin, near.end);
}

// Flat, straight and single-point meshes get cells along the axes they span only, and still name triangles.
TEST(NearVertexGrid, MeshesThatSpanFewerAxes)
{
    const struct
    {
        const char* name;
        std::vector<float> positions;
        // The exact number of cells expected, or 0 where only the upper limit of 8 is checked.
        std::size_t cells;
    } cases[] = {
        {"flat", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 0},
        {"straight", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, 0},
        {"one point", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 1},
    };
    // Two triangles with distinct corner indices. In the straight and one-point cases they have no
    // area, yet they must be named: what rules a triangle out is a repeated index, not coinciding
    // positions.
    const std::vector<std::uint32_t> corners = {0, 1, 2, 1, 3, 2};
    for (const auto& c : cases)
    {
        const NearVertexGrid grid(c.positions.data(), 4, corners.data(), 2);
        ASSERT_TRUE(grid.IsUsable()) << c.name;
        const std::size_t* dims = grid.GetDimensions();
        EXPECT_LE(dims[0] * dims[1] * dims[2], 8u) << c.name;
        if (c.cells != 0)
        {
            EXPECT_EQ(dims[0] * dims[1] * dims[2], c.cells) << c.name;
        }
        // At 1e30 a coordinate divided by a cell's size fits no integer type, so the lookup has to
        // bring such a point to a cell without converting it directly.
        for (const float x : {-1e30f, 0.5f, 7.0f, 1e30f})
        {
            const float point[3] = {x, 0.25f, -x};
            const NearVertexGrid::Triangles near = grid.TrianglesNear(point);
            EXPECT_NE(near.begin, near.end) << c.name << " at " << x;
        }
    }
}

} // namespace NearVertexGridTests
} // namespace Zantiv::Geometry
