#include "Private/Mesh/NearestTriangleFinderBounds.h"

#include "Geometry/Native/ClosestPointOnTriangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace NearestTriangleFinderBoundsTests
{

using namespace Zantiv;
using Hirsuvel::TriangleDistanceBounds;
using Hirsuvel::Vector3;

namespace
{

struct Triangle
{
    const char* name;
    Vector3 a, b, c;
};

// The most by which a bound may exceed the distance and still never leave out a
// triangle the finder would measure as near as its best: a fraction of the
// search's rounding margin.
float Allowance(const Triangle& t, const Vector3& p)
{
    float magnitude = std::max({std::fabs(p.x()), std::fabs(p.y()), std::fabs(p.z())});
    for (const Vector3* v : {&t.a, &t.b, &t.c})
    {
        magnitude = std::max({magnitude, std::fabs(v->x()), std::fabs(v->y()), std::fabs(v->z())});
    }
    return 4.0f * FLT_EPSILON * magnitude;
}

// Well-shaped, obtuse, needle and nearly collinear triangles, far from the
// origin, tiny and huge.
std::vector<Triangle> Triangles()
{
    return {
        {"right", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {"tilted", Vector3(0.3f, -0.2f, 0.1f), Vector3(1.1f, 0.4f, -0.5f), Vector3(-0.4f, 0.9f, 0.7f)},
        {"obtuse", Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(1, 0.05f, 0.02f)},
        {"needle", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1e-3f, 1e-4f)},
        {"nearly collinear", Vector3(0, 0, 0), Vector3(1, 1e-6f, 0), Vector3(2, 3e-6f, 1e-6f)},
        {"far from the origin", Vector3(3e4f, -2e4f, 1e4f), Vector3(3e4f + 0.5f, -2e4f, 1e4f + 0.1f),
         Vector3(3e4f, -2e4f + 0.4f, 1e4f + 0.3f)},
        {"tiny", Vector3(1e-6f, 0, 0), Vector3(2e-6f, 0, 0), Vector3(1e-6f, 1e-6f, 5e-7f)},
        {"huge", Vector3(1e15f, 0, 0), Vector3(2e15f, 1e14f, 0), Vector3(1e15f, 1e15f, 3e14f)},
    };
}

} // namespace

// For points all around each triangle, the bound never exceeds the distance
// beyond a fraction of the search's margin; where the closest point lies inside
// the triangle or on an edge it is the distance.
TEST(TriangleDistanceBounds, BelowTheDistanceAndExactOffTheCorners)
{
    for (const Triangle& t : Triangles())
    {
        const TriangleDistanceBounds bounds({t.a, t.b, t.c}, {0, 1, 2});
        ASSERT_EQ(bounds.GetBoundedCount(), 1u) << t.name;
        const float size = std::max({(t.b - t.a).length(), (t.c - t.a).length(), (t.c - t.b).length()});
        std::mt19937 random(5);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        int exact = 0;
        for (int k = 0; k < 4000; ++k)
        {
            const float reach = k % 2 == 0 ? 0.1f : 3.0f;
            const Vector3 p =
                (t.a + t.b + t.c) * (1.0f / 3.0f) + Vector3(unit(random), unit(random), unit(random)) * (reach * size);
            float s = 0, u = 0;
            const float distance = std::sqrt(Hirsuvel::GetClosestPointOnTriangle(p, t.a, t.b, t.c, &s, &u));
            const double bound = std::sqrt(bounds.SquaredLowerBound(p, 0));
            ASSERT_LE(bound, double(distance) * (1 + 1e-6) + Allowance(t, p)) << t.name << " " << k;
            const bool offTheCorners = s > 1e-3f && u > 1e-3f && s + u < 1 - 1e-3f;
            if (offTheCorners)
            {
                // Less the planes' offsets rounded to float.
                EXPECT_NEAR(bound, distance, 1e-5 * (distance + size) + Allowance(t, p)) << t.name << " " << k;
                ++exact;
            }
        }
        // Points rarely project inside the nearly collinear triangle.
        EXPECT_TRUE(exact > 0 || std::string(t.name) == "nearly collinear") << t.name;
    }
}

TEST(TriangleDistanceBounds, FarBeyondAnEdgeTheBoundGrows)
{
    // Beside the edge of a flat triangle and above its plane: the offsets add in
    // quadrature.
    const TriangleDistanceBounds bounds({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {0, 1, 2});
    EXPECT_NEAR(bounds.SquaredLowerBound(Vector3(0.5f, -0.3f, 0.4f), 0), 0.25, 1e-6);
    EXPECT_NEAR(bounds.SquaredLowerBound(Vector3(0.2f, 0.2f, -2), 0), 4.0, 1e-4);
    // Beyond a corner it is less than the distance.
    EXPECT_LE(bounds.SquaredLowerBound(Vector3(-1, -1, 0), 0), 2.0);
}

TEST(TriangleDistanceBounds, NoBoundWithoutRealCorners)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Vector3> vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0),
                                           Vector3(1, 1, 0), Vector3(1, 1, 0), Vector3(inf, 0, 0)};
    // A real triangle, then a repeated index, an index outside the vertices,
    // coinciding corners and a corner that is not finite.
    const TriangleDistanceBounds bounds(vertices, {0, 1, 2, 0, 0, 1, 0, 1, 9, 3, 4, 0, 0, 1, 5});
    EXPECT_EQ(bounds.GetBoundedCount(), 1u);
    EXPECT_FALSE(std::isnan(bounds.SquaredLowerBound(Vector3(0.2f, 0.2f, 1), 0)));
    for (std::uint32_t t = 1; t < 5; ++t)
    {
        EXPECT_TRUE(std::isnan(bounds.SquaredLowerBound(Vector3(0.2f, 0.2f, 1), t))) << t;
    }
}

} // namespace NearestTriangleFinderBoundsTests
