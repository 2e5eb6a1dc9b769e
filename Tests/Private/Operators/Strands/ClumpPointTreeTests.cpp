#include "Private/Operators/Strands/ClumpPointTree.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace ClumpPointTreeTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

const float NotANumber = std::numeric_limits<float>::quiet_NaN();

// distinctCount random points, each given between 1 and maximumRepeats times at random places in the list, with
// a point that is not a number after every tenth entry unless gaps is off.
std::vector<Vector3> RepeatedPoints(int distinctCount, int maximumRepeats, unsigned seed, bool gaps = true)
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
        if (gaps && i % 10 == 9)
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
        // Points that are not numbers among them; without any, points given once make the tree's own grid.
        bool gaps = true;
    };
    for (const Case& c : {Case{200, 1, 3u}, Case{200, 30, 5u}, Case{3, 3000, 9u}, Case{1, 5000, 11u},
                          Case{2000, 1, 13u, false}, Case{200, 2, 15u, false}})
    {
        SCOPED_TRACE(testing::Message() << c.distinctCount << " points repeated up to " << c.maximumRepeats
                                        << (c.gaps ? ", with gaps" : ""));
        const std::vector<Vector3> points = RepeatedPoints(c.distinctCount, c.maximumRepeats, c.seed, c.gaps);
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
        RepeatedPoints(40000, 1, 25u, false),
        RepeatedPoints(5000, 4, 23u),
        RepeatedPoints(5000, 2, 27u, false),
        {Vector3(-0.0f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), Vector3(NotANumber, 0.0f, 0.0f)},
        tiny,
        {Vector3(0.0f, 0.0f, 0.0f), Vector3(1e-30f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f)},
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

// The bits of a list of points.
template <typename Points>
std::vector<std::uint32_t> PointBits(const Points& points)
{
    std::vector<std::uint32_t> bits(points.size() * 3);
    std::memcpy(bits.data(), points.data(), bits.size() * sizeof(std::uint32_t));
    return bits;
}

// Every strand's root as ReadRootPoint reads it, one by one.
std::vector<Vector3> RootsOneByOne(const IHair& hair)
{
    std::vector<Vector3> roots;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        roots.push_back(ReadRootPoint(hair, s));
    }
    return roots;
}

// The roots read together are the roots read strand by strand, bit for bit, whether the hair stores its points in
// strand space (roots carried by transforms, one with an axis of zeros) or object space, or has no transforms, with
// strands without points among them, on any number of threads.
TEST(ClumpPointTree, RootPointsReadTogetherAsOneByOne)
{
    std::mt19937 random(41u);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::vector<std::vector<Vector3>> strands;
    std::vector<StrandTransform> transforms;
    for (int s = 0; s < 3000; ++s)
    {
        std::vector<Vector3> strand;
        for (int p = 0; p < (s % 97 == 5 ? 0 : 1 + s % 4); ++p)
        {
            strand.push_back(Vector3(coordinate(random), coordinate(random), coordinate(random)));
        }
        strands.push_back(strand);
        const float angle = coordinate(random);
        StrandTransform transform(std::cos(angle), std::sin(angle), 0.0f, -std::sin(angle), std::cos(angle), 0.0f, 0.0f,
                                  0.0f, s % 500 == 3 ? 0.0f : 1.5f, coordinate(random), coordinate(random),
                                  coordinate(random));
        transforms.push_back(transform);
    }
    struct Case
    {
        const char* name;
        bool transformed;
        int space;
    };
    for (const Case& c :
         {Case{"strand space", true, CoordinateSpace_Strand}, Case{"object space", true, CoordinateSpace_Object},
          Case{"no transforms", false, CoordinateSpace_Strand}})
    {
        SCOPED_TRACE(c.name);
        HairTestSupport::TestHair hair;
        hair.SetHasStrandToObjectTransforms(c.transformed);
        HairTestSupport::FillHair(hair, strands, CoordinateSpace_Strand);
        if (c.transformed)
        {
            ASSERT_TRUE(hair.SetStrandToObjectTransforms(0, int(transforms.size()), transforms.data()));
        }
        hair.SetCoordinateSpace(c.space);
        const std::vector<Vector3> expected = RootsOneByOne(hair);
        EXPECT_FALSE(IsFinitePoint(expected[5]));
        for (int threads : {1, 2, 8})
        {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
            UnsetVector<Vector3> roots;
            EXPECT_TRUE(ReadRootPoints(hair, roots));
            EXPECT_EQ(PointBits(roots), PointBits(expected));
        }
    }
}

} // namespace
} // namespace ClumpPointTreeTests
