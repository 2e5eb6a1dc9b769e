#include "Geometry/Native/ClosestTriangleGrid.h"

#include "NativeTools/ParallelFor.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ClosestTriangleGridTests
{

using namespace Zantiv::Geometry;

namespace
{

// A sphere of rings x segments quads split into triangles (the pole rows have triangles of no area).
IndexedTriangles Sphere(int rings, int segments, float radius, const Vector3& centre)
{
    IndexedTriangles mesh;
    for (int ring = 0; ring <= rings; ++ring)
    {
        const double polar = 3.14159265358979 * ring / rings;
        // The poles exactly on the axis, so that their triangles have no area at all.
        const double across = ring == 0 || ring == rings ? 0.0 : std::sin(polar);
        const double along = ring == 0 ? 1.0 : ring == rings ? -1.0 : std::cos(polar);
        for (int segment = 0; segment < segments; ++segment)
        {
            const double azimuth = 2.0 * 3.14159265358979 * segment / segments;
            mesh.vertices.push_back(
                centre +
                Vector3(float(across * std::cos(azimuth)), float(along), float(across * std::sin(azimuth))) * radius);
        }
    }
    for (int ring = 0; ring < rings; ++ring)
    {
        for (int segment = 0; segment < segments; ++segment)
        {
            const auto at = [&](int r, int s) { return std::uint64_t(r * segments + (s % segments)); };
            mesh.faces.push_back({at(ring, segment), at(ring + 1, segment), at(ring + 1, segment + 1)});
            mesh.faces.push_back({at(ring, segment), at(ring + 1, segment + 1), at(ring, segment + 1)});
        }
    }
    return mesh;
}

// side x side quads over [0, side]^2 scaled by size, flat on one half and wavy on the other, split into triangles
// whose diagonals alternate.
IndexedTriangles Terrain(int side, float size)
{
    IndexedTriangles mesh;
    for (int j = 0; j <= side; ++j)
    {
        for (int i = 0; i <= side; ++i)
        {
            const float height = 2 * i < side ? 0.0f : 0.3f * std::sin(0.7f * float(i)) * std::cos(0.5f * float(j));
            mesh.vertices.push_back(Vector3(float(i), float(j), height) * size);
        }
    }
    const auto at = [&](int i, int j) { return std::uint64_t(j * (side + 1) + i); };
    for (int j = 0; j < side; ++j)
    {
        for (int i = 0; i < side; ++i)
        {
            if ((i + j) % 2 == 0)
            {
                mesh.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                mesh.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            }
            else
            {
                mesh.faces.push_back({at(i, j), at(i + 1, j), at(i, j + 1)});
                mesh.faces.push_back({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        }
    }
    return mesh;
}

// Small triangles scattered in a cube, of every shape from fat to needle-thin, some overlapping.
IndexedTriangles Scattered(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    IndexedTriangles mesh;
    for (int t = 0; t < count; ++t)
    {
        const float x = unit(random);
        const float y = unit(random);
        const float z = unit(random);
        const Vector3 centre(x, y, z);
        const float thin = t % 5 == 0 ? 0.01f : 1.0f;
        const auto base = std::uint64_t(mesh.vertices.size());
        for (int k = 0; k < 3; ++k)
        {
            const float dx = unit(random);
            const float dy = unit(random);
            const float dz = unit(random);
            mesh.vertices.push_back(centre + Vector3(dx, dy * thin, dz) * 0.1f);
        }
        mesh.faces.push_back({base, base + 1, base + 2});
    }
    return mesh;
}

IndexedTriangles Moved(IndexedTriangles mesh, const Vector3& offset)
{
    for (Vector3& vertex : mesh.vertices)
    {
        vertex = vertex + offset;
    }
    return mesh;
}

// Points near the mesh's triangles: on them, near their edges and corners, lifted off them along the normal and
// pushed along the surface by up to reach (scaled by the triangle's size), and a share in the mesh's box at random.
std::vector<Vector3> PointsNear(const IndexedTriangles& mesh, unsigned seed, int count, float reach)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<std::size_t> face(0, mesh.faces.size() - 1);
    Vector3 low = mesh.vertices[0];
    Vector3 high = low;
    for (const Vector3& vertex : mesh.vertices)
    {
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], vertex[k]);
            high[k] = std::max(high[k], vertex[k]);
        }
    }
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
    {
        if (i % 10 == 0)
        {
            const float x = unit(random);
            const float y = unit(random);
            const float z = unit(random);
            points.push_back(low + Vector3((high[0] - low[0]) * x, (high[1] - low[1]) * y, (high[2] - low[2]) * z));
            continue;
        }
        const auto& f = mesh.faces[face(random)];
        const Vector3 a = mesh.vertices[std::size_t(f[0])];
        const Vector3 b = mesh.vertices[std::size_t(f[1])];
        const Vector3 c = mesh.vertices[std::size_t(f[2])];
        float u = unit(random);
        float v = unit(random);
        if (u + v > 1.0f)
        {
            u = 1.0f - u;
            v = 1.0f - v;
        }
        // A third of the points lie within a hair of an edge or a corner.
        const int kind = i % 3;
        if (kind == 1)
        {
            v = 1e-4f * unit(random);
        }
        else if (kind == 2)
        {
            u = 1e-3f * unit(random);
            v = 1e-3f * unit(random);
        }
        const Vector3 normal = (b - a).cross(c - a);
        const float size = (b - a).length();
        const Vector3 unitNormal = normal.length() > 0.0f ? normal * (1.0f / normal.length()) : Vector3(0, 0, 1);
        const Vector3 along = size > 0.0f ? (b - a) * (1.0f / size) : Vector3(1, 0, 0);
        const float lift = (unit(random) - 0.5f) * reach * size;
        const float push = (unit(random) - 0.5f) * reach * size;
        points.push_back(a + (b - a) * u + (c - a) * v + unitNormal * lift + along * push);
    }
    return points;
}

// The tree's distance from p to a triangle of the mesh, by its triangle rule.
float TreeDistance(const IndexedTriangles& mesh, std::size_t face, const Vector3& p)
{
    const auto& f = mesh.faces[face];
    const Vector3 x = AabbTree::ClosestPointOnTriangle(
        p, mesh.vertices[std::size_t(f[0])], mesh.vertices[std::size_t(f[1])], mesh.vertices[std::size_t(f[2])]);
    return std::sqrt((p - x).lengthSquared());
}

struct MeshCase
{
    std::string name;
    IndexedTriangles mesh;
    float reach;          // how far the points lie off the triangles, in triangle sizes
    double provedAtLeast; // the share of moved points the grid must prove
};

std::vector<MeshCase> MeshCases()
{
    return {
        {"sphere", Sphere(32, 64, 1.0f, Vector3(0, 0, 0)), 0.2f, 0.07},
        {"sphere, close", Sphere(32, 64, 1.0f, Vector3(0, 0, 0)), 0.02f, 0.1},
        {"small sphere far away", Sphere(24, 48, 0.01f, Vector3(300, -200, 100)), 0.2f, 0.0},
        {"large sphere", Sphere(16, 32, 500.0f, Vector3(0, 0, 0)), 0.2f, 0.1},
        {"terrain", Terrain(40, 0.05f), 0.1f, 0.1},
        {"terrain far away", Moved(Terrain(40, 0.05f), Vector3(1000, 1000, 0)), 0.1f, 0.0},
        {"scattered", Scattered(7, 3000), 0.5f, 0.0},
    };
}

} // namespace

// The clearance from a point is a lower bound on the tree's distance to every triangle but the one named, as the
// distances to all of them show.
TEST(ClosestTriangleGrid, ClearanceBoundsEveryOtherTriangle)
{
    for (const MeshCase& test : MeshCases())
    {
        const AabbTree tree(test.mesh);
        const ClosestTriangleGrid grid(test.mesh);
        const std::vector<Vector3> points = PointsNear(test.mesh, 5, 400, test.reach);
        int bounded = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const AabbTree::ClosestTriangle answer = tree.FindClosestTriangle(points[i]);
            ASSERT_NE(answer.face, AabbTree::NoFace);
            const float clearance = grid.Clearance(points[i], answer.face);
            if (!(clearance > 0.0f))
            {
                continue;
            }
            ++bounded;
            for (std::size_t face = 0; face < test.mesh.faces.size(); ++face)
            {
                const float distance = TreeDistance(test.mesh, face, points[i]);
                if (face != answer.face && std::isfinite(distance))
                {
                    ASSERT_GE(distance, clearance) << test.name << " point " << i << " face " << face;
                }
            }
        }
        EXPECT_EQ(bounded > 0, grid.IsUsable()) << test.name;
    }
}

// Where the grid proves a triangle the answer for a point moved off the one its clearance was measured from, the
// tree answers with that triangle. Points are moved by up to a tenth of a triangle; where one triangle is clearly
// nearest (most points near a smooth mesh) the grid proves it.
TEST(ClosestTriangleGrid, ProvedTrianglesAreTheTreesAnswers)
{
    for (const MeshCase& test : MeshCases())
    {
        const AabbTree tree(test.mesh);
        const ClosestTriangleGrid grid(test.mesh);
        const std::vector<Vector3> points = PointsNear(test.mesh, 11, 20000, test.reach);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        int proved = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const AabbTree::ClosestTriangle first = tree.FindClosestTriangle(points[i]);
            const float clearance = grid.Clearance(points[i], first.face);
            const float size = (first.corners[1] - first.corners[0]).length();
            const float step = size * 0.1f * std::pow(10.0f, -4.0f * (0.5f + 0.5f * unit(random)));
            const float dx = unit(random);
            const float dy = unit(random);
            const float dz = unit(random);
            const Vector3 moved = points[i] + Vector3(dx, dy, dz) * step;
            const float distance = TreeDistance(test.mesh, std::size_t(first.face), moved);
            const double away = double((moved - points[i]).length()) * 1.000001;
            if (!ClosestTriangleGrid::Proves(distance, grid.Margin(first.face), double(clearance) - away))
            {
                continue;
            }
            ++proved;
            const AabbTree::ClosestTriangle answer = tree.FindClosestTriangle(moved);
            ASSERT_EQ(answer.face, first.face) << test.name << " point " << i;
            ASSERT_EQ(answer.distance, distance) << test.name << " point " << i;
            ASSERT_EQ(answer.point,
                      AabbTree::ClosestPointOnTriangle(moved, answer.corners[0], answer.corners[1], answer.corners[2]))
                << test.name << " point " << i;
        }
        EXPECT_GE(double(proved), test.provedAtLeast * double(points.size())) << test.name;
    }
}

// The nearest listed triangle of a point carries the clearance Clearance gives for it, and where that clearance
// proves it the tree answers with it; near a smooth mesh most points are proved so, without a search. Queries that
// estimate four triangles at a time, and all points asked at once, give the same triangles and clearances bit for
// bit as the widest one at a time.
TEST(ClosestTriangleGrid, NearestListedTriangleIsProvedAsTheTreesAnswer)
{
    for (const MeshCase& test : MeshCases())
    {
        const AabbTree tree(test.mesh);
        const ClosestTriangleGrid grid(test.mesh);
        const ClosestTriangleGrid fourWide(test.mesh, AabbTree::EstimateWidth::Four);
        const std::vector<Vector3> points = PointsNear(test.mesh, 29, 4000, test.reach);
        std::vector<ClosestTriangleGrid::Nearest> together(points.size());
        grid.NearestListed(points.data(), points.size(), together.data());
        int proved = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const ClosestTriangleGrid::Nearest nearest = grid.NearestListed(points[i]);
            for (const ClosestTriangleGrid::Nearest& other : {fourWide.NearestListed(points[i]), together[i]})
            {
                ASSERT_EQ(other.face, nearest.face) << test.name << " point " << i;
                ASSERT_EQ(std::memcmp(&other.clearance, &nearest.clearance, sizeof(float)), 0) << test.name << " " << i;
            }
            if (nearest.face == AabbTree::NoFace)
            {
                EXPECT_EQ(nearest.clearance, -std::numeric_limits<float>::infinity());
                continue;
            }
            const float clearance = grid.Clearance(points[i], nearest.face);
            ASSERT_EQ(std::memcmp(&clearance, &nearest.clearance, sizeof(float)), 0) << test.name << " point " << i;
            ASSERT_EQ(fourWide.Clearance(points[i], nearest.face), clearance) << test.name << " point " << i;
            const float distance = TreeDistance(test.mesh, std::size_t(nearest.face), points[i]);
            if (!ClosestTriangleGrid::Proves(distance, grid.Margin(nearest.face), double(nearest.clearance)))
            {
                continue;
            }
            ++proved;
            const AabbTree::ClosestTriangle answer = tree.FindClosestTriangle(points[i]);
            ASSERT_EQ(answer.face, nearest.face) << test.name << " point " << i;
            ASSERT_EQ(answer.distance, distance) << test.name << " point " << i;
        }
        EXPECT_GE(double(proved), test.provedAtLeast * double(points.size())) << test.name;
        EXPECT_EQ(proved > 0, grid.IsUsable() && test.provedAtLeast > 0.0) << test.name;
    }
}

// The grid fills its cells in parallel: built serially and on 1, 2 and 8 threads it gives the same nearest
// triangles and clearances bit for bit, on a sphere whose every triangle is listed twice too (where the first listed
// of two equally near copies answers, so the order of each cell's list shows).
TEST(ClosestTriangleGrid, BuildDoesNotDependOnTheThreadCount)
{
    IndexedTriangles doubled = Sphere(16, 32, 1.0f, Vector3(0, 0, 0));
    const std::size_t faceCount = doubled.faces.size();
    for (std::size_t face = 0; face < faceCount; ++face)
    {
        doubled.faces.push_back(doubled.faces[face]);
    }
    const IndexedTriangles sphere = Sphere(32, 64, 1.0f, Vector3(0, 0, 0));
    for (const IndexedTriangles* mesh : {static_cast<const IndexedTriangles*>(&doubled), &sphere})
    {
        const std::vector<Vector3> points = PointsNear(*mesh, 37, 3000, 0.2f);
        std::vector<ClosestTriangleGrid::Nearest> expected;
        for (const int threads : {0, 1, 2, 8})
        {
            SCOPED_TRACE(threads == 0 ? std::string("parallel loops off") : std::to_string(threads) + " threads");
            Zantiv::ParallelLoopsEnabled = threads != 0;
            std::unique_ptr<ClosestTriangleGrid> grid;
            {
                const tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                                std::size_t(std::max(threads, 1)));
                grid = std::make_unique<ClosestTriangleGrid>(*mesh);
            }
            Zantiv::ParallelLoopsEnabled = true;
            ASSERT_TRUE(grid->IsUsable());
            std::vector<ClosestTriangleGrid::Nearest> nearest(points.size());
            grid->NearestListed(points.data(), points.size(), nearest.data());
            if (expected.empty())
            {
                expected = nearest;
                continue;
            }
            for (std::size_t i = 0; i < points.size(); ++i)
            {
                ASSERT_EQ(nearest[i].face, expected[i].face) << i;
                ASSERT_EQ(std::memcmp(&nearest[i].clearance, &expected[i].clearance, sizeof(float)), 0) << i;
            }
        }
        EXPECT_NE(std::count_if(expected.begin(), expected.end(),
                                [](const ClosestTriangleGrid::Nearest& n) { return n.face != AabbTree::NoFace; }),
                  0);
    }
}

// Grids built one after another take the storage of the grids freed before them (larger, smaller and of other
// meshes, with their lists and rows still in it): each gives the nearest triangles and clearances of the first grid
// built over its mesh, bit for bit.
TEST(ClosestTriangleGrid, GridsOnStorageLeftByOthersGiveTheSameAnswers)
{
    const IndexedTriangles meshes[] = {Sphere(16, 32, 1.0f, Vector3(0, 0, 0)), Terrain(40, 0.05f),
                                       Sphere(32, 64, 1.0f, Vector3(0, 0, 0)), Scattered(7, 3000)};
    std::vector<std::vector<Vector3>> points;
    std::vector<std::vector<ClosestTriangleGrid::Nearest>> expected;
    std::vector<std::vector<float>> expectedMargins;
    const auto answers = [](const ClosestTriangleGrid& grid, const std::vector<Vector3>& at)
    {
        std::vector<ClosestTriangleGrid::Nearest> nearest(at.size());
        grid.NearestListed(at.data(), at.size(), nearest.data());
        return nearest;
    };
    const auto margins = [](const ClosestTriangleGrid& grid, const IndexedTriangles& mesh)
    {
        std::vector<float> all;
        for (std::size_t face = 0; face < mesh.faces.size(); ++face)
        {
            all.push_back(grid.Margin(face));
        }
        return all;
    };
    for (const IndexedTriangles& mesh : meshes)
    {
        points.push_back(PointsNear(mesh, 41, 2000, 0.2f));
        const ClosestTriangleGrid grid(mesh);
        expected.push_back(answers(grid, points.back()));
        expectedMargins.push_back(margins(grid, mesh));
    }
    const int order[] = {2, 0, 3, 1, 1, 2, 2, 3, 0};
    for (const int m : order)
    {
        SCOPED_TRACE(testing::Message() << "mesh " << m);
        const ClosestTriangleGrid grid(meshes[m]);
        const std::vector<ClosestTriangleGrid::Nearest> nearest = answers(grid, points[std::size_t(m)]);
        for (std::size_t i = 0; i < nearest.size(); ++i)
        {
            ASSERT_EQ(nearest[i].face, expected[std::size_t(m)][i].face) << i;
            ASSERT_EQ(std::memcmp(&nearest[i].clearance, &expected[std::size_t(m)][i].clearance, sizeof(float)), 0)
                << i;
        }
        EXPECT_TRUE(margins(grid, meshes[m]) == expectedMargins[std::size_t(m)]);
    }
}

// Two copies of one triangle, and the edge two triangles share: the tree may answer with either, so the clearance
// from one to the other is no more than their distances, and nothing is proved there.
TEST(ClosestTriangleGrid, TiesProveNothing)
{
    IndexedTriangles twins;
    twins.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)};
    twins.faces = {{0, 1, 2}, {1, 3, 2}, {0, 1, 2}};
    const ClosestTriangleGrid grid(twins);
    ASSERT_TRUE(grid.IsUsable());
    const Vector3 onTheCopies[] = {Vector3(0.2f, 0.2f, 0.0f), Vector3(0.3f, 0.1f, 0.01f), Vector3(0.1f, 0.3f, -0.2f)};
    for (const Vector3& point : onTheCopies)
    {
        for (const std::uint64_t face : {0u, 2u})
        {
            const float distance = TreeDistance(twins, std::size_t(face), point);
            EXPECT_FALSE(ClosestTriangleGrid::Proves(distance, grid.Margin(face), grid.Clearance(point, face)))
                << point[0] << " " << point[1];
        }
    }
    for (const float t : {0.1f, 0.5f, 0.9f})
    {
        for (const float lift : {0.0f, 0.0005f, 0.01f})
        {
            const Vector3 point(1.0f - t, t, lift);
            const float distance = TreeDistance(twins, 1, point);
            EXPECT_FALSE(ClosestTriangleGrid::Proves(distance, grid.Margin(1), grid.Clearance(point, 1)))
                << t << " " << lift;
        }
    }
    // The nearest listed triangle on the copies is one of them, and its clearance proves nothing either.
    for (const Vector3& point : onTheCopies)
    {
        const ClosestTriangleGrid::Nearest nearest = grid.NearestListed(point);
        ASSERT_TRUE(nearest.face == 0 || nearest.face == 2) << point[0] << " " << point[1];
        EXPECT_FALSE(ClosestTriangleGrid::Proves(TreeDistance(twins, std::size_t(nearest.face), point),
                                                 grid.Margin(nearest.face), nearest.clearance));
    }
    // Well inside the second triangle it is proved.
    const Vector3 inside(0.8f, 0.7f, 0.0f);
    EXPECT_TRUE(ClosestTriangleGrid::Proves(TreeDistance(twins, 1, inside), grid.Margin(1), grid.Clearance(inside, 1)));
}

// Meshes the grid refuses tell nothing, and neither do points it cannot place.
TEST(ClosestTriangleGrid, RefusedMeshesAndPointsTellNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float none = -std::numeric_limits<float>::infinity();
    IndexedTriangles empty;
    IndexedTriangles notFinite;
    notFinite.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, nan, 0)};
    notFinite.faces = {{0, 1, 2}};
    IndexedTriangles flat;
    flat.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)};
    flat.faces = {{0, 1, 2}, {0, 0, 0}};
    IndexedTriangles needle;
    needle.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0.5f, 1e-6f, 0), Vector3(0, 1, 0)};
    needle.faces = {{0, 1, 2}, {0, 1, 3}};
    for (const IndexedTriangles* mesh : {&empty, &notFinite, &flat, &needle})
    {
        const ClosestTriangleGrid grid(*mesh);
        EXPECT_FALSE(grid.IsUsable());
        EXPECT_EQ(grid.Clearance(Vector3(0.5f, 0.0f, 0.0f), 0), none);
        EXPECT_EQ(grid.NearestListed(Vector3(0.5f, 0.0f, 0.0f)).face, AabbTree::NoFace);
        EXPECT_EQ(grid.Margin(0), std::numeric_limits<float>::infinity());
    }
    const IndexedTriangles sphere = Sphere(8, 16, 1.0f, Vector3(0, 0, 0));
    const ClosestTriangleGrid grid(sphere);
    ASSERT_TRUE(grid.IsUsable());
    for (const Vector3& point : {Vector3(nan, 0.0f, 0.0f), Vector3(5.0f, 0.0f, 0.0f),
                                 Vector3(std::numeric_limits<float>::infinity(), 1.0f, 0.0f)})
    {
        EXPECT_EQ(grid.Clearance(point, 0), none);
        EXPECT_EQ(grid.NearestListed(point).face, AabbTree::NoFace);
        EXPECT_EQ(grid.NearestListed(point).clearance, none);
    }
    EXPECT_FALSE(ClosestTriangleGrid::Proves(0.0f, 0.0f, 0.001));
    EXPECT_TRUE(ClosestTriangleGrid::Proves(0.0f, 0.0f, 0.0011));
}

} // namespace ClosestTriangleGridTests
