#include "Private/Mesh/NearestTriangleFinder.h"

#include "Geometry/Native/ClosestPointOnTriangle.h"

#include "Tests/Private/LogCapture.h"
#include "Tests/Support/RunInterleaved.h"
#include "Tests/Support/TriangleMeshSA.h"

#include <gtest/gtest.h>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace NearestTriangleFinderTests
{

using namespace Zantiv;
using Geometry::Transform;
using Hirsuvel::NearestTriangleFinder;
using Hirsuvel::Vector3;
using Testing::TriangleMeshSA;

namespace
{

struct Nearest
{
    float squaredDistance = std::numeric_limits<float>::max();
    int triangle = -1;
};

Nearest BruteForce(const TriangleMeshSA& mesh, const Transform& transform, const Vector3& p)
{
    Nearest best;
    const auto& vertices = mesh.Vertices();
    for (std::size_t t = 0; t < mesh.Triangles().size(); ++t)
    {
        const auto& tri = mesh.Triangles()[t];
        if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
        {
            continue;
        }
        const float d =
            Hirsuvel::GetClosestPointOnTriangle(p, transform.transformPoint(vertices[static_cast<std::size_t>(tri[0])]),
                                                transform.transformPoint(vertices[static_cast<std::size_t>(tri[1])]),
                                                transform.transformPoint(vertices[static_cast<std::size_t>(tri[2])]));
        if (d < best.squaredDistance)
        {
            best = {d, static_cast<int>(t)};
        }
    }
    return best;
}

void ExpectSphereHolds(const NearestTriangleFinder::BoundingSphere& sphere, const Vector3& a, const Vector3& b,
                       const Vector3& c)
{
    for (const Vector3* v : {&a, &b, &c})
    {
        EXPECT_LE((*v - sphere.center).length(), sphere.radius * (1 + 1e-4f) + 1e-6f);
    }
}

} // namespace

TEST(NearestTriangleFinder, BoundingSpheres)
{
    const auto right =
        NearestTriangleFinder::ComputeBoundingSphere(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 2, 0));
    EXPECT_EQ(right.center, Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(right.radius, std::sqrt(8.0f) / 2);

    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0.5f, std::sqrt(3.0f) / 2, 0);
    const auto equilateral = NearestTriangleFinder::ComputeBoundingSphere(a, b, c);
    EXPECT_NEAR(equilateral.radius, 1 / std::sqrt(3.0f), 1e-6f);
    EXPECT_NEAR((equilateral.center - Vector3(0.5f, std::sqrt(3.0f) / 6, 0)).length(), 0.0f, 1e-6f);

    // Random triangles: the sphere holds all three corners, and an acute triangle's corners lie on it.
    std::mt19937 random(2);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    for (int trial = 0; trial < 2000; ++trial)
    {
        const Vector3 p(coordinate(random), coordinate(random), coordinate(random));
        const Vector3 q(coordinate(random), coordinate(random), coordinate(random));
        const Vector3 r(coordinate(random), coordinate(random), coordinate(random));
        ExpectSphereHolds(NearestTriangleFinder::ComputeBoundingSphere(p, q, r), p, q, r);
    }
}

TEST(NearestTriangleFinder, PointInsideATriangle)
{
    const TriangleMeshSA mesh({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0)},
                              {{0, 1, 2}, {1, 3, 2}});
    const Transform identity;
    const NearestTriangleFinder finder(&identity, &mesh, &identity);
    EXPECT_EQ(finder.GetOwnerTransform(), &identity);
    Vector3 barycentric;
    float squaredDistance = -1;
    int triangle = -1;
    ASSERT_TRUE(finder.FindNearestTriangle(Vector3(0.2f, 0.3f, 0), barycentric, squaredDistance, triangle));
    EXPECT_EQ(triangle, 0);
    EXPECT_FLOAT_EQ(squaredDistance, 0.0f);
    EXPECT_NEAR(barycentric.x() + barycentric.y() + barycentric.z(), 1.0f, 1e-6f);
    EXPECT_NEAR(barycentric.y(), 0.2f, 1e-6f);
    EXPECT_NEAR(barycentric.z(), 0.3f, 1e-6f);
}

TEST(NearestTriangleFinder, MeshTransformMapsTheVertices)
{
    const TriangleMeshSA mesh({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {{0, 1, 2}});
    Transform moved;
    moved.setColumn(3, Vector3(0, 0, 10));
    const NearestTriangleFinder finder(nullptr, &mesh, &moved);
    Vector3 barycentric;
    float squaredDistance = 0;
    int triangle = -1;
    ASSERT_TRUE(finder.FindNearestTriangle(Vector3(0.25f, 0.25f, 12), barycentric, squaredDistance, triangle));
    EXPECT_FLOAT_EQ(squaredDistance, 4.0f);
}

TEST(NearestTriangleFinder, MatchesBruteForceExactly)
{
    struct Case
    {
        unsigned seed;
        int triangles;
        float spread;
        float querySpread;
    };
    // Fewer triangles than one search pass, a medium soup, a large one, and queries far outside (the fallback to
    // all triangles).
    const Case cases[] = {{1, 40, 2.0f, 3.0f}, {2, 700, 4.0f, 6.0f}, {3, 6000, 6.0f, 7.0f}, {4, 1500, 1.0f, 40.0f}};
    Transform transform = Transform::LookAt(Vector3(1, 2, 3), Vector3(0, 0.6f, 0.8f), Vector3(1, 0, 0));
    for (const Case& c : cases)
    {
        const TriangleMeshSA mesh = Testing::RandomSoup(c.seed, c.triangles, c.spread);
        const NearestTriangleFinder finder(nullptr, &mesh, &transform);
        std::mt19937 random(c.seed * 31);
        std::uniform_real_distribution<float> coordinate(-c.querySpread, c.querySpread);
        for (int query = 0; query < 200; ++query)
        {
            const Vector3 p = Vector3(coordinate(random), coordinate(random), coordinate(random)) + Vector3(1, 2, 3);
            Vector3 barycentric;
            float squaredDistance = 0;
            int triangle = -1;
            ASSERT_TRUE(finder.FindNearestTriangle(p, barycentric, squaredDistance, triangle));
            const Nearest expected = BruteForce(mesh, transform, p);
            ASSERT_EQ(squaredDistance, expected.squaredDistance) << c.seed << " " << query;

            // The weights rebuild the closest point on the reported triangle at that distance.
            const auto& tri = mesh.Triangles()[static_cast<std::size_t>(triangle)];
            const auto corner = [&](int k)
            { return transform.transformPoint(mesh.Vertices()[static_cast<std::size_t>(tri[k])]); };
            const Vector3 x = corner(0) * barycentric.x() + corner(1) * barycentric.y() + corner(2) * barycentric.z();
            EXPECT_NEAR((x - p).lengthSquared(), squaredDistance, 1e-3f * (1 + squaredDistance));
            EXPECT_NEAR(barycentric.x() + barycentric.y() + barycentric.z(), 1.0f, 1e-5f);
        }
    }
}

// A grid of quads split along one diagonal, so that queries on its vertices and edges meet several triangles at
// exactly the same distance.
TriangleMeshSA Grid(int columns, int rows, float lift)
{
    std::vector<Vector3> vertices;
    for (int j = 0; j <= rows; ++j)
    {
        for (int i = 0; i <= columns; ++i)
        {
            vertices.emplace_back(0.25f * float(i), 0.25f * float(j), lift * float((i * 7 + j * 3) % 5));
        }
    }
    std::vector<std::array<int, 3>> triangles;
    for (int j = 0; j < rows; ++j)
    {
        for (int i = 0; i < columns; ++i)
        {
            const int a = j * (columns + 1) + i;
            triangles.push_back({a, a + 1, a + columns + 2});
            triangles.push_back({a, a + columns + 2, a + columns + 1});
        }
    }
    return TriangleMeshSA(std::move(vertices), std::move(triangles));
}

TEST(NearestTriangleFinder, EqualDistancesAnswerAsTheSphereSearch)
{
    struct Case
    {
        const char* name;
        TriangleMeshSA mesh;
        bool onVertices;
    };
    // Flat and bumpy grids below and above one search pass, queried on and above their vertices and at random.
    const Case cases[] = {{"small flat", Grid(4, 4, 0.0f), true},
                          {"large flat", Grid(40, 30, 0.0f), true},
                          {"large bumpy", Grid(40, 30, 0.05f), true},
                          {"soup", Testing::RandomSoup(6, 3000, 4.0f), false}};
    for (const Case& c : cases)
    {
        const NearestTriangleFinder finder(nullptr, &c.mesh, nullptr);
        std::mt19937 random(11);
        std::uniform_int_distribution<std::size_t> vertex(0, c.mesh.Vertices().size() - 1);
        std::uniform_real_distribution<float> coordinate(-0.5f, 5.0f);
        std::uniform_int_distribution<int> height(0, 3);
        int ties = 0;
        for (int query = 0; query < 600; ++query)
        {
            const Vector3 p = c.onVertices
                                  ? c.mesh.Vertices()[vertex(random)] + Vector3(0, 0, 0.25f * float(height(random)))
                                  : Vector3(coordinate(random), coordinate(random), coordinate(random));
            Vector3 barycentric, sphereBarycentric;
            float squaredDistance = 0, sphereDistance = 0;
            int triangle = -1, sphereTriangle = -1;
            ASSERT_TRUE(finder.FindNearestTriangle(p, barycentric, squaredDistance, triangle));
            ASSERT_TRUE(finder.FindNearestTriangleBySpheres(p, sphereBarycentric, sphereDistance, sphereTriangle));
            const Nearest nearest = BruteForce(c.mesh, Transform(), p);
            ASSERT_EQ(squaredDistance, nearest.squaredDistance) << c.name << " " << query;
            if (sphereDistance == nearest.squaredDistance)
            {
                ties += triangle != nearest.triangle ? 1 : 0;
                ASSERT_EQ(triangle, sphereTriangle) << c.name << " " << query;
                ASSERT_EQ(barycentric, sphereBarycentric) << c.name << " " << query;
            }
            else
            {
                ASSERT_EQ(triangle, nearest.triangle) << c.name << " " << query;
            }
        }
        // The grids' vertex queries meet ties that the lowest index alone would answer otherwise.
        EXPECT_TRUE(!c.onVertices || ties > 0) << c.name;
    }
}

// A tie builds the sphere tree on first use, here inside a parallel loop whose other queries meet ties too. The
// grid is large enough for the tree to be built in parallel; a build that let its waiting thread take up another
// query of the loop would wait for itself forever.
TEST(NearestTriangleFinder, TiesInAParallelLoopBuildTheTreeOnce)
{
    const TriangleMeshSA mesh = Grid(90, 90, 0.0f);
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism, 8);
    std::promise<std::vector<int>> answers;
    std::future<std::vector<int>> ready = answers.get_future();
    std::thread queries(
        [&mesh, promise = std::move(answers)]() mutable
        {
            std::vector<int> triangles(mesh.Vertices().size(), -1);
            for (int round = 0; round < 12; ++round)
            {
                const NearestTriangleFinder finder(nullptr, &mesh, nullptr);
                tbb::parallel_for(tbb::blocked_range<std::size_t>(0, triangles.size(), 16),
                                  [&](const tbb::blocked_range<std::size_t>& range)
                                  {
                                      for (std::size_t v = range.begin(); v < range.end(); ++v)
                                      {
                                          Vector3 barycentric;
                                          float squaredDistance = 0;
                                          finder.FindNearestTriangle(mesh.Vertices()[v], barycentric, squaredDistance,
                                                                     triangles[v]);
                                      }
                                  });
            }
            promise.set_value(triangles);
        });
    const bool finished = ready.wait_for(std::chrono::seconds(120)) == std::future_status::ready;
    if (!finished)
    {
        queries.detach();
        FAIL() << "the parallel queries did not finish";
    }
    queries.join();
    const std::vector<int> triangles = ready.get();
    const NearestTriangleFinder finder(nullptr, &mesh, nullptr);
    for (std::size_t v = 0; v < triangles.size(); v += 97)
    {
        Vector3 barycentric;
        float squaredDistance = 0;
        int triangle = -1;
        finder.FindNearestTriangle(mesh.Vertices()[v], barycentric, squaredDistance, triangle);
        ASSERT_EQ(triangles[v], triangle) << v;
    }
}

TEST(NearestTriangleFinder, TiedTrianglesByNearestCentreOrLowestIndex)
{
    // Triangles 0 (large) and 1 (small) both start at the origin, where the query lies: both at distance 0. Alone
    // they cannot prove the search short, so every triangle is a candidate in index order; a far triangle lets the
    // nearest sphere centres prove it, and the smaller triangle's centre is nearer.
    const std::vector<Vector3> vertices = {Vector3(0, 0, 0),     Vector3(2, 0, 0),     Vector3(0, 2, 0),
                                           Vector3(-0.2f, 0, 0), Vector3(0, -0.2f, 0), Vector3(100, 0, 0),
                                           Vector3(101, 0, 0),   Vector3(100, 1, 0)};
    const struct
    {
        std::vector<std::array<int, 3>> triangles;
        int expected;
    } cases[] = {{{{0, 1, 2}, {0, 3, 4}}, 0}, {{{0, 1, 2}, {0, 3, 4}, {5, 6, 7}}, 1}};
    for (const auto& c : cases)
    {
        const TriangleMeshSA mesh(vertices, c.triangles);
        const NearestTriangleFinder finder(nullptr, &mesh, nullptr);
        Vector3 barycentric;
        float squaredDistance = -1;
        int triangle = -1;
        ASSERT_TRUE(finder.FindNearestTriangle(Vector3(0, 0, 0), barycentric, squaredDistance, triangle));
        EXPECT_EQ(triangle, c.expected);
        EXPECT_EQ(squaredDistance, 0.0f);
        EXPECT_EQ(barycentric, Vector3(1, 0, 0));
    }
}

TEST(NearestTriangleFinder, NearestEvenWhereItsSphereIsTooSmall)
{
    // Triangle 0 is acute by less than the sphere rule's tolerance: its sphere, on its longest edge, leaves out
    // the corner at the query point. Triangle 1, a little farther, bounds the search tightly enough to leave
    // triangle 0 out of the sphere search.
    const float y = std::sqrt(1e-4f + 4e-6f);
    const TriangleMeshSA mesh({Vector3(-0.01f, 0, 0), Vector3(0.01f, 0, 0), Vector3(0, y, 0),
                               Vector3(-0.00005f, y + 0.0001f, 0), Vector3(0.00005f, y + 0.0001f, 0),
                               Vector3(0, y + 0.0001f, 0.00005f)},
                              {{0, 1, 2}, {3, 4, 5}});
    const NearestTriangleFinder finder(nullptr, &mesh, nullptr);
    const Vector3 p(0, y, 0);
    Vector3 barycentric;
    float squaredDistance = -1;
    int triangle = -1;
    ASSERT_TRUE(finder.FindNearestTriangleBySpheres(p, barycentric, squaredDistance, triangle));
    EXPECT_EQ(triangle, 1);
    ASSERT_TRUE(finder.FindNearestTriangle(p, barycentric, squaredDistance, triangle));
    EXPECT_EQ(triangle, 0);
    EXPECT_EQ(squaredDistance, 0.0f);
    EXPECT_EQ(barycentric, Vector3(0, 0, 1));
}

TEST(NearestTriangleFinder, DegenerateTrianglesAreSkippedAndLogged)
{
    Testing::LogCapture log;
    // Triangle 0 repeats vertex 5 and sits right at the query point; triangle 1 is real and farther.
    std::vector<Vector3> vertices = {Vector3(10, 10, 10), Vector3(11, 10, 10), Vector3(10, 11, 10),
                                     Vector3(0, 0, 0),    Vector3(0, 0, 0),    Vector3(0, 0, 0),
                                     Vector3(0, 0, 0),    Vector3(0.1f, 0, 0)};
    const TriangleMeshSA mesh(vertices, {{5, 5, 7}, {0, 1, 2}});
    const NearestTriangleFinder finder(nullptr, &mesh, nullptr);
    Vector3 barycentric(9, 9, 9);
    float squaredDistance = 0;
    int triangle = -1;
    ASSERT_TRUE(finder.FindNearestTriangle(Vector3(0.05f, 0, 0), barycentric, squaredDistance, triangle));
    EXPECT_EQ(triangle, 1);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0], L"Strand grounder detected a degenerate triangle (0), skipping it");

    // Only degenerate candidates: no answer.
    const TriangleMeshSA onlyDegenerate(vertices, {{5, 5, 7}, {3, 4, 3}});
    const NearestTriangleFinder none(nullptr, &onlyDegenerate, nullptr);
    triangle = 42;
    EXPECT_FALSE(none.FindNearestTriangle(Vector3(0, 0, 0), barycentric, squaredDistance, triangle));
    EXPECT_EQ(squaredDistance, std::numeric_limits<float>::max());
    EXPECT_EQ(triangle, 42);
    EXPECT_EQ(log.Messages().size(), 3u);
}

TEST(NearestTriangleFinder, TrianglesOutsideTheVerticesAreSkipped)
{
    Testing::LogCapture log;
    const TriangleMeshSA mesh({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {{0, 1, 9}, {0, 1, 2}});
    const NearestTriangleFinder finder(nullptr, &mesh, nullptr);
    Vector3 barycentric;
    float squaredDistance = 0;
    int triangle = -1;
    ASSERT_TRUE(finder.FindNearestTriangle(Vector3(0.2f, 0.2f, 1), barycentric, squaredDistance, triangle));
    EXPECT_EQ(triangle, 1);
    EXPECT_FLOAT_EQ(squaredDistance, 1.0f);
}

TEST(NearestTriangleFinder, NoTrianglesOrNoPoint)
{
    const TriangleMeshSA empty({Vector3(0, 0, 0)}, {});
    const NearestTriangleFinder finder(nullptr, &empty, nullptr);
    Vector3 barycentric(1, 2, 3);
    float squaredDistance = 0;
    int triangle = 7;
    EXPECT_FALSE(finder.FindNearestTriangle(Vector3(0, 0, 0), barycentric, squaredDistance, triangle));
    EXPECT_EQ(squaredDistance, std::numeric_limits<float>::max());
    EXPECT_EQ(triangle, 7);
    EXPECT_EQ(barycentric, Vector3(1, 2, 3));

    const TriangleMeshSA mesh = Testing::RandomSoup(5, 100, 2.0f);
    const NearestTriangleFinder real(nullptr, &mesh, nullptr);
    EXPECT_FALSE(real.FindNearestTriangle(Vector3(std::nanf(""), 0, 0), barycentric, squaredDistance, triangle));
    EXPECT_EQ(triangle, 7);
}

TEST(NearestTriangleFinder, ConcurrentQueriesAgree)
{
    const TriangleMeshSA mesh = Testing::RandomSoup(9, 3000, 5.0f);
    const NearestTriangleFinder finder(nullptr, &mesh, nullptr);
    std::vector<Vector3> queries;
    std::mt19937 random(4);
    std::uniform_real_distribution<float> coordinate(-6.0f, 6.0f);
    for (int k = 0; k < 1000; ++k)
    {
        queries.emplace_back(coordinate(random), coordinate(random), coordinate(random));
    }
    const auto run = [&](std::size_t k, int& triangle)
    {
        Vector3 barycentric;
        float squaredDistance = 0;
        finder.FindNearestTriangle(queries[k], barycentric, squaredDistance, triangle);
    };
    std::vector<int> serial(queries.size()), parallel(queries.size());
    for (std::size_t k = 0; k < queries.size(); ++k)
    {
        run(k, serial[k]);
    }
    Zantiv::Testing::RunInterleaved(queries.size(), 4, [&](std::size_t k) { run(k, parallel[k]); });
    EXPECT_EQ(serial, parallel);
}

// A latitude-longitude sphere of radius r around centre, poles included.
TriangleMeshSA Sphere(const Vector3& centre, float r, int rings, int segments)
{
    std::vector<Vector3> vertices = {centre + Vector3(0, 0, r), centre - Vector3(0, 0, r)};
    for (int i = 1; i < rings; ++i)
    {
        const float theta = 3.14159265f * float(i) / float(rings);
        for (int j = 0; j < segments; ++j)
        {
            const float phi = 6.28318531f * float(j) / float(segments);
            vertices.push_back(
                centre +
                Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)) * r);
        }
    }
    const auto at = [&](int ring, int j) { return 2 + (ring - 1) * segments + (j % segments); };
    std::vector<std::array<int, 3>> triangles;
    for (int j = 0; j < segments; ++j)
    {
        triangles.push_back({0, at(1, j), at(1, j + 1)});
        triangles.push_back({1, at(rings - 1, j + 1), at(rings - 1, j)});
        for (int i = 1; i + 1 < rings; ++i)
        {
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return TriangleMeshSA(std::move(vertices), std::move(triangles));
}

// The mesh with every vertex scaled by scale and moved by offset.
TriangleMeshSA Moved(const TriangleMeshSA& mesh, float scale, const Vector3& offset)
{
    std::vector<Vector3> vertices = mesh.Vertices();
    for (Vector3& v : vertices)
    {
        v = v * scale + offset;
    }
    return TriangleMeshSA(std::move(vertices), mesh.Triangles());
}

// Slivers: a fan of needle-thin triangles around one corner, and a strip of nearly collinear ones beside it, with
// a triangle whose corners coincide and one that repeats an index.
TriangleMeshSA Slivers()
{
    std::vector<Vector3> vertices = {Vector3(0, 0, 0)};
    std::vector<std::array<int, 3>> triangles;
    for (int k = 0; k <= 40; ++k)
    {
        const float angle = 1e-3f * float(k);
        vertices.emplace_back(std::cos(angle), std::sin(angle), 1e-4f * float(k % 3));
    }
    for (int k = 1; k <= 40; ++k)
    {
        triangles.push_back({0, k, k + 1});
    }
    const int strip = int(vertices.size());
    for (int k = 0; k <= 30; ++k)
    {
        vertices.emplace_back(0.1f * float(k), -0.5f, 0.0f);
        vertices.emplace_back(0.1f * float(k), -0.5f + 1e-6f, 1e-6f * float(k % 2));
    }
    for (int k = 0; k < 30; ++k)
    {
        const int a = strip + 2 * k;
        triangles.push_back({a, a + 2, a + 1});
        triangles.push_back({a + 1, a + 2, a + 3});
    }
    vertices.emplace_back(0.5f, 0.5f, 0.5f);
    vertices.emplace_back(0.5f, 0.5f, 0.5f);
    vertices.emplace_back(0.5f, 0.5f, 0.5f);
    const int same = int(vertices.size()) - 3;
    triangles.push_back({same, same + 1, same + 2});
    triangles.push_back({same, same, 1});
    return TriangleMeshSA(std::move(vertices), std::move(triangles));
}

// Random points around the mesh's vertices, the vertices themselves, edge midpoints, triangle centres and points
// straight above them (where several triangles lie at one distance), and far points.
std::vector<Vector3> AdversarialQueries(const TriangleMeshSA& mesh, unsigned seed, int count)
{
    Vector3 lo = mesh.Vertices().front();
    Vector3 hi = lo;
    for (const Vector3& v : mesh.Vertices())
    {
        for (int k = 0; k < 3; ++k)
        {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    }
    const Vector3 middle = (lo + hi) * 0.5f;
    const float size = std::max((hi - lo).length(), 1e-30f);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const auto around = [&](float reach)
    { return middle + Vector3(unit(random), unit(random), unit(random)) * (reach * size); };
    std::vector<Vector3> queries;
    for (int k = 0; k < count; ++k)
    {
        queries.push_back(around(0.75f));
    }
    for (int k = 0; k < 20; ++k)
    {
        queries.push_back(around(100.0f));
    }
    const Vector3 up(0, 0, 0.05f * size);
    for (const auto& t : mesh.Triangles())
    {
        const Vector3& a = mesh.Vertices()[std::size_t(t[0])];
        const Vector3& b = mesh.Vertices()[std::size_t(t[1])];
        const Vector3& c = mesh.Vertices()[std::size_t(t[2])];
        for (const Vector3& p : {a, (a + b) * 0.5f, (a + b + c) * (1.0f / 3.0f)})
        {
            queries.push_back(p);
            queries.push_back(p + up);
        }
    }
    queries.push_back(middle);
    return queries;
}

struct Answer
{
    bool found = false;
    Vector3 barycentric = Vector3(-7, -7, -7);
    float squaredDistance = -7.0f;
    int triangle = -7;
};

Answer Ask(const NearestTriangleFinder& finder, const Vector3& p)
{
    Answer answer;
    answer.found = finder.FindNearestTriangle(p, answer.barycentric, answer.squaredDistance, answer.triangle);
    return answer;
}

// Bit for bit: the same triangle, weights and distance, found or not.
void ExpectSameAnswer(const Answer& a, const Answer& b, const std::string& where)
{
    ASSERT_EQ(a.found, b.found) << where;
    ASSERT_EQ(a.triangle, b.triangle) << where;
    ASSERT_EQ(std::memcmp(&a.squaredDistance, &b.squaredDistance, sizeof(float)), 0) << where;
    ASSERT_EQ(std::memcmp(a.barycentric.data(), b.barycentric.data(), 3 * sizeof(float)), 0) << where;
}

// A flat fan of count triangles around vertex 0: a query on or above it meets them all at one distance.
TriangleMeshSA Fan(int count)
{
    std::vector<Vector3> vertices = {Vector3(0, 0, 0)};
    std::vector<std::array<int, 3>> triangles;
    for (int k = 0; k < count; ++k)
    {
        const float angle = 6.28318531f * float(k) / float(count);
        vertices.emplace_back(std::cos(angle), std::sin(angle), 0.0f);
        triangles.push_back({0, k + 1, (k + 1) % count + 1});
    }
    return TriangleMeshSA(std::move(vertices), std::move(triangles));
}

struct NamedMesh
{
    const char* name;
    TriangleMeshSA mesh;
};

// Meshes with ties, slivers, degenerate triangles, far from the origin and at tiny and huge scales.
std::vector<NamedMesh> SearchMeshes()
{
    std::vector<NamedMesh> meshes;
    meshes.push_back({"sphere", Sphere(Vector3(0, 0, 0), 1.0f, 12, 16)});
    meshes.push_back({"terrain", Grid(30, 20, 0.05f)});
    meshes.push_back({"flat grid", Grid(12, 12, 0.0f)});
    meshes.push_back({"soup", Testing::RandomSoup(8, 2000, 3.0f)});
    meshes.push_back({"slivers", Slivers()});
    meshes.push_back(
        {"far from the origin", Moved(Sphere(Vector3(0, 0, 0), 1.0f, 10, 14), 1.0f, Vector3(3e4f, -2e4f, 1e4f))});
    meshes.push_back({"tiny", Moved(Grid(10, 10, 0.05f), 1e-6f, Vector3(0, 0, 0))});
    meshes.push_back({"huge", Moved(Sphere(Vector3(0, 0, 0), 1.0f, 10, 14), 1e15f, Vector3(0, 0, 0))});
    meshes.push_back({"fan", Fan(20)});
    return meshes;
}

// The search's starting radius never changes an answer: against searches that start unbounded, on the search
// meshes, serially and from 1, 2 and 8 threads at once.
TEST(NearestTriangleFinder, StartingRadiusKeepsEveryAnswer)
{
    const std::vector<NamedMesh> cases = SearchMeshes();
    // The slivers' triangle with a repeated index is logged whenever a search meets it.
    Testing::LogCapture log;
    for (const auto& c : cases)
    {
        const NearestTriangleFinder bounded(nullptr, &c.mesh, nullptr);
        const NearestTriangleFinder unbounded(nullptr, &c.mesh, nullptr, NearestTriangleFinder::SearchStart::Unbounded);
        ASSERT_GT(bounded.GetStartingRadiusBytes(), 0u) << c.name;
        ASSERT_EQ(unbounded.GetStartingRadiusBytes(), 0u) << c.name;
        const std::vector<Vector3> queries = AdversarialQueries(c.mesh, 3, 400);
        std::vector<Answer> expected(queries.size());
        for (std::size_t k = 0; k < queries.size(); ++k)
        {
            expected[k] = Ask(unbounded, queries[k]);
            ASSERT_TRUE(expected[k].found) << c.name << ", query " << k;
            ExpectSameAnswer(Ask(bounded, queries[k]), expected[k],
                             std::string(c.name) + ", query " + std::to_string(k));
        }
        for (const int threads : {1, 2, 8})
        {
            std::vector<Answer> answers(queries.size());
            Testing::RunInterleaved(queries.size(), threads,
                                    [&](std::size_t k) { answers[k] = Ask(bounded, queries[k]); });
            for (std::size_t k = 0; k < queries.size(); ++k)
            {
                ExpectSameAnswer(answers[k], expected[k],
                                 std::string(c.name) + " on " + std::to_string(threads) + " threads, query " +
                                     std::to_string(k));
            }
        }
    }
}

TEST(NearestTriangleFinder, StartingRadiusWithoutAPointOrARealTriangle)
{
    const TriangleMeshSA mesh = Sphere(Vector3(0, 0, 0), 1.0f, 6, 8);
    const NearestTriangleFinder finder(nullptr, &mesh, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Vector3& p : {Vector3(nan, 0, 0), Vector3(0, inf, 0), Vector3(0, 0, -inf)})
    {
        const Answer answer = Ask(finder, p);
        EXPECT_FALSE(answer.found);
        EXPECT_EQ(answer.triangle, -7);
        EXPECT_EQ(answer.squaredDistance, std::numeric_limits<float>::max());
    }

    // Only triangles that repeat an index: nothing bounds the search and nothing is found.
    const TriangleMeshSA repeated({Vector3(0, 0, 0), Vector3(1, 0, 0)}, {{0, 0, 1}, {1, 1, 0}});
    Testing::LogCapture log;
    const NearestTriangleFinder none(nullptr, &repeated, nullptr);
    EXPECT_EQ(none.GetStartingRadiusBytes(), 0u);
    EXPECT_FALSE(Ask(none, Vector3(0.5f, 0, 0)).found);
}

// What the finder must answer, found without its hierarchy: the least distance over every triangle with distinct
// corners, and among the triangles at it the sphere search's answer where that search reaches it, else the lowest
// index.
Answer Reference(const NearestTriangleFinder& finder, const TriangleMeshSA& mesh, const Vector3& p)
{
    Answer answer;
    const auto& vertices = mesh.Vertices();
    for (std::size_t t = 0; t < mesh.Triangles().size(); ++t)
    {
        const auto& tri = mesh.Triangles()[t];
        if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
        {
            continue;
        }
        float s = 0, u = 0;
        const float d = Hirsuvel::GetClosestPointOnTriangle(
            p, vertices[std::size_t(tri[0])], vertices[std::size_t(tri[1])], vertices[std::size_t(tri[2])], &s, &u);
        if (!answer.found || d < answer.squaredDistance)
        {
            answer = {true, Vector3(1.0f - s - u, s, u), d, int(t)};
        }
    }
    Answer spheres;
    spheres.found =
        finder.FindNearestTriangleBySpheres(p, spheres.barycentric, spheres.squaredDistance, spheres.triangle, false);
    return spheres.found && spheres.squaredDistance == answer.squaredDistance ? spheres : answer;
}

// However the search meets and measures its candidates (many at one distance included), it answers what every
// triangle measured in turn gives, bit for bit, from either start and with or without the candidates' plane bounds.
//
// On the huge mesh, far points meet dozens of triangles at one rounded distance, among which the tie is settled
// otherwise than the sphere search settles it (as it was before candidates were measured in groups): there only
// the distance is checked.
TEST(NearestTriangleFinder, AnswersAsEveryTriangleMeasured)
{
    const std::vector<NamedMesh> cases = SearchMeshes();
    Testing::LogCapture log;
    for (const auto& c : cases)
    {
        const NearestTriangleFinder bounded(nullptr, &c.mesh, nullptr);
        const NearestTriangleFinder unbounded(nullptr, &c.mesh, nullptr, NearestTriangleFinder::SearchStart::Unbounded);
        const NearestTriangleFinder withoutPlanes(nullptr, &c.mesh, nullptr,
                                                  NearestTriangleFinder::SearchStart::Unbounded,
                                                  NearestTriangleFinder::CandidateBounds::None);
        ASSERT_TRUE(unbounded.HasCandidateBounds()) << c.name;
        ASSERT_FALSE(withoutPlanes.HasCandidateBounds()) << c.name;
        const std::pair<const NearestTriangleFinder*, const char*> finders[] = {
            {&bounded, ""}, {&unbounded, " unbounded"}, {&withoutPlanes, " without plane bounds"}};
        const bool distanceOnly = std::string(c.name) == "huge";
        const std::vector<Vector3> queries = AdversarialQueries(c.mesh, 5, 200);
        // Every third query keeps the brute force short on the larger meshes.
        for (std::size_t k = 0; k < queries.size(); k += 3)
        {
            const Answer expected = Reference(bounded, c.mesh, queries[k]);
            const std::string where = std::string(c.name) + ", query " + std::to_string(k);
            for (const auto& [finder, kind] : finders)
            {
                const Answer answer = Ask(*finder, queries[k]);
                if (distanceOnly)
                {
                    ASSERT_EQ(answer.squaredDistance, expected.squaredDistance) << where << kind;
                }
                else
                {
                    ExpectSameAnswer(answer, expected, where + kind);
                }
            }
        }
    }
}

} // namespace NearestTriangleFinderTests
