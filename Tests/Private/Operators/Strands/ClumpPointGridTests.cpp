#include "Private/Mesh/PointSearchTree.h"
#include "Private/Operators/Strands/ClumpPointGrid.h"
#include "Private/Operators/Strands/ClumpPointTree.h"
#include "Tests/Private/Operators/OperatorTestSupport.h"
#include "Tests/Private/PointCloudTestSupport.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace ClumpPointGridTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using PointCloudTestSupport::Lattice;

// The list without repeated points, first occurrences kept in order.
std::vector<Vector3> Distinct(const std::vector<Vector3>& points)
{
    std::set<std::vector<float>> seen;
    std::vector<Vector3> out;
    for (const Vector3& p : points)
    {
        if (seen.insert({p[0] + 0.0f, p[1] + 0.0f, p[2] + 0.0f}).second)
        {
            out.push_back(p);
        }
    }
    return out;
}

std::vector<Vector3> RandomCube(int count, float size, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-size, size);
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
    {
        points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
    }
    return points;
}

std::vector<Vector3> RandomSphere(int count, unsigned seed)
{
    std::vector<Vector3> points = RandomCube(count, 1.0f, seed);
    for (Vector3& p : points)
    {
        p = p.Normalized();
    }
    return points;
}

std::vector<Vector3> FlatWithOutlier(int count, unsigned seed)
{
    std::vector<Vector3> points = RandomCube(count, 3.0f, seed);
    for (Vector3& p : points)
    {
        p[2] = 0.0f;
    }
    points.emplace_back(1e6f, -1e6f, 5e5f);
    return points;
}

struct PointCase
{
    std::string name;
    std::vector<Vector3> points;
    // Whether the grid can tell some queries' nearest point (not where float distances underflow).
    bool someClear = true;
};

std::vector<PointCase> PointCases()
{
    std::vector<Vector3> tiny = RandomCube(300, 1e-30f, 7u);
    tiny.emplace_back(0.0f, 0.0f, 0.0f);
    return {
        {"random cube", Distinct(RandomCube(8000, 10.0f, 3u))},
        {"sphere surface", Distinct(RandomSphere(8000, 5u))},
        {"lattice", Lattice(14)},
        {"flat with a far outlier", Distinct(FlatWithOutlier(5000, 9u))},
        {"tiny coordinates", Distinct(tiny), false},
        {"one point", {Vector3(1.0f, 2.0f, 3.0f)}},
    };
}

// Queries around the points: at each of a sample of them, between lattice points, at random over twice their box and
// far outside it.
std::vector<Vector3> QueriesFor(const std::vector<Vector3>& points, unsigned seed)
{
    std::vector<Vector3> queries;
    Vector3 low = points.front();
    Vector3 high = points.front();
    for (const Vector3& p : points)
    {
        for (int k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
    }
    for (std::size_t i = 0; i < points.size(); i += std::max<std::size_t>(1, points.size() / 500))
    {
        queries.push_back(points[i]);
        queries.push_back(points[i] + Vector3(0.5f, 0.5f, 0.0f));
    }
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-0.5f, 1.5f);
    for (int q = 0; q < 1500; ++q)
    {
        Vector3 query;
        for (int k = 0; k < 3; ++k)
        {
            query[k] = low[k] + unit(random) * (high[k] - low[k]);
        }
        queries.push_back(query);
    }
    queries.emplace_back(1e7f, 0.0f, 0.0f);
    queries.emplace_back(-3e5f, 2e5f, -1e5f);
    return queries;
}

// The grid's answer, when it gives one, is the nearest point of a full scan, every other point clearly farther.
TEST(ClumpPointGrid, AnswersOnlyTheClearlyNearest)
{
    for (const PointCase& c : PointCases())
    {
        SCOPED_TRACE(c.name);
        const ClumpPointGrid grid(c.points);
        int answered = 0;
        const std::vector<Vector3> queries = QueriesFor(c.points, 11u);
        for (const Vector3& query : queries)
        {
            const int found = grid.FindClearlyNearest(query);
            if (found < 0)
            {
                continue;
            }
            ++answered;
            ASSERT_LT(found, int(c.points.size()));
            const double nearest = (c.points[std::size_t(found)] - query).lengthSquared();
            for (std::size_t i = 0; i < c.points.size(); ++i)
            {
                if (int(i) != found)
                {
                    ASSERT_GT((c.points[i] - query).lengthSquared(), nearest * 1.0009) << i;
                }
            }
        }
        EXPECT_EQ(answered > 0, c.someClear);
    }
    const std::vector<Vector3> none;
    EXPECT_EQ(ClumpPointGrid(none).FindClearlyNearest(Vector3(0.0f, 0.0f, 0.0f)), -1);
    const std::vector<Vector3> one{Vector3(0.0f, 0.0f, 0.0f)};
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ClumpPointGrid(one).FindClearlyNearest(Vector3(notANumber, 0.0f, 0.0f)), -1);
}

// Queries near points spread through a volume or over a surface are answered by the grid nearly always, so that the
// tree is seldom needed.
TEST(ClumpPointGrid, AnswersQueriesNearSpreadPointsWithoutTheTree)
{
    for (const PointCase& c : {PointCases()[0], PointCases()[1]})
    {
        SCOPED_TRACE(c.name);
        const ClumpPointGrid grid(c.points);
        const std::vector<Vector3> offsets = RandomCube(2500, 0.02f, 13u);
        int answered = 0;
        for (std::size_t q = 0; q < offsets.size(); ++q)
        {
            answered += grid.FindClearlyNearest(c.points[q * 3] + offsets[q]) >= 0 ? 1 : 0;
        }
        EXPECT_GT(answered, int(offsets.size()) * 98 / 100);
    }
}

// The clump point tree answers every nearest-point search as the k-d tree over its points does, ties and all, whether
// the grid or the tree finds the answer.
TEST(ClumpPointGrid, ClumpSearchesAnswerAsTheTree)
{
    for (const PointCase& c : PointCases())
    {
        SCOPED_TRACE(c.name);
        const ClumpPointTree clumpTree(c.points);
        const PointSearchTree tree(c.points);
        std::vector<int> found;
        for (const Vector3& query : QueriesFor(c.points, 17u))
        {
            const int expected = tree.FindNearest(query);
            ASSERT_EQ(clumpTree.FindNearest(query), expected);
            clumpTree.FindNearest(query, 1, found);
            ASSERT_EQ(found, std::vector<int>{expected});
        }
    }
}

// Queries in the order a surface gives them: runs of a few near one spot, spots revisited, some not numbers.
std::vector<Vector3> QueriesInRuns(const std::vector<Vector3>& points, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, points.size() - 1);
    std::uniform_int_distribution<int> runLength(1, 30);
    std::uniform_real_distribution<float> offset(-0.05f, 0.05f);
    std::vector<Vector3> queries;
    while (queries.size() < 6000)
    {
        const Vector3 spot = points[pick(random)];
        for (int r = runLength(random); r > 0; --r)
        {
            queries.push_back(spot + Vector3(offset(random), offset(random), offset(random)));
        }
        if (queries.size() % 7 == 3)
        {
            queries.push_back(Vector3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
        }
    }
    return queries;
}

// Queries searched together get the answer each searched alone gets, in every lane set, from the grid and from the
// clump point tree, on any number of threads.
TEST(ClumpPointGrid, QueriesSearchedTogetherAnswerAsAlone)
{
    for (const PointCase& c : PointCases())
    {
        SCOPED_TRACE(c.name);
        const ClumpPointGrid grid(c.points);
        std::vector<Vector3> queries = QueriesInRuns(c.points, 37u);
        const std::vector<Vector3> around = QueriesFor(c.points, 41u);
        queries.insert(queries.end(), around.begin(), around.end());
        std::vector<int> alone;
        for (const Vector3& query : queries)
        {
            alone.push_back(grid.FindClearlyNearest(query));
        }
        for (const LaneSet lanes : LaneSetsToCompare(clumpGridLaneSets))
        {
            SCOPED_TRACE(LaneSetName(lanes));
            std::vector<int> together(queries.size(), -7);
            grid.FindClearlyNearestOfEach(queries.data(), int(queries.size()), together.data(), lanes);
            EXPECT_EQ(together, alone);
        }

        const ClumpPointTree tree(c.points);
        std::vector<int> expected;
        for (const Vector3& query : queries)
        {
            expected.push_back(tree.FindNearest(query));
        }
        for (int threads : {1, 2, 8})
        {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
            std::vector<int> found;
            EXPECT_TRUE(tree.FindNearestOfEach(queries, found));
            EXPECT_EQ(found, expected);
        }
    }
    const std::vector<Vector3> none;
    std::vector<int> found{4};
    EXPECT_TRUE(ClumpPointTree(none).FindNearestOfEach({Vector3(0.0f, 0.0f, 0.0f)}, found));
    EXPECT_EQ(found, std::vector<int>{-1});
}

// What a grid tells about its points: each point's own search (its own index, or none when not clear) and the
// answers to queries around them.
std::vector<int> GridAnswers(const ClumpPointGrid& grid, const std::vector<Vector3>& points,
                             const std::vector<Vector3>& queries)
{
    std::vector<int> answers;
    for (const Vector3& point : points)
    {
        answers.push_back(grid.FindClearlyNearest(point));
    }
    for (const Vector3& query : queries)
    {
        answers.push_back(grid.FindClearlyNearest(query));
    }
    return answers;
}

// Many points are filed in parallel chunks and buckets of cells: the grid holds every point where one pass in order
// would, and answers the same, on any number of threads or with parallel loops off.
TEST(ClumpPointGrid, FilesManyPointsTheSameOnAnyThreadCount)
{
    std::vector<Vector3> flat = Distinct(RandomCube(60000, 4.0f, 19u));
    for (Vector3& p : flat)
    {
        p[1] = 0.0f;
    }
    for (const std::vector<Vector3>& points :
         {Distinct(RandomCube(60000, 10.0f, 3u)), Distinct(RandomSphere(90000, 5u)), Distinct(flat)})
    {
        SCOPED_TRACE(testing::Message() << points.size() << " points");
        const std::vector<Vector3> queries = QueriesFor(points, 23u);
        std::vector<int> serial;
        {
            OperatorTestSupport::SerialLoops loops;
            serial = GridAnswers(ClumpPointGrid(points), points, queries);
        }
        // Each distinct point is clearly its own nearest.
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            ASSERT_EQ(serial[i], int(i));
        }
        for (int threads : {1, 2, 8})
        {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
            const ClumpPointGrid grid(points);
            EXPECT_EQ(GridAnswers(grid, points, queries), serial);
            std::vector<Vector3> filed;
            grid.GetPoints(filed);
            EXPECT_TRUE(filed == points);
        }
    }
}

// A grid's large arrays take the blocks an earlier grid of as many points left, with that grid's entries still in
// them: every entry is written before it is read, so the grid answers as one made on fresh memory.
TEST(ClumpPointGrid, GridOnTheBlocksOfAnEarlierOneAnswersAsOnFreshMemory)
{
    const std::vector<Vector3> earlier = Distinct(RandomSphere(100000, 43u));
    // The same number of points over the same extents (so that the arrays have the same sizes), in another order
    // and other cells.
    std::vector<Vector3> later(earlier.rbegin(), earlier.rend());
    for (Vector3& p : later)
    {
        p = Vector3(-p[0], p[2], p[1]);
    }
    const std::vector<Vector3> queries = QueriesFor(later, 47u);
    for (int threads : {1, 2, 8})
    {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        {
            const ClumpPointGrid first(earlier);
            ASSERT_FALSE(first.HasEqualPoints());
        }
        const ClumpPointGrid reused(later);
        // Made while the first arrays are held, on blocks of its own.
        const ClumpPointGrid fresh(later);
        EXPECT_FALSE(reused.HasEqualPoints());
        EXPECT_EQ(GridAnswers(reused, later, queries), GridAnswers(fresh, later, queries));
        std::vector<Vector3> filed;
        reused.GetPoints(filed);
        EXPECT_TRUE(filed == later);
    }
}

TEST(ClumpPointGrid, FindsEqualPoints)
{
    // Many points in one cell (a cluster far from the others) are compared by sorting, a few pair by pair.
    std::vector<Vector3> cluster = Distinct(RandomCube(300, 1e-3f, 29u));
    cluster.push_back(Vector3(50.0f, 50.0f, 50.0f));
    std::vector<Vector3> clusterRepeated = cluster;
    clusterRepeated.push_back(cluster[17]);
    std::vector<Vector3> spread = Distinct(RandomCube(20000, 10.0f, 31u));
    std::vector<Vector3> spreadRepeated = spread;
    spreadRepeated.push_back(spread[5]);
    struct Case
    {
        const char* name;
        std::vector<Vector3> points;
        bool equal;
    };
    const std::vector<Case> cases{
        {"spread, distinct", spread, false},
        {"spread, one repeated far down the list", spreadRepeated, true},
        {"cluster, distinct", cluster, false},
        {"cluster, one repeated", clusterRepeated, true},
        {"signed zeros", {Vector3(0.0f, 1.0f, 2.0f), Vector3(3.0f, 1.0f, 2.0f), Vector3(-0.0f, 1.0f, 2.0f)}, true},
        {"one point", {Vector3(1.0f, 2.0f, 3.0f)}, false},
        {"none", {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClumpPointGrid(c.points).HasEqualPoints(), c.equal);
    }
}

// Equal points are found whichever cell they share, the last cell of a block of cells filed together included, on
// any number of threads.
TEST(ClumpPointGrid, FindsEqualPointsInEveryCell)
{
    const std::vector<Vector3> distinct = Distinct(RandomCube(6000, 10.0f, 53u));
    for (int threads : {1, 2, 8})
    {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        EXPECT_FALSE(ClumpPointGrid(distinct).HasEqualPoints());
        int missed = 0;
        for (std::size_t repeated = 0; repeated < distinct.size(); repeated += 23)
        {
            std::vector<Vector3> points = distinct;
            points.push_back(distinct[repeated]);
            missed += ClumpPointGrid(points).HasEqualPoints() ? 0 : 1;
        }
        EXPECT_EQ(missed, 0);
    }
}

} // namespace
} // namespace ClumpPointGridTests
