#include "Private/Operators/Strands/CurlerWaveRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace CurlerWaveRowsTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

// The same bits, or both not a number.
bool SameOffset(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0 || (std::isnan(a) && std::isnan(b));
}

} // namespace

// Every lane set writes each offset of the rows asked for bit for bit as the wave of one strand sums it (signed
// zeros, denormals, overflow, infinities and NaN included) and leaves every other row alone.
TEST(CurlerWaveRows, EveryLaneWidthGivesEachStrandItsWave)
{
    constexpr int points = 21;
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::mt19937 engine(8);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> sines(points);
    for (float& sine : sines)
    {
        sine = value(engine);
    }
    sines[2] = -0.0f;
    sines[3] = 1e-40f;
    sines[4] = nan;
    float amplitudes[curlWaveRowLanes];
    float roots[curlWaveRowLanes];
    for (int k = 0; k < curlWaveRowLanes; ++k)
    {
        amplitudes[k] = value(engine) + 1.0f;
        roots[k] = value(engine) * 0.01f;
    }
    amplitudes[1] = -0.0f;
    amplitudes[6] = 3e38f;
    amplitudes[9] = infinity;
    roots[11] = -infinity;
    roots[14] = nan;
    struct Range
    {
        int first;
        int last;
    };
    const Range ranges[] = {{0, points}, {1, 17}, {5, 6}, {7, 7}, {9, 3}};
    const float guard = -7.25f;
    for (const LaneSet lanes : LaneSetsToCompare(curlWaveRowLaneSets))
    {
        SCOPED_TRACE(LaneSetName(lanes));
        for (const float magnitude : {0.02f, -1.5f})
        {
            for (const Range& range : ranges)
            {
                SCOPED_TRACE(testing::Message() << "points " << range.first << " .. " << range.last);
                std::vector<float> out(std::size_t(points) * curlWaveRowLanes, guard);
                WriteCurlWaveRows(sines.data(), amplitudes, roots, magnitude, 0.25f, range.first, range.last,
                                  out.data(), lanes);
                for (int i = 0; i < points; ++i)
                {
                    for (int k = 0; k < curlWaveRowLanes; ++k)
                    {
                        const bool written = i >= range.first && i < range.last;
                        const float expected =
                            written ? (sines[std::size_t(i)] * amplitudes[k] * magnitude + 0.25f) - roots[k] : guard;
                        EXPECT_TRUE(SameOffset(out[std::size_t(i) * curlWaveRowLanes + std::size_t(k)], expected))
                            << "point " << i << ", strand " << k;
                    }
                }
            }
        }
    }
}

} // namespace CurlerWaveRowsTests
