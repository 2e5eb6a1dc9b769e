#include "Private/Operators/Strands/ClumpPointTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace ClumpPointTreeTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

const float NotANumber = std::numeric_limits<float>::quiet_NaN();

// distinctCount random points, each given between 1 and maximumRepeats times at random places in the list, with
// a point that is not a number after every tenth entry.
std::vector<Vector3> RepeatedPoints(int distinctCount, int maximumRepeats, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    std::uniform_int_distribution<int> repeats(1, maximumRepeats);
    std::vector<Vector3> points;
    for (int d = 0; d < distinctCount; ++d)
    {
        const Vector3 point(coordinate(random), coordinate(random), coordinate(random));
        points.insert(points.end(), std::size_t(repeats(random)), point);
    }
    std::shuffle(points.begin(), points.end(), random);
    std::vector<Vector3> withGaps;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        withGaps.push_back(points[i]);
        if (i % 10 == 9)
        {
            withGaps.push_back(Vector3(NotANumber, 0.0f, 0.0f));
        }
    }
    return withGaps;
}

// The positions of the finite points, nearest to query first, equal distances in increasing position.
std::vector<int> ByDistanceThenPosition(const std::vector<Vector3>& points, const Vector3& query)
{
    std::vector<int> order;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (IsFinitePoint(points[i]))
        {
            order.push_back(int(i));
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) {
                         return (points[std::size_t(a)] - query).lengthSquared() <
                                (points[std::size_t(b)] - query).lengthSquared();
                     });
    return order;
}

// Repeated points answer as the full scan does: nearest first and, among the entries of one point, the lowest
// position first, whether the point is given a few times or thousands of times.
TEST(ClumpPointTree, RepeatedPointsAnswerAsAFullScan)
{
    struct Case
    {
        int distinctCount;
        int maximumRepeats;
        unsigned seed;
    };
    for (const Case& c : {Case{200, 1, 3u}, Case{200, 30, 5u}, Case{3, 3000, 9u}, Case{1, 5000, 11u}})
    {
        SCOPED_TRACE(testing::Message() << c.distinctCount << " points repeated up to " << c.maximumRepeats);
        const std::vector<Vector3> points = RepeatedPoints(c.distinctCount, c.maximumRepeats, c.seed);
        const ClumpPointTree tree(points);
        std::vector<Vector3> queries = RepeatedPoints(20, 1, c.seed + 1);
        queries.erase(
            std::remove_if(queries.begin(), queries.end(), [](const Vector3& q) { return !IsFinitePoint(q); }),
            queries.end());
        queries.push_back(points.front());
        for (const Vector3& query : queries)
        {
            const std::vector<int> expected = ByDistanceThenPosition(points, query);
            EXPECT_EQ(tree.FindNearest(query), expected.front());
            for (int count : {1, 7, 64})
            {
                std::vector<int> found{-5};
                tree.FindNearest(query, count, found);
                const std::size_t wanted = std::min(std::size_t(count), expected.size());
                EXPECT_EQ(found, std::vector<int>(expected.begin(), expected.begin() + std::ptrdiff_t(wanted)))
                    << count;
            }
        }
    }
}

TEST(ClumpPointTree, PointsThatAreNotNumbersAreLeftOut)
{
    const ClumpPointTree none({Vector3(NotANumber, 0, 0), Vector3(0, NotANumber, 0)});
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.FindNearest(Vector3(0, 0, 0)), -1);
    std::vector<int> found{3};
    none.FindNearest(Vector3(0, 0, 0), 2, found);
    EXPECT_TRUE(found.empty());

    const ClumpPointTree some({Vector3(NotANumber, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 0)});
    EXPECT_FALSE(some.IsEmpty());
    EXPECT_EQ(some.FindNearest(Vector3(0, 0, 0)), 1);
    EXPECT_EQ(some.FindNearest(Vector3(NotANumber, 0, 0)), -1);
    some.FindNearest(Vector3(0, 0, 0), 5, found);
    EXPECT_EQ(found, (std::vector<int>{1, 2}));
}

// A search from a point of the list finds what the tree answers for that point without a search: with repeated
// points, points that are not numbers, signed zeros, and coordinates so small that distinct points lie at a zero
// distance in floats (searched then).
TEST(ClumpPointTree, OwnPointsFindWhatTheirSearchFinds)
{
    std::vector<Vector3> tiny = RepeatedPoints(50, 3, 17u);
    tiny.push_back(Vector3(0.0f, 0.0f, 0.0f));
    tiny.push_back(Vector3(1e-30f, 0.0f, 0.0f));
    tiny.push_back(Vector3(0.0f, -1e-31f, 0.0f));
    const std::vector<std::vector<Vector3>> lists = {
        RepeatedPoints(40000, 1, 21u),
        RepeatedPoints(5000, 4, 23u),
        {Vector3(-0.0f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(NotANumber, 0.0f, 0.0f)},
        tiny,
    };
    for (const std::vector<Vector3>& points : lists)
    {
        SCOPED_TRACE(testing::Message() << points.size() << " points");
        const ClumpPointTree tree(points);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            ASSERT_EQ(tree.FindNearestToOwnPoint(int(i)), tree.FindNearest(points[i])) << i;
        }
        EXPECT_EQ(tree.FindNearestToOwnPoint(-1), -1);
        EXPECT_EQ(tree.FindNearestToOwnPoint(int(points.size())), -1);
    }
}

} // namespace
} // namespace ClumpPointTreeTests
