#include "Geometry/Native/AabbTree.h"
#include "Geometry/Native/ClosestPointOnTriangle.h"
#include "NativeTools/ParallelFor.h"
#include "Tests/Support/RunInterleaved.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace AabbTreeTests
{

using namespace Zantiv::Geometry;

namespace
{

IndexedTriangles Triangles(std::vector<Vector3> vertices, std::vector<std::array<std::uint64_t, 3>> faces)
{
    IndexedTriangles mesh;
    mesh.vertices = std::move(vertices);
    mesh.faces = std::move(faces);
    return mesh;
}

// Three numbers drawn one after another (the arguments of one call may be evaluated in any order, and the
// compilers differ).
Vector3 DrawVector(std::mt19937& random, std::uniform_real_distribution<float>& distribution)
{
    const float x = distribution(random);
    const float y = distribution(random);
    const float z = distribution(random);
    return Vector3(x, y, z);
}

// A mesh of random small triangles scattered in a cube, some of them obtuse.
IndexedTriangles RandomMesh(unsigned seed, int triangleCount, float spread)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> position(-spread, spread);
    std::uniform_real_distribution<float> offset(-0.3f, 0.3f);
    IndexedTriangles mesh;
    for (int t = 0; t < triangleCount; ++t)
    {
        const Vector3 centre = DrawVector(random, position);
        const auto base = static_cast<std::uint64_t>(mesh.vertices.size());
        for (int k = 0; k < 3; ++k)
        {
            mesh.vertices.push_back(centre + DrawVector(random, offset) * (1.0f + k));
        }
        mesh.faces.push_back({base, base + 1, base + 2});
    }
    return mesh;
}

// A grid of side × side quads over [0, side]², flat where x < side / 2 and wavy beyond, split into triangles.
IndexedTriangles GridSurface(int side)
{
    IndexedTriangles mesh;
    for (int j = 0; j <= side; ++j)
    {
        for (int i = 0; i <= side; ++i)
        {
            const float x = static_cast<float>(i);
            const float y = static_cast<float>(j);
            const float height = 2 * i < side ? 0.0f : 0.5f * std::sin(0.7f * x) * std::cos(0.5f * y);
            mesh.vertices.emplace_back(x, y, height);
        }
    }
    const auto row = static_cast<std::uint64_t>(side + 1);
    for (std::uint64_t j = 0; j < static_cast<std::uint64_t>(side); ++j)
    {
        for (std::uint64_t i = 0; i < static_cast<std::uint64_t>(side); ++i)
        {
            const std::uint64_t a = j * row + i;
            mesh.faces.push_back({a, a + 1, a + row + 1});
            mesh.faces.push_back({a, a + row + 1, a + row});
        }
    }
    return mesh;
}

float ExactDistance(const IndexedTriangles& mesh, const Vector3& p)
{
    float best = std::numeric_limits<float>::infinity();
    for (const auto& face : mesh.faces)
    {
        best = std::min(best, Zantiv::Hirsuvel::GetClosestPointOnTriangle(
                                  p, mesh.vertices[face[0]], mesh.vertices[face[1]], mesh.vertices[face[2]]));
    }
    return std::sqrt(best);
}

// A sphere of radius one, rings × segments quads between the poles split into triangles (fans at the poles).
IndexedTriangles SphereSurface(int rings, int segments)
{
    IndexedTriangles mesh;
    mesh.vertices.emplace_back(0.0f, 0.0f, 1.0f);
    for (int r = 1; r < rings; ++r)
    {
        const float polar = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s)
        {
            const float azimuth = 6.28318531f * static_cast<float>(s) / static_cast<float>(segments);
            mesh.vertices.emplace_back(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                                       std::cos(polar));
        }
    }
    mesh.vertices.emplace_back(0.0f, 0.0f, -1.0f);
    const auto ring = [segments](int r, int s) { return std::uint64_t(1 + (r - 1) * segments + s % segments); };
    const auto last = std::uint64_t(mesh.vertices.size() - 1);
    for (int s = 0; s < segments; ++s)
    {
        mesh.faces.push_back({0, ring(1, s), ring(1, s + 1)});
        for (int r = 1; r + 1 < rings; ++r)
        {
            mesh.faces.push_back({ring(r, s), ring(r + 1, s), ring(r + 1, s + 1)});
            mesh.faces.push_back({ring(r, s), ring(r + 1, s + 1), ring(r, s + 1)});
        }
        mesh.faces.push_back({ring(rings - 1, s), last, ring(rings - 1, s + 1)});
    }
    return mesh;
}

// Folds the bits of every answer (distance, point, triangle) into one number.
std::uint64_t AnswerDigest(const std::vector<AabbTree::ClosestTriangle>& answers)
{
    std::uint64_t digest = 1469598103934665603ull;
    const auto fold = [&digest](std::uint64_t value) { digest = (digest ^ value) * 1099511628211ull; };
    for (const AabbTree::ClosestTriangle& answer : answers)
    {
        fold(answer.face);
        // Without a triangle the point is not set.
        const int count = answer.face == AabbTree::NoFace ? 1 : 4;
        const float values[4] = {answer.distance, answer.point[0], answer.point[1], answer.point[2]};
        for (int k = 0; k < count; ++k)
        {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &values[k], sizeof(bits));
            fold(bits);
        }
    }
    return digest;
}

} // namespace

TEST(AabbTree, OneFace)
{
    const IndexedTriangles mesh = Triangles({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {{0, 1, 2}});
    const AabbTree tree(mesh);
    ASSERT_EQ(tree.nodes().size(), 1u);
    EXPECT_EQ(tree.nodes()[0].face, 0u);
    Vector3 closest;
    std::uint64_t face = 99;
    EXPECT_FLOAT_EQ(tree.FindClosestPoint(Vector3(0.25f, 0.25f, 2), closest, face), 2.0f);
    EXPECT_EQ(face, 0u);
    EXPECT_EQ(closest, Vector3(0.25f, 0.25f, 0));

    // In the plane and inside: distance 0. Beyond vertex B: the nearer endpoint of the edge.
    EXPECT_FLOAT_EQ(tree.FindClosestPoint(Vector3(0.2f, 0.3f, 0), closest, face), 0.0f);
    tree.FindClosestPoint(Vector3(2, -1, 0), closest, face);
    EXPECT_EQ(closest, Vector3(1, 0, 0));
}

TEST(AabbTree, NodeLayoutOfThreeFaces)
{
    const IndexedTriangles mesh =
        Triangles({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(5, 0, 0), Vector3(6, 0, 0),
                   Vector3(5, 1, 0), Vector3(10, 0, 0), Vector3(11, 0, 0), Vector3(10, 1, 0)},
                  {{6, 7, 8}, {0, 1, 2}, {3, 4, 5}});
    const AabbTree tree(mesh);
    const auto& nodes = tree.nodes();
    ASSERT_EQ(nodes.size(), 7u);
    EXPECT_EQ(nodes[0].face, AabbTree::NoFace);
    EXPECT_EQ(nodes[1].face, 1u); // the smallest x alone on the left
    EXPECT_EQ(nodes[2].face, AabbTree::NoFace);
    EXPECT_EQ(nodes[5].face != AabbTree::NoFace && nodes[6].face != AabbTree::NoFace, true);
    for (const std::size_t unused : {3u, 4u})
    {
        EXPECT_EQ(nodes[unused].face, AabbTree::NoFace);
        EXPECT_EQ(nodes[unused].radius, 0.0f);
        EXPECT_EQ(nodes[unused].center, Vector3(0, 0, 0));
    }
    // The root sphere holds the box (0, 0, 0)-(11, 1, 0).
    EXPECT_EQ(nodes[0].center, Vector3(5.5f, 0.5f, 0));
    EXPECT_FLOAT_EQ(nodes[0].radius, std::sqrt(5.5f * 5.5f + 0.25f));
    // Flat triangles give flat leaf boxes with spheres of positive radius.
    EXPECT_GT(nodes[1].radius, 0.0f);

    Vector3 closest;
    std::uint64_t face = 99;
    EXPECT_FLOAT_EQ(tree.FindClosestPoint(Vector3(5.2f, 0.2f, 1), closest, face), 1.0f);
    EXPECT_EQ(face, 2u);
}

TEST(AabbTree, SplitsAcrossTheLongestSide)
{
    // Three thin triangles stacked along z: the root splits across z, so the lowest one is alone on the left and
    // the other two share the right.
    const IndexedTriangles mesh =
        Triangles({Vector3(0, 0, 10), Vector3(1, 0, 10), Vector3(0, 1, 10), Vector3(0, 0, 0), Vector3(1, 0, 0),
                   Vector3(0, 1, 0), Vector3(0, 0, 5), Vector3(1, 0, 5), Vector3(0, 1, 5)},
                  {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}});
    const AabbTree tree(mesh);
    const auto& nodes = tree.nodes();
    ASSERT_EQ(nodes.size(), 7u);
    EXPECT_EQ(nodes[1].face, 1u);
    const std::uint64_t right[] = {nodes[5].face, nodes[6].face};
    EXPECT_TRUE((right[0] == 0u && right[1] == 2u) || (right[0] == 2u && right[1] == 0u));

    Vector3 closest;
    std::uint64_t face = 99;
    EXPECT_FLOAT_EQ(tree.FindClosestPoint(Vector3(0.2f, 0.2f, 6), closest, face), 1.0f);
    EXPECT_EQ(face, 2u);
}

TEST(AabbTree, TheToleranceKeepsAnEarlierAnswer)
{
    // Two triangles under the query point, each with seven small far triangles along y, so that they fall into
    // different halves of the root. The farther one's half has the nearer box centre and is searched first; the
    // nearer one answers only where it is closer by one percent and by 0.001 units. Within 0.001 units of the first
    // answer nothing can replace it, not even a triangle through the query point.
    const struct
    {
        float first;
        float second;
        std::uint64_t face;
    } cases[] = {
        {1.0f, 0.995f, 0u}, {1.0f, 0.98f, 1u},      {0.0008f, 0.0f, 0u},
        {0.001f, 0.0f, 0u}, {0.0015f, 0.0004f, 1u}, {0.0015f, 0.0006f, 0u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        IndexedTriangles mesh =
            Triangles({Vector3(-5, -5, -c.first), Vector3(5, -5, -c.first), Vector3(0, 5, -c.first),
                       Vector3(5, -5, -c.second), Vector3(0, 30, -c.second), Vector3(-5, -5, -c.second)},
                      {{0, 1, 2}, {3, 4, 5}});
        for (const float y : {-40.0f, 60.0f})
        {
            for (int k = 0; k < 7; ++k)
            {
                const auto base = static_cast<std::uint64_t>(mesh.vertices.size());
                const float x = static_cast<float>(3 * k);
                mesh.vertices.insert(mesh.vertices.end(),
                                     {Vector3(x, y, -1), Vector3(x + 1, y, -1), Vector3(x, y + 1, -1)});
                mesh.faces.push_back({base, base + 1, base + 2});
            }
        }
        const AabbTree tree(mesh);
        Vector3 closest;
        std::uint64_t face = 99;
        const float distance = tree.FindClosestPoint(Vector3(0, 0, 0), closest, face);
        EXPECT_EQ(face, c.face);
        EXPECT_FLOAT_EQ(distance, c.face == 0u ? c.first : c.second);

        // Alone, the nearer triangle answers.
        const IndexedTriangles nearer = Triangles({mesh.vertices[3], mesh.vertices[4], mesh.vertices[5]}, {{0, 1, 2}});
        EXPECT_FLOAT_EQ(AabbTree(nearer).FindClosestPoint(Vector3(0, 0, 0), closest, face), c.second);
    }
}

// A search told how far every triangle but one lies ends once it holds that one within its bound, and only then:
// two triangles under the query, the farther one found first, as in TheToleranceKeepsAnEarlierAnswer.
TEST(AabbTree, ToldOthersBeyondEndsOnlyWhereNothingCanReplaceTheAnswer)
{
    IndexedTriangles mesh = Triangles({Vector3(-5, -5, -1.0f), Vector3(5, -5, -1.0f), Vector3(0, 5, -1.0f),
                                       Vector3(5, -5, -0.98f), Vector3(0, 30, -0.98f), Vector3(-5, -5, -0.98f)},
                                      {{0, 1, 2}, {3, 4, 5}});
    for (const float y : {-40.0f, 60.0f})
    {
        for (int k = 0; k < 7; ++k)
        {
            const auto base = static_cast<std::uint64_t>(mesh.vertices.size());
            const float x = static_cast<float>(3 * k);
            mesh.vertices.insert(mesh.vertices.end(),
                                 {Vector3(x, y, -1), Vector3(x + 1, y, -1), Vector3(x, y + 1, -1)});
            mesh.faces.push_back({base, base + 1, base + 2});
        }
    }
    const AabbTree tree(mesh);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        AabbTree::OthersBeyond others;
        std::uint64_t face;
    } cases[] = {
        {"nothing told", {}, 1u},
        {"the true bound of the first found", {0u, 0.98f}, 1u},
        {"the true bound of the answer", {1u, 1.0f}, 1u},
        {"a zero distance", {0u, 0.0f}, 1u},
        {"a negative distance", {0u, -3.0f}, 1u},
        {"a NaN distance", {0u, nan}, 1u},
        // Told wrongly that every other triangle lies far, the search ends with the first one it finds.
        {"a false bound of the first found", {0u, 5.0f}, 0u},
    };
    for (const auto& c : cases)
    {
        const Vector3 point(0, 0, 0);
        AabbTree::ClosestTriangle answer;
        tree.FindClosestTriangles(&point, 1, &c.others, &answer);
        EXPECT_EQ(answer.face, c.face) << c.name;
        EXPECT_FLOAT_EQ(answer.distance, c.face == 0u ? 1.0f : 0.98f) << c.name;
    }
}

// Searches told the tightest true bound for a triangle (the least distance of every other by the triangle rule)
// give the searches' answers bit for bit, whether the triangle is the answer or the next nearest, side by side and
// with either width of estimates.
TEST(AabbTree, ToldTrueBoundsKeepEveryAnswer)
{
    struct Case
    {
        const char* name;
        IndexedTriangles mesh;
    };
    std::vector<Case> cases;
    cases.push_back({"sphere", SphereSurface(16, 32)});
    cases.push_back({"grid", GridSurface(16)});
    cases.push_back({"scattered", RandomMesh(78, 600, 3.0f)});
    for (const Case& c : cases)
    {
        std::mt19937 random(31);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::vector<Vector3> points;
        for (int k = 0; k < 300; ++k)
        {
            const Vector3 v = DrawVector(random, unit);
            if (c.name[0] == 's' && c.name[1] == 'p')
            {
                const float radius = 1.0f + 0.01f * unit(random);
                points.push_back(v * (radius / std::max(v.length(), 0.01f)));
            }
            else if (c.name[0] == 'g')
            {
                points.emplace_back(8.0f + 9.0f * v[0], 8.0f + 9.0f * v[1], 0.3f * v[2]);
            }
            else
            {
                points.push_back(v * 3.5f);
            }
        }
        for (const AabbTree::EstimateWidth width : {AabbTree::EstimateWidth::Widest, AabbTree::EstimateWidth::Four})
        {
            const AabbTree tree(c.mesh, width);
            std::vector<AabbTree::ClosestTriangle> plain(points.size());
            tree.FindClosestTriangles(points.data(), points.size(), plain.data());
            for (const bool nextNearest : {false, true})
            {
                std::vector<AabbTree::OthersBeyond> others(points.size());
                for (std::size_t k = 0; k < points.size(); ++k)
                {
                    // The squared distances by the triangle rule; triangles without a normal give none.
                    std::vector<float> squared(c.mesh.faces.size(), std::numeric_limits<float>::infinity());
                    std::uint64_t next = AabbTree::NoFace;
                    for (std::size_t f = 0; f < c.mesh.faces.size(); ++f)
                    {
                        const auto& face = c.mesh.faces[f];
                        const Vector3 x = AabbTree::ClosestPointOnTriangle(
                            points[k], c.mesh.vertices[face[0]], c.mesh.vertices[face[1]], c.mesh.vertices[face[2]]);
                        const float d2 = (points[k] - x).lengthSquared();
                        squared[f] = std::isfinite(d2) ? d2 : squared[f];
                        if (f != plain[k].face && (next == AabbTree::NoFace || squared[f] < squared[next]))
                        {
                            next = f;
                        }
                    }
                    const std::uint64_t told = nextNearest ? next : plain[k].face;
                    float least = std::numeric_limits<float>::infinity();
                    for (std::size_t f = 0; f < squared.size(); ++f)
                    {
                        least = f != told ? std::min(least, squared[f]) : least;
                    }
                    others[k] = AabbTree::OthersBeyond{told, std::sqrt(least)};
                }
                std::vector<AabbTree::ClosestTriangle> told(points.size());
                tree.FindClosestTriangles(points.data(), points.size(), others.data(), told.data());
                EXPECT_EQ(AnswerDigest(told), AnswerDigest(plain)) << c.name << " " << int(width) << " " << nextNearest;
                for (std::size_t k = 0; k < points.size(); ++k)
                {
                    ASSERT_EQ(told[k].face, plain[k].face) << c.name << " " << k;
                }
            }
        }
    }
}

TEST(AabbTree, DegenerateTrianglesNeverAnswer)
{
    const IndexedTriangles mesh =
        Triangles({Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2)}, {{0, 1, 2}, {1, 1, 1}});
    const AabbTree tree(mesh);
    Vector3 closest(7, 7, 7);
    std::uint64_t face = 99;
    EXPECT_EQ(tree.FindClosestPoint(Vector3(0, 1, 0), closest, face), std::numeric_limits<float>::infinity());
    EXPECT_EQ(closest, Vector3(7, 7, 7));
    EXPECT_EQ(face, 99u);

    const IndexedTriangles good = Triangles({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {{0, 1, 2}});
    const AabbTree goodTree(good);
    EXPECT_EQ(goodTree.FindClosestPoint(Vector3(std::nanf(""), 0, 0), closest, face),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(face, 99u);
}

TEST(AabbTree, TrianglesWithoutAPointNearTheQueryLeaveTheSearchOpen)
{
    // Forty degenerate triangles (three points on a line along x) crowd the query points, so that the first bucket a
    // query reaches gives no bound; forty good triangles lie farther off on all sides and one of them answers.
    IndexedTriangles mesh = RandomMesh(23, 40, 6.0f);
    std::mt19937 random(29);
    std::uniform_real_distribution<float> position(-0.5f, 0.5f);
    for (int t = 0; t < 40; ++t)
    {
        const Vector3 start(position(random), position(random), position(random));
        const Vector3 step(position(random), 0, 0);
        const auto base = static_cast<std::uint64_t>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), {start, start + step, start + step * 2.0f});
        mesh.faces.push_back({base, base + 1, base + 2});
    }
    const IndexedTriangles good = RandomMesh(23, 40, 6.0f);
    const AabbTree tree(mesh);
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(0.2f, -0.3f, 0.1f), Vector3(-0.4f, 0.4f, 0.4f)})
    {
        Vector3 closest;
        std::uint64_t face = AabbTree::NoFace;
        const float d = tree.FindClosestPoint(p, closest, face);
        ASSERT_LT(face, good.faces.size());
        const float exact = ExactDistance(good, p);
        EXPECT_GE(d, exact - 1e-4f);
        EXPECT_LE(d, std::max(exact / 0.990099f, exact + 0.001f) + 1e-4f);
    }
}

TEST(AabbTree, ObtuseCornerUsesTheNearestOutsideEdge)
{
    // P lies outside edge AB and outside edge BC; the nearest point is inside edge BC, not the end of AB.
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(3, 1, 0);
    const Vector3 p(3, -0.1f, 0);
    const Vector3 x = AabbTree::ClosestPointOnTriangle(p, a, b, c);
    const float exact = Zantiv::Hirsuvel::GetClosestPointOnTriangle(p, a, b, c);
    EXPECT_NEAR((x - p).lengthSquared(), exact, 1e-5f);
    EXPECT_GT(x.x(), 2.0f);
}

TEST(AabbTree, TriangleRuleMatchesTheRegionMethod)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    const auto point = [&] { return Vector3(coordinate(random), coordinate(random), coordinate(random)); };
    for (int trial = 0; trial < 20000; ++trial)
    {
        const Vector3 a = point(), b = point(), c = point(), p = point() * 1.5f;
        const Vector3 x = AabbTree::ClosestPointOnTriangle(p, a, b, c);
        const float exact = Zantiv::Hirsuvel::GetClosestPointOnTriangle(p, a, b, c);
        if (!std::isfinite(x.x()))
        {
            continue; // a degenerate triangle
        }
        ASSERT_NEAR((x - p).lengthSquared(), exact, 2e-4f * (1.0f + exact)) << trial;
    }
}

TEST(AabbTree, MatchesBruteForceWithinItsTolerance)
{
    for (const unsigned seed : {1u, 2u, 3u})
    {
        const IndexedTriangles mesh = RandomMesh(seed, 500 + 37 * static_cast<int>(seed), 5.0f);
        const AabbTree tree(mesh);
        std::mt19937 random(seed + 100);
        std::uniform_real_distribution<float> coordinate(-7.0f, 7.0f);
        for (int query = 0; query < 400; ++query)
        {
            const Vector3 p(coordinate(random), coordinate(random), coordinate(random));
            Vector3 closest;
            std::uint64_t face = AabbTree::NoFace;
            const float d = tree.FindClosestPoint(p, closest, face);
            const float exact = ExactDistance(mesh, p);
            ASSERT_NE(face, AabbTree::NoFace);
            ASSERT_GE(d, exact - 1e-4f);
            ASSERT_LE(d, std::max(exact / 0.990099f, exact + 0.001f) + 1e-4f) << seed << " " << query;
            // The point lies on the face it names, at the distance returned.
            const auto& f = mesh.faces[face];
            EXPECT_NEAR(Zantiv::Hirsuvel::GetClosestPointOnTriangle(closest, mesh.vertices[f[0]], mesh.vertices[f[1]],
                                                                    mesh.vertices[f[2]]),
                        0.0f, 1e-6f);
            EXPECT_NEAR((closest - p).length(), d, 1e-4f);
        }
    }
}

TEST(AabbTree, EverySmallMeshSizeMatchesBruteForce)
{
    // Up to eight triangles the root holds them all in one record; beyond, records of one to eight triangles,
    // some with a second group of four, hang below nodes of two to four children.
    for (int triangleCount = 1; triangleCount <= 40; ++triangleCount)
    {
        const IndexedTriangles mesh = RandomMesh(50u + static_cast<unsigned>(triangleCount), triangleCount, 2.0f);
        const AabbTree tree(mesh);
        std::mt19937 random(static_cast<unsigned>(triangleCount));
        std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
        for (int query = 0; query < 200; ++query)
        {
            const Vector3 p(coordinate(random), coordinate(random), coordinate(random));
            Vector3 closest;
            std::uint64_t face = AabbTree::NoFace;
            const float d = tree.FindClosestPoint(p, closest, face);
            const float exact = ExactDistance(mesh, p);
            ASSERT_LT(face, mesh.faces.size()) << triangleCount;
            ASSERT_GE(d, exact - 1e-4f) << triangleCount;
            ASSERT_LE(d, std::max(exact / 0.990099f, exact + 0.001f) + 1e-4f) << triangleCount << " " << query;
            const auto& f = mesh.faces[face];
            ASSERT_NEAR(Zantiv::Hirsuvel::GetClosestPointOnTriangle(closest, mesh.vertices[f[0]], mesh.vertices[f[1]],
                                                                    mesh.vertices[f[2]]),
                        0.0f, 1e-6f)
                << triangleCount;
        }
        // The binary tree of splits names every face in exactly one leaf.
        std::vector<std::uint64_t> leaves;
        for (const AabbTree::Node& node : tree.nodes())
        {
            if (node.face != AabbTree::NoFace)
            {
                leaves.push_back(node.face);
            }
        }
        std::sort(leaves.begin(), leaves.end());
        std::vector<std::uint64_t> faces(mesh.faces.size());
        std::iota(faces.begin(), faces.end(), std::uint64_t(0));
        ASSERT_EQ(leaves, faces) << triangleCount;
    }
}

TEST(AabbTree, GridSurfaceMatchesBruteForceWithinItsTolerance)
{
    // Flat triangles have boxes of zero height; pruning against them must still find the nearest one, for points
    // near the surface (where the bound is small) and far from it, inside and outside the grid's extent.
    const IndexedTriangles mesh = GridSurface(40);
    const AabbTree tree(mesh);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> across(-3.0f, 43.0f);
    std::uniform_real_distribution<float> height(-0.2f, 0.2f);
    std::uniform_real_distribution<float> far(-6.0f, 6.0f);
    for (int query = 0; query < 3000; ++query)
    {
        const Vector3 p(across(random), across(random), query % 3 == 0 ? far(random) : height(random));
        Vector3 closest;
        std::uint64_t face = AabbTree::NoFace;
        const float d = tree.FindClosestPoint(p, closest, face);
        const float exact = ExactDistance(mesh, p);
        ASSERT_NE(face, AabbTree::NoFace);
        ASSERT_GE(d, exact - 1e-4f) << query;
        ASSERT_LE(d, std::max(exact / 0.990099f, exact + 0.001f) + 1e-4f) << query;
        const auto& f = mesh.faces[face];
        ASSERT_NEAR(Zantiv::Hirsuvel::GetClosestPointOnTriangle(closest, mesh.vertices[f[0]], mesh.vertices[f[1]],
                                                                mesh.vertices[f[2]]),
                    0.0f, 1e-6f)
            << query;
    }
}

TEST(AabbTree, ClosestTriangleCarriesItsCornersAndVertices)
{
    // Random meshes of one to forty triangles fill every lane of one and two groups of a bucket; the grid shares
    // its vertices, so that vertex indices differ from three times the face.
    std::vector<IndexedTriangles> meshes;
    for (int triangleCount = 1; triangleCount <= 40; ++triangleCount)
    {
        meshes.push_back(RandomMesh(80u + static_cast<unsigned>(triangleCount), triangleCount, 2.0f));
    }
    meshes.push_back(GridSurface(12));
    for (std::size_t m = 0; m < meshes.size(); ++m)
    {
        const IndexedTriangles& mesh = meshes[m];
        const AabbTree tree(mesh);
        std::mt19937 random(static_cast<unsigned>(m));
        std::uniform_real_distribution<float> coordinate(-3.0f, 14.0f);
        for (int query = 0; query < 100; ++query)
        {
            const Vector3 p(coordinate(random), coordinate(random), coordinate(random) - 5.0f);
            Vector3 closest;
            std::uint64_t face = AabbTree::NoFace;
            const float d = tree.FindClosestPoint(p, closest, face);
            const AabbTree::ClosestTriangle found = tree.FindClosestTriangle(p);
            ASSERT_EQ(found.face, face) << m << " " << query;
            EXPECT_EQ(found.distance, d);
            EXPECT_EQ(found.point, closest);
            for (std::size_t corner = 0; corner < 3; ++corner)
            {
                ASSERT_EQ(found.vertices[corner], mesh.faces[face][corner]) << m << " " << query;
                ASSERT_EQ(found.corners[corner], mesh.vertices[mesh.faces[face][corner]]) << m << " " << query;
            }
        }
    }

    const IndexedTriangles degenerate = Triangles({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)}, {{0, 1, 2}});
    const AabbTree::ClosestTriangle none = AabbTree(degenerate).FindClosestTriangle(Vector3(0, 1, 0));
    EXPECT_EQ(none.face, AabbTree::NoFace);
    EXPECT_EQ(none.distance, std::numeric_limits<float>::infinity());
}

// Searches run side by side must not share state: each point gets exactly its own answer, whatever its
// neighbours in the batch (a NaN query, a point far away, the count not a multiple of the batch).
TEST(AabbTree, BatchedSearchesGiveEachPointItsOwnAnswer)
{
    std::vector<IndexedTriangles> meshes;
    for (const int triangleCount : {1, 5, 8, 9, 17, 40, 2000})
    {
        meshes.push_back(RandomMesh(300u + static_cast<unsigned>(triangleCount), triangleCount, 3.0f));
    }
    meshes.push_back(GridSurface(24));
    meshes.push_back(Triangles({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)}, {{0, 1, 2}}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t m = 0; m < meshes.size(); ++m)
    {
        const AabbTree tree(meshes[m]);
        std::mt19937 random(static_cast<unsigned>(m));
        std::uniform_real_distribution<float> coordinate(-4.0f, 26.0f);
        std::vector<Vector3> points;
        for (int k = 0; k < 203; ++k)
        {
            points.emplace_back(coordinate(random), coordinate(random), coordinate(random) - 10.0f);
        }
        points[5] = Vector3(nan, 0.0f, 0.0f);
        points[6] = Vector3(1e6f, -1e6f, 1e6f);
        for (const std::size_t count :
             {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(4), std::size_t(7), points.size()})
        {
            std::vector<AabbTree::ClosestTriangle> answers(count);
            tree.FindClosestTriangles(points.data(), count, answers.data());
            for (std::size_t k = 0; k < count; ++k)
            {
                const AabbTree::ClosestTriangle alone = tree.FindClosestTriangle(points[k]);
                ASSERT_EQ(answers[k].face, alone.face) << m << " " << count << " " << k;
                EXPECT_EQ(answers[k].distance, alone.distance);
                if (alone.face == AabbTree::NoFace)
                {
                    continue; // the rest is not set
                }
                EXPECT_EQ(answers[k].point, alone.point);
                EXPECT_EQ(answers[k].corners, alone.corners);
                EXPECT_EQ(answers[k].vertices, alone.vertices);
            }
        }
    }
}

// The answers of fixed queries, bit for bit as the search gave them when this test was written: a change in how
// the search is computed must not change which triangle answers, nor the last bit of its point and distance.
// Queries lie near the surfaces, where a bucket often holds several triangles within the bound. Both widths of
// estimates give these answers.
TEST(AabbTree, AnswersKeepTheirExactBits)
{
    struct Case
    {
        const char* name;
        IndexedTriangles mesh;
        std::uint64_t digest;
    };
    std::vector<Case> cases;
    cases.push_back({"sphere", SphereSurface(32, 64), 18072222418140999868ull});
    cases.push_back({"grid", GridSurface(24), 9372739173626894518ull});
    cases.push_back({"scattered", RandomMesh(77, 3000, 4.0f), 13968635258507282451ull});
    for (const Case& c : cases)
    {
        std::mt19937 random(9);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::vector<Vector3> points;
        for (int k = 0; k < 4000; ++k)
        {
            const Vector3 v = DrawVector(random, unit);
            if (c.name[0] == 's' && c.name[1] == 'p')
            {
                const float radius = 1.0f + 0.02f * unit(random);
                points.push_back(v * (radius / std::max(v.length(), 0.01f)));
            }
            else if (c.name[0] == 'g')
            {
                points.emplace_back(12.0f + 13.0f * v[0], 12.0f + 13.0f * v[1], 0.6f * v[2]);
            }
            else
            {
                points.push_back(v * 4.5f);
            }
        }
        points[7] = Vector3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
        for (const AabbTree::EstimateWidth width : {AabbTree::EstimateWidth::Widest, AabbTree::EstimateWidth::Four})
        {
            const AabbTree tree(c.mesh, width);
            std::vector<AabbTree::ClosestTriangle> alone(points.size());
            for (std::size_t k = 0; k < points.size(); ++k)
            {
                alone[k] = tree.FindClosestTriangle(points[k]);
            }
            EXPECT_EQ(AnswerDigest(alone), c.digest) << c.name << " " << int(width);
        }
    }
}

// Large trees build their subtrees in parallel: built serially and on 1, 2 and 8 threads, a tree answers every point
// bit for bit alike, on a sphere whose every triangle is listed twice (where the copy met first answers, so the
// order of the triangles in the tree shows) and on meshes of sizes around each split.
TEST(AabbTree, BuildDoesNotDependOnTheThreadCount)
{
    IndexedTriangles doubled = SphereSurface(24, 48);
    const std::size_t faceCount = doubled.faces.size();
    for (std::size_t face = 0; face < faceCount; ++face)
    {
        doubled.faces.push_back(doubled.faces[face]);
    }
    std::vector<IndexedTriangles> meshes = {doubled, RandomMesh(5, 513, 3.0f), RandomMesh(6, 2049, 3.0f),
                                            RandomMesh(7, 4099, 3.0f)};
    for (const IndexedTriangles& mesh : meshes)
    {
        SCOPED_TRACE(testing::Message() << mesh.faces.size() << " triangles");
        std::mt19937 random(13);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::vector<Vector3> points;
        for (int k = 0; k < 3000; ++k)
        {
            const Vector3 v = DrawVector(random, unit);
            points.push_back(v * (1.0f + 0.05f * unit(random)) / std::max(v.length(), 0.01f));
        }
        std::uint64_t expected = 0;
        for (const int threads : {0, 1, 2, 8})
        {
            SCOPED_TRACE(threads == 0 ? std::string("parallel loops off") : std::to_string(threads) + " threads");
            Zantiv::ParallelLoopsEnabled = threads != 0;
            std::unique_ptr<AabbTree> tree;
            {
                const tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                                std::size_t(std::max(threads, 1)));
                tree = std::make_unique<AabbTree>(mesh);
            }
            Zantiv::ParallelLoopsEnabled = true;
            std::vector<AabbTree::ClosestTriangle> answers(points.size());
            tree->FindClosestTriangles(points.data(), points.size(), answers.data());
            const std::uint64_t digest = AnswerDigest(answers);
            if (threads == 0)
            {
                expected = digest;
            }
            EXPECT_EQ(digest, expected);
        }
    }
}

// A mesh of one triangle answers with the triangle rule's own point and distance, to the last bit, or not at all
// where the rule gives no distance (a triangle without area, a NaN query). Corners cover acute, obtuse, right,
// sliver and degenerate triangles, zero coordinates of both signs and large ones; queries lie around each
// triangle, on its plane, on its corners and edges and far away.
TEST(AabbTree, OneTriangleAnswersWithTheTriangleRuleBitForBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<std::array<Vector3, 3>> triangles = {
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, 1, 0)},
        {Vector3(-0.0f, 0, -0.0f), Vector3(2, -0.0f, 0), Vector3(-0.0f, 0.5f, -0.0f)},
        {Vector3(0.3f, -1.2f, 0.7f), Vector3(-0.9f, 0.4f, 1.1f), Vector3(0.2f, 0.8f, -1.3f)},
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0.5f, 1e-6f, 0)},
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)},
        {Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(2, 0, 1)},
        {Vector3(1, 1, 1), Vector3(1, 1, 1), Vector3(1, 1, 1)},
        {Vector3(1e5f, 2e5f, -3e5f), Vector3(1e5f + 7, 2e5f, -3e5f), Vector3(1e5f, 2e5f + 3, -3e5f + 1)},
    };
    std::mt19937 random(31);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int answered = 0;
    int refused = 0;
    for (std::size_t t = 0; t < triangles.size(); ++t)
    {
        const auto& [a, b, c] = triangles[t];
        const AabbTree tree(Triangles({a, b, c}, {{0, 1, 2}}));
        const Vector3 centre = (a + b + c) * (1.0f / 3.0f);
        const float size = std::max({(b - a).length(), (c - a).length(), 1e-3f});
        std::vector<Vector3> points = {a,
                                       b,
                                       c,
                                       (a + b) * 0.5f,
                                       (b + c) * 0.5f,
                                       (c + a) * 0.5f,
                                       centre,
                                       -centre,
                                       Vector3(-0.0f, 0.0f, -0.0f),
                                       Vector3(nan, 0, 0),
                                       Vector3(0, infinity, 0),
                                       centre * 1e3f};
        for (int k = 0; k < 300; ++k)
        {
            const Vector3 v = DrawVector(random, unit);
            const float reach = k % 3 == 0 ? 0.05f : (k % 3 == 1 ? 1.0f : 4.0f);
            Vector3 p = centre + v * (reach * size);
            if (k % 5 == 0)
            {
                p = a + (b - a) * (0.5f + v[0]) + (c - a) * (0.5f + v[1]); // on the plane, inside and outside
            }
            points.push_back(p);
        }
        for (std::size_t k = 0; k < points.size(); ++k)
        {
            const Vector3& p = points[k];
            const Vector3 x = AabbTree::ClosestPointOnTriangle(p, a, b, c);
            const float d2 = (p - x).lengthSquared();
            const AabbTree::ClosestTriangle found = tree.FindClosestTriangle(p);
            if (!(d2 < infinity))
            {
                ASSERT_EQ(found.face, AabbTree::NoFace) << t << " " << k;
                ++refused;
                continue;
            }
            ASSERT_EQ(found.face, 0u) << t << " " << k;
            const float distance = std::sqrt(d2);
            ASSERT_EQ(std::memcmp(&found.point, &x, sizeof x), 0) << t << " " << k;
            ASSERT_EQ(std::memcmp(&found.distance, &distance, sizeof distance), 0) << t << " " << k;
            ++answered;
        }
    }
    // Every kind of case was met: answers, and triangles or queries without one.
    EXPECT_GT(answered, 1500);
    EXPECT_GT(refused, 600);
}

// The tree keeps what it needs of the mesh: once built, the mesh may be changed or freed (or be a temporary) and the
// answers and the binary nodes stay those of the mesh it was built over.
TEST(AabbTree, OutlivesTheMeshItWasBuiltOver)
{
    const IndexedTriangles original = GridSurface(12);
    const AabbTree reference(original);
    auto mesh = std::make_unique<IndexedTriangles>(original);
    const AabbTree tree(*mesh);
    const AabbTree fromTemporary(GridSurface(12));
    for (auto& face : mesh->faces)
    {
        std::reverse(face.begin(), face.end());
    }
    std::fill(mesh->vertices.begin(), mesh->vertices.end(), Vector3(100, 100, 100));

    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-2.0f, 14.0f);
    std::vector<Vector3> points;
    for (int k = 0; k < 200; ++k)
    {
        points.emplace_back(coordinate(random), coordinate(random), coordinate(random) - 6.0f);
    }
    const auto expectSameAnswers = [&](const AabbTree& built, const char* what)
    {
        for (const Vector3& p : points)
        {
            const AabbTree::ClosestTriangle expected = reference.FindClosestTriangle(p);
            const AabbTree::ClosestTriangle found = built.FindClosestTriangle(p);
            ASSERT_EQ(found.face, expected.face) << what;
            EXPECT_EQ(found.distance, expected.distance) << what;
            EXPECT_EQ(found.point, expected.point) << what;
            EXPECT_EQ(found.corners, expected.corners) << what;
            EXPECT_EQ(found.vertices, expected.vertices) << what;
        }
        ASSERT_EQ(built.nodes().size(), reference.nodes().size()) << what;
        for (std::size_t n = 0; n < reference.nodes().size(); ++n)
        {
            EXPECT_EQ(built.nodes()[n].face, reference.nodes()[n].face) << what << " " << n;
            EXPECT_EQ(built.nodes()[n].center, reference.nodes()[n].center) << what << " " << n;
            EXPECT_EQ(built.nodes()[n].radius, reference.nodes()[n].radius) << what << " " << n;
        }
    };
    expectSameAnswers(tree, "mesh changed");
    mesh.reset();
    expectSameAnswers(tree, "mesh freed");
    expectSameAnswers(fromTemporary, "built over a temporary");
}

TEST(AabbTree, ConcurrentQueriesAgree)
{
    const IndexedTriangles mesh = RandomMesh(11, 2000, 4.0f);
    const AabbTree tree(mesh);
    std::vector<Vector3> queries;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
    for (int k = 0; k < 2000; ++k)
    {
        queries.emplace_back(coordinate(random), coordinate(random), coordinate(random));
    }
    std::vector<std::uint64_t> serial(queries.size());
    for (std::size_t k = 0; k < queries.size(); ++k)
    {
        Vector3 closest;
        tree.FindClosestPoint(queries[k], closest, serial[k]);
    }
    std::vector<std::uint64_t> parallel(queries.size());
    Zantiv::Testing::RunInterleaved(queries.size(), 4,
                                    [&](std::size_t k)
                                    {
                                        Vector3 closest;
                                        tree.FindClosestPoint(queries[k], closest, parallel[k]);
                                    });
    EXPECT_EQ(serial, parallel);
}

} // namespace AabbTreeTests
