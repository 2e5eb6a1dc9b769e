/*
 * Checks the batch closest-point routine against the one-point rule of the tree, bit for bit.
 * Points and their triangles are generated into two parallel arrays, entry k of one belonging to
 * entry k of the other; prefixes of several lengths are then run through the batch and compared
 * entry by entry.
 */
#include "Geometry/Native/AabbTree.h"
#include "Geometry/Native/TreeTriangleRuleLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace TreeTriangleRuleLanesTests
{

using namespace Zantiv::Geometry;

// Points on triangles of their own, every lane a different case: acute, obtuse, sliver, degenerate and huge
// triangles, zero coordinates of both signs; points on their corners, edges and planes, near and far, and points that
// are not numbers. Every closest point has the scalar rule's bits, whatever the count (whole groups of eight and the
// rest).
TEST(TreeTriangleRuleLanes, EveryPointHasTheScalarRulesBits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<std::array<Vector3, 3>> shapes = {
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
    std::mt19937 random(41);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vector3> points;
    std::vector<std::array<Vector3, 3>> corners;
    for (int k = 0; k < 6000; ++k)
    {
        const std::array<Vector3, 3>& t = shapes[std::size_t(random() % shapes.size())];
        const Vector3 centre = (t[0] + t[1] + t[2]) * (1.0f / 3.0f);
        // The lower bound keeps the spread above zero for the triangle whose corners all coincide.
        const float size = std::max({(t[1] - t[0]).length(), (t[2] - t[0]).length(), 1e-3f});
        // Drawn in separate statements because C++ leaves the evaluation order of function
        // arguments open, which could change the sequence.
        const float x = unit(random);
        const float y = unit(random);
        const float z = unit(random);
        Vector3 p = centre + Vector3(x, y, z) * (size * (k % 3 == 0 ? 0.05f : (k % 3 == 1 ? 1.0f : 4.0f)));
        // 11 and 3 share no factor, so each special case meets all three values of k % 3, and thus
        // each corner and edge.
        switch (k % 11)
        {
        case 0:
            p = t[std::size_t(k % 3)];
            break;
        case 1:
            p = (t[std::size_t(k % 3)] + t[std::size_t((k + 1) % 3)]) * 0.5f;
            break;
        case 2:
            // The two weights run from -0.5 to 1.5, which puts points both inside and outside the
            // triangle.
            p = t[0] + (t[1] - t[0]) * (0.5f + x) + (t[2] - t[0]) * (0.5f + y);
            break; // on the plane
        case 3:
            p = k % 2 == 0 ? Vector3(nan, 0, 0) : Vector3(0, infinity, 0);
            break;
        case 4:
            p = Vector3(-0.0f, 0.0f, -0.0f);
            break;
        default:
            break;
        }
        points.push_back(p);
        corners.push_back(t);
    }
    // 13 is one group of eight and five left over; 6000 is 750 full groups.
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(8), std::size_t(13),
                                    std::size_t(64), points.size()})
    {
        // The filler makes an entry the batch failed to write show up.
        std::vector<Vector3> closest(count, Vector3(7, 7, 7));
        ClosestPointsOnTreeTriangles(points.data(), corners.data(), count, closest.data());
        for (std::size_t k = 0; k < count; ++k)
        {
            const Vector3 expected =
                AabbTree::ClosestPointOnTriangle(points[k], corners[k][0], corners[k][1], corners[k][2]);
            // Bytes are compared because == would accept 0 for -0 and reject equal not-a-number
            // results.
            ASSERT_EQ(std::memcmp(&closest[k], &expected, sizeof expected), 0) << count << " point " << k;
        }
    }
}

} // namespace TreeTriangleRuleLanesTests
