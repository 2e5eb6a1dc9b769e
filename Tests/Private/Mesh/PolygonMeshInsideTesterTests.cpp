#include "Private/Mesh/PolygonMeshInsideTester.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace PolygonMeshInsideTesterTests
{

namespace
{

using namespace Zantiv::Geometry;
using Zantiv::Hirsuvel::ParallelLoopsEnabled;

PolygonMesh MakeMesh(const std::vector<Vector3>& vertices, const std::vector<int>& counts,
                     const std::vector<int>& corners)
{
    PolygonMesh mesh;
    EXPECT_TRUE(mesh.Set(vertices.data(), static_cast<unsigned>(vertices.size()), counts.data(),
                         static_cast<unsigned>(counts.size()), corners.data(), nullptr, 0, nullptr));
    return mesh;
}

/// The unit cube 0..1 with outward quads: bottom (face 0) and top (face 1) first.
PolygonMesh UnitCube()
{
    const std::vector<Vector3> v = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                    {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    return MakeMesh(v, std::vector<int>(6, 4),
                    {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 3, 7, 6, 2, 0, 4, 7, 3, 1, 2, 6, 5});
}

/// A torus of quads around the z axis, shifted off the origin: closed and not convex.
PolygonMesh Torus(int major, int minor)
{
    std::vector<Vector3> vertices;
    for (int i = 0; i < major; ++i)
    {
        const float u = 2.0f * 3.14159265f * float(i) / float(major);
        for (int j = 0; j < minor; ++j)
        {
            const float v = 2.0f * 3.14159265f * float(j) / float(minor);
            const float radius = 1.0f + 0.45f * std::cos(v);
            vertices.emplace_back(radius * std::cos(u) + 0.2f, radius * std::sin(u) - 0.1f, 0.45f * std::sin(v) + 0.3f);
        }
    }
    std::vector<int> counts;
    std::vector<int> corners;
    const auto index = [&](int i, int j) { return (i % major) * minor + (j % minor); };
    for (int i = 0; i < major; ++i)
    {
        for (int j = 0; j < minor; ++j)
        {
            counts.push_back(4);
            corners.insert(corners.end(), {index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)});
        }
    }
    return MakeMesh(vertices, counts, corners);
}

/// A UV sphere with triangle fans at the poles and quads between, radius 1 around (0.1, -0.2, 0.05).
PolygonMesh Sphere(int slices, int stacks)
{
    const Vector3 centre(0.1f, -0.2f, 0.05f);
    std::vector<Vector3> vertices = {centre + Vector3(0, 0, 1), centre + Vector3(0, 0, -1)};
    for (int s = 1; s < stacks; ++s)
    {
        const float theta = 3.14159265f * float(s) / float(stacks);
        for (int k = 0; k < slices; ++k)
        {
            const float phi = 2.0f * 3.14159265f * float(k) / float(slices);
            vertices.push_back(
                centre + Vector3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)));
        }
    }
    const auto ring = [&](int s, int k) { return 2 + (s - 1) * slices + (k % slices); };
    std::vector<int> counts;
    std::vector<int> corners;
    for (int k = 0; k < slices; ++k)
    {
        counts.push_back(3);
        corners.insert(corners.end(), {0, ring(1, k), ring(1, k + 1)});
        counts.push_back(3);
        corners.insert(corners.end(), {1, ring(stacks - 1, k + 1), ring(stacks - 1, k)});
    }
    for (int s = 1; s + 1 < stacks; ++s)
    {
        for (int k = 0; k < slices; ++k)
        {
            counts.push_back(4);
            corners.insert(corners.end(), {ring(s, k), ring(s + 1, k), ring(s + 1, k + 1), ring(s, k + 1)});
        }
    }
    return MakeMesh(vertices, counts, corners);
}

struct Reference
{
    bool ambiguous = false;
    int crossings = 0;
    int nearestFace = -1;
    double nearestDistance = 0.0;
};

/// Brute force in double precision over every fan triangle: the crossings of the whole axis line through the point
/// above it, and the nearest crossing. Points whose line passes close to a triangle edge, or that lie close to a
/// crossing, are ambiguous.
Reference BruteForce(const PolygonMesh& mesh, const Vector3& point, int axis)
{
    Reference result;
    const int a = axis == 0 ? 1 : 0;
    const int b = axis == 2 ? 1 : 2;
    for (unsigned face = 0; face < mesh.GetFaceCount(); ++face)
    {
        const int n = mesh.GetFaceVertexCount(face);
        for (int i = 1; i + 1 < n; ++i)
        {
            const Vector3& p0 = mesh.GetFaceVertex(int(face), 0);
            const Vector3& p1 = mesh.GetFaceVertex(int(face), i);
            const Vector3& p2 = mesh.GetFaceVertex(int(face), i + 1);
            const double x0 = p0[a], y0 = p0[b], x1 = p1[a], y1 = p1[b], x2 = p2[a], y2 = p2[b];
            const double px = point[a], py = point[b];
            const double det = (y1 - y2) * (x0 - x2) + (x2 - x1) * (y0 - y2);
            if (std::abs(det) < 1e-4)
            {
                // Nearly parallel to the axis: the tester may or may not count it.
                const double m = 1e-3;
                if (px > std::min({x0, x1, x2}) - m && px < std::max({x0, x1, x2}) + m &&
                    py > std::min({y0, y1, y2}) - m && py < std::max({y0, y1, y2}) + m)
                {
                    result.ambiguous = true;
                }
                continue;
            }
            const double l0 = ((y1 - y2) * (px - x2) + (x2 - x1) * (py - y2)) / det;
            const double l1 = ((y2 - y0) * (px - x2) + (x0 - x2) * (py - y2)) / det;
            const double l2 = 1.0 - l0 - l1;
            const double margin = 1e-3;
            if (std::min({l0, l1, l2}) > -margin && std::min({l0, l1, l2}) < margin)
            {
                result.ambiguous = true;
            }
            if (l0 < 0 || l1 < 0 || l2 < 0)
            {
                continue;
            }
            const double hit = l0 * p0[axis] + l1 * p1[axis] + l2 * p2[axis];
            const double d = std::abs(hit - point[axis]);
            if (d < 2e-4)
            {
                result.ambiguous = true;
            }
            if (hit > point[axis])
            {
                ++result.crossings;
            }
            if (result.nearestFace < 0 || d < result.nearestDistance)
            {
                result.nearestFace = int(face);
                result.nearestDistance = d;
            }
        }
    }
    return result;
}

TEST(PolygonMeshInsideTester, UnitCubeCases)
{
    const PolygonMesh cube = UnitCube();
    PolygonMeshInsideTester tester;
    tester.Initialize(cube, 2, 10);
    EXPECT_TRUE(tester.IsInside(Vector3(0.5f, 0.5f, 0.5f)));
    EXPECT_FALSE(tester.IsInside(Vector3(0.5f, 0.5f, 1.5f)));
    EXPECT_FALSE(tester.IsInside(Vector3(0.5f, 0.5f, -0.5f)));
    EXPECT_FALSE(tester.IsInside(Vector3(1.5f, 0.5f, 0.5f)));

    float distance = 0.0f;
    Vector3 normal(0, 0, 0);
    EXPECT_TRUE(tester.IsBehindNearestFace(Vector3(0.5f, 0.5f, 0.5f), distance, normal));
    EXPECT_FLOAT_EQ(distance, 0.5f);
    // Bottom and top tie; the lower face index wins, whatever the build's thread scheduling.
    EXPECT_EQ(normal, Vector3(0, 0, -1));

    Vector3 hit;
    int triangle = 0;
    EXPECT_EQ(tester.FindNearestFaceAlongAxis(Vector3(0.25f, 0.75f, 0.9f), distance, hit, triangle), 1);
    EXPECT_NEAR(distance, 0.1f, 1e-6f);
    EXPECT_EQ(hit, Vector3(0.25f, 0.75f, 1.0f));
    EXPECT_TRUE(triangle == 0 || triangle == 1);

    EXPECT_EQ(tester.FindNearestFaceAlongAxis(Vector3(1.5f, 0.5f, 0.5f), distance, hit, triangle), -1);
    EXPECT_TRUE(std::isnan(distance));
    EXPECT_EQ(triangle, -1);

    normal = Vector3(7, 7, 7);
    distance = 3.0f;
    EXPECT_FALSE(tester.IsBehindNearestFace(Vector3(1.5f, 0.5f, 0.5f), distance, normal));
    EXPECT_EQ(normal, Vector3(7, 7, 7));
    EXPECT_EQ(distance, 3.0f);
}

TEST(PolygonMeshInsideTester, DegenerateSetupsAnswerOutside)
{
    PolygonMeshInsideTester tester;
    EXPECT_FALSE(tester.IsInside(Vector3(0, 0, 0)));

    // A flat square seen along x has cells without width.
    const PolygonMesh square = MakeMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {4}, {0, 1, 2, 3});
    tester.Initialize(square, 0, 10);
    EXPECT_FALSE(tester.IsInside(Vector3(0, 0, 0)));
    float distance = 0.0f;
    Vector3 hit;
    int triangle = 0;
    EXPECT_EQ(tester.FindNearestFaceAlongAxis(Vector3(0, 0.5f, 0), distance, hit, triangle), -1);

    const PolygonMesh empty;
    tester.Initialize(empty, 2, 10);
    EXPECT_FALSE(tester.IsInside(Vector3(0, 0, 0)));
    EXPECT_EQ(tester.GetEntryCount(), 0u);

    tester.Initialize(UnitCube(), 1, -3);
    EXPECT_EQ(tester.GetResolution(), 10);

    // A point that is not a number finds no cell.
    const PolygonMesh cube = UnitCube();
    tester.Initialize(cube, 2, 4);
    EXPECT_FALSE(tester.IsInside(Vector3(std::nanf(""), 0.5f, 0.5f)));
    EXPECT_EQ(tester.FindNearestFaceAlongAxis(Vector3(0.5f, std::nanf(""), 0.5f), distance, hit, triangle), -1);
}

TEST(PolygonMeshInsideTester, LiftToAxisInvertsTheProjection)
{
    EXPECT_EQ(PolygonMeshInsideTester::LiftToAxis(1, 2, 0, 9), Vector3(9, 1, 2));
    EXPECT_EQ(PolygonMeshInsideTester::LiftToAxis(1, 2, 1, 9), Vector3(1, 9, 2));
    EXPECT_EQ(PolygonMeshInsideTester::LiftToAxis(1, 2, 2, 9), Vector3(1, 2, 9));
}

TEST(PolygonMeshInsideTester, ClosedMeshesAgreeWithBruteForce)
{
    struct Case
    {
        const char* name;
        PolygonMesh mesh;
    };
    const std::vector<Case> cases = {{"cube", UnitCube()}, {"torus", Torus(32, 16)}, {"sphere", Sphere(24, 12)}};
    std::mt19937 engine(3);
    for (const Case& c : cases)
    {
        const Box<3, float> box = c.mesh.GetBoundingBox();
        for (int axis = 0; axis < 3; ++axis)
        {
            SCOPED_TRACE(::testing::Message() << c.name << ", axis " << axis);
            PolygonMeshInsideTester tester;
            tester.Initialize(c.mesh, axis, 16);
            int compared = 0;
            int inside = 0;
            for (int k = 0; k < 3000; ++k)
            {
                Vector3 p;
                for (int d = 0; d < 3; ++d)
                {
                    // Mostly inside the box, some beyond it.
                    std::uniform_real_distribution<float> coordinate(box.min()[d] - 0.2f, box.max()[d] + 0.2f);
                    p[d] = coordinate(engine);
                }
                const Reference reference = BruteForce(c.mesh, p, axis);
                if (reference.ambiguous)
                {
                    continue;
                }
                ++compared;
                const bool expected = reference.crossings % 2 == 1;
                inside += expected ? 1 : 0;
                ASSERT_EQ(tester.IsInside(p), expected) << p[0] << ", " << p[1] << ", " << p[2];

                float distance = 0.0f;
                Vector3 hit;
                int triangle = -1;
                const int face = tester.FindNearestFaceAlongAxis(p, distance, hit, triangle);
                ASSERT_EQ(face, reference.nearestFace);
                if (face >= 0)
                {
                    EXPECT_NEAR(distance, reference.nearestDistance, 2e-5);
                    EXPECT_NEAR(std::abs(hit[axis] - p[axis]), distance, 1e-5f);
                }
            }
            EXPECT_GT(compared, 2000);
            EXPECT_GT(inside, 200);
        }
    }
}

TEST(PolygonMeshInsideTester, SchedulingAndReinitialisingDoNotChangeTheGrid)
{
    const PolygonMesh cube = UnitCube();
    const PolygonMesh torus = Torus(40, 20);
    std::mt19937 engine(8);
    std::uniform_real_distribution<float> coordinate(-1.6f, 1.6f);
    std::vector<Vector3> queries = {{0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.5f}};
    for (int k = 0; k < 500; ++k)
    {
        const float x = coordinate(engine);
        const float y = coordinate(engine);
        queries.emplace_back(x, y, 0.3f);
    }

    const auto answers = [&](const PolygonMeshInsideTester& tester)
    {
        std::vector<std::pair<int, float>> result;
        for (const Vector3& q : queries)
        {
            float distance = 0.0f;
            Vector3 hit;
            int triangle = -1;
            const int face = tester.FindNearestFaceAlongAxis(q, distance, hit, triangle);
            // A point outside every cell has a distance that is not a number: compare it as -1.
            result.emplace_back(face + (tester.IsInside(q) ? 100000 : 0), std::isnan(distance) ? -1.0f : distance);
        }
        return result;
    };

    for (const PolygonMesh* mesh : {&cube, &torus})
    {
        ParallelLoopsEnabled = false;
        PolygonMeshInsideTester serial;
        serial.Initialize(*mesh, 2, 8);
        ParallelLoopsEnabled = true;
        const auto expected = answers(serial);
        for (int round = 0; round < 10; ++round)
        {
            PolygonMeshInsideTester parallel;
            parallel.Initialize(*mesh, 2, 8);
            EXPECT_EQ(parallel.GetEntryCount(), serial.GetEntryCount());
            EXPECT_EQ(answers(parallel), expected);
        }

        PolygonMeshInsideTester again;
        again.Initialize(*mesh, 2, 8);
        again.Initialize(*mesh, 2, 8);
        EXPECT_EQ(again.GetEntryCount(), serial.GetEntryCount());
        EXPECT_EQ(answers(again), expected);
    }
}

} // namespace

} // namespace PolygonMeshInsideTesterTests
