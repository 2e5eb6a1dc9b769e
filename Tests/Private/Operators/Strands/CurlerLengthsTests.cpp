#include "Private/Operators/Strands/CurlerLengths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace CurlerLengthsTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

// The same bits, or both not a number (which NaN a sum of two NaNs keeps is the compiler's choice).
bool SameLength(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0 || (std::isnan(a) && std::isnan(b));
}

// Strands in runs of one point count: runs longer and shorter than the lane groups, counts of 0, 1 (not measured),
// 2, 3 (the last point read on its own right after the first) and longer. Some strands hold a value that tests the
// arithmetic: -0, a denormal, coordinates whose squares overflow, infinity, NaN.
std::vector<std::vector<Vector3>> MakeStrands(std::mt19937& engine)
{
    struct Run
    {
        int count;
        int strands;
    };
    const Run runs[] = {{17, 20}, {2, 9}, {3, 1}, {5, 8}, {1, 2}, {0, 1}, {4, 4}, {17, 7}, {40, 16}, {2, 3}, {3, 12}};
    std::normal_distribution<float> normal(0.0f, 1.0f);
    const float specials[] = {-0.0f, 1e-40f, 3e20f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    std::vector<std::vector<Vector3>> strands;
    for (const Run& run : runs)
    {
        for (int k = 0; k < run.strands; ++k)
        {
            std::vector<Vector3> points;
            for (int i = 0; i < run.count; ++i)
            {
                const float x = normal(engine);
                const float y = normal(engine);
                const float z = normal(engine);
                points.emplace_back(x, y, z);
            }
            const int which = int(strands.size() % 11);
            if (run.count > 0 && which < 5)
            {
                // The special value in one coordinate of one point, the strand chosen in turn.
                const int point = int(strands.size()) % run.count;
                points[std::size_t(point)][which % 3] = specials[which];
            }
            strands.push_back(points);
        }
    }
    return strands;
}

} // namespace

// The length is the segments' lengths summed in double precision: a float sum would lose the unit steps after a
// segment of 2^24.
TEST(CurlerLengths, SegmentLengthsSumInDoublePrecision)
{
    struct Case
    {
        std::vector<Vector3> points;
        float length;
    };
    const Case cases[] = {
        {{Vector3(0, 0, 0), Vector3(3, 4, 0)}, 5.0f},
        {{Vector3(0, 0, 0), Vector3(3, 4, 0), Vector3(3, 4, 12)}, 17.0f},
        {{Vector3(0, 0, 0), Vector3(16777216.0f, 0, 0), Vector3(16777216.0f, 1, 0), Vector3(16777216.0f, 2, 0)},
         16777218.0f},
        {{Vector3(1, 2, 3), Vector3(1, 2, 3)}, 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CurlStrandLength(c.points.data(), int(c.points.size())), c.length);
    }
}

// Measured in lanes, every strand gets bit for bit its length measured alone, and strands of fewer than two points
// keep theirs; nothing is written past the last strand.
TEST(CurlerLengths, EveryLaneWidthGivesEachStrandItsOwnLength)
{
    std::mt19937 engine(12);
    const std::vector<std::vector<Vector3>> strands = MakeStrands(engine);
    std::vector<const Vector3*> points;
    std::vector<int> counts;
    for (const std::vector<Vector3>& strand : strands)
    {
        points.push_back(strand.data());
        counts.push_back(int(strand.size()));
    }
    const float kept = -7.0f;
    for (const LaneSet lanes : LaneSetsToCompare(curlLengthLaneSets))
    {
        SCOPED_TRACE(LaneSetName(lanes));
        // From every first strand, so that the runs meet the lane groups at every offset.
        for (std::size_t first = 0; first < 9; ++first)
        {
            const int strandCount = int(strands.size() - first);
            std::vector<float> lengths(std::size_t(strandCount) + 1, kept);
            MeasureCurlStrands(points.data() + first, counts.data() + first, strandCount, lengths.data(), lanes);
            for (int k = 0; k < strandCount; ++k)
            {
                const std::vector<Vector3>& strand = strands[first + std::size_t(k)];
                const float expected = strand.size() < 2 ? kept : CurlStrandLength(strand.data(), int(strand.size()));
                EXPECT_TRUE(SameLength(lengths[std::size_t(k)], expected))
                    << "strand " << first + std::size_t(k) << ": " << lengths[std::size_t(k)] << " instead of "
                    << expected;
            }
            EXPECT_EQ(lengths.back(), kept) << "written past the last strand";
        }
    }
}

} // namespace CurlerLengthsTests
