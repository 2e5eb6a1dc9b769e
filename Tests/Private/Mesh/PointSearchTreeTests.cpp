#include "Private/Mesh/PointSearchTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace PointSearchTreeTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

float DistanceSquared(const Vector3& a, const Vector3& b)
{
    return (a - b).lengthSquared();
}

std::vector<Vector3> RandomPoints(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    std::vector<Vector3> points(static_cast<std::size_t>(count));
    for (Vector3& point : points)
    {
        point = Vector3(coordinate(random), coordinate(random), coordinate(random));
    }
    return points;
}

// Indices of the points sorted by distance to query, nearest first.
std::vector<int> ByDistance(const std::vector<Vector3>& points, const Vector3& query)
{
    std::vector<int> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        order[i] = int(i);
    }
    std::sort(
        order.begin(), order.end(),
        [&](int a, int b)
        { return DistanceSquared(points[std::size_t(a)], query) < DistanceSquared(points[std::size_t(b)], query); });
    return order;
}

TEST(PointSearchTreeTests, NearestPointsMatchAFullScan)
{
    const std::vector<Vector3> points = RandomPoints(500, 7u);
    const std::vector<Vector3> queries = RandomPoints(50, 11u);
    const PointSearchTree tree(points);
    EXPECT_EQ(tree.GetPointCount(), 500);
    for (const Vector3& query : queries)
    {
        const std::vector<int> expected = ByDistance(points, query);
        float distance = -1.0f;
        EXPECT_EQ(tree.FindNearest(query, &distance), expected[0]);
        EXPECT_FLOAT_EQ(distance, DistanceSquared(points[std::size_t(expected[0])], query));
        EXPECT_EQ(tree.FindNearest(query), expected[0]);

        int indices[8];
        float distances[8];
        ASSERT_EQ(tree.FindNearest(query, 8, indices, distances), 8);
        for (int k = 0; k < 8; ++k)
        {
            EXPECT_EQ(indices[k], expected[std::size_t(k)]);
            EXPECT_FLOAT_EQ(distances[k], DistanceSquared(points[std::size_t(indices[k])], query));
        }
    }
}

TEST(PointSearchTreeTests, RadiusSearchFindsExactlyThePointsStrictlyInside)
{
    const std::vector<Vector3> points = RandomPoints(400, 3u);
    const PointSearchTree tree(points);
    std::vector<std::pair<std::uint32_t, float>> matches{{99u, 1.0f}};
    for (const Vector3& query : RandomPoints(20, 5u))
    {
        const float radiusSquared = 9.0f;
        tree.FindWithinRadius(query, radiusSquared, matches);
        std::vector<int> found;
        for (const auto& match : matches)
        {
            found.push_back(int(match.first));
            EXPECT_FLOAT_EQ(match.second, DistanceSquared(points[match.first], query));
        }
        std::sort(found.begin(), found.end());
        std::vector<int> expected;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            if (DistanceSquared(points[i], query) < radiusSquared)
            {
                expected.push_back(int(i));
            }
        }
        EXPECT_EQ(found, expected);
    }

    // A point at exactly the radius is outside.
    const std::vector<Vector3> pair = {Vector3(0.0f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f)};
    const PointSearchTree pairTree(pair);
    pairTree.FindWithinRadius(Vector3(0.0f, 0.0f, 0.0f), 4.0f, matches);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].first, 0u);
}

TEST(PointSearchTreeTests, SmallAndEmptyTreesFindWhatTheyHold)
{
    int indices[4] = {-7, -7, -7, -7};
    float distances[4] = {-1.0f, -1.0f, -1.0f, -1.0f};

    const std::vector<Vector3> none;
    const PointSearchTree empty(none);
    EXPECT_EQ(empty.GetPointCount(), 0);
    float distance = -1.0f;
    EXPECT_EQ(empty.FindNearest(Vector3(0.0f, 0.0f, 0.0f), &distance), -1);
    EXPECT_EQ(distance, -1.0f);
    EXPECT_EQ(empty.FindNearest(Vector3(0.0f, 0.0f, 0.0f), 4, indices, distances), 0);
    std::vector<std::pair<std::uint32_t, float>> matches{{1u, 1.0f}};
    empty.FindWithinRadius(Vector3(0.0f, 0.0f, 0.0f), 100.0f, matches);
    EXPECT_TRUE(matches.empty());

    const std::vector<Vector3> two = {Vector3(5.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)};
    const PointSearchTree small(two);
    EXPECT_EQ(small.FindNearest(Vector3(0.0f, 0.0f, 0.0f), 4, indices, distances), 2);
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 0);
    EXPECT_FLOAT_EQ(distances[0], 1.0f);
    EXPECT_FLOAT_EQ(distances[1], 25.0f);
    EXPECT_EQ(small.FindNearest(Vector3(0.0f, 0.0f, 0.0f), 0, indices, distances), 0);
    EXPECT_EQ(small.FindNearest(Vector3(0.0f, 0.0f, 0.0f), -3, indices, distances), 0);
}

TEST(PointSearchTreeTests, FinitePointsAreTold)
{
    EXPECT_TRUE(IsFinitePoint(Vector3(1.0f, -2.0f, 3.0f)));
    EXPECT_FALSE(IsFinitePoint(Vector3(std::nanf(""), 0.0f, 0.0f)));
    EXPECT_FALSE(IsFinitePoint(Vector3(0.0f, INFINITY, 0.0f)));
    EXPECT_FALSE(IsFinitePoint(Vector3(0.0f, 0.0f, -INFINITY)));
}

} // namespace

} // namespace PointSearchTreeTests
