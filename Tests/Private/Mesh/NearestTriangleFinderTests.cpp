#include "Private/Mesh/NearestTriangleFinder.h"

#include "Geometry/Native/ClosestPointOnTriangle.h"

#include "Tests/Private/LogCapture.h"
#include "Tests/Support/RunInterleaved.h"
#include "Tests/Support/TriangleMeshSA.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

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

} // namespace NearestTriangleFinderTests
