#include "Private/Frames/StrandSpaceConversions.h"
#include "Private/Hair/Utilities.h"
#include "Private/Lanes/LaneSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace StrandSpaceConversionsTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

// Frames of every kind the conversion meets: rigid ones turned and moved, general affine ones, axes of exactly
// zero of either sign, squared axis lengths on both sides of the 1e-5 limit, signed-zero, infinite, NaN and
// denormal entries.
std::vector<StrandTransform> MakeFrames()
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::mt19937 engine(29);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<StrandTransform> frames;
    for (int k = 0; k < 40; ++k)
    {
        const float x = unit(engine);
        const float y = unit(engine);
        const float z = unit(engine);
        const float w = unit(engine);
        const Vector3 direction = Vector3(x, y, z + 1.5f).Normalized();
        frames.push_back(
            StrandTransform::LookAt(Vector3(3.0f * w, -2.0f * x, 5.0f * y), direction, Vector3(0.0f, 1.0f, 0.0f)));
    }
    const StrandTransform base = frames[0];
    const auto changed = [&](int entry, float value)
    {
        StrandTransform frame = base;
        frame[entry] = value;
        return frame;
    };
    StrandTransform general = base;
    general.setColumn(0, base.column(0) * 3.1f + base.column(1) * 0.7f);
    general.setColumn(2, base.column(2) * 0.013f);
    frames.push_back(general);
    for (const float zero : {0.0f, -0.0f})
    {
        StrandTransform zeroAxis = base;
        zeroAxis.setColumn(1, Vector3(zero, 0.0f, zero));
        frames.push_back(zeroAxis);
    }
    StrandTransform zeroTranslation = StrandTransform::Identity();
    zeroTranslation.setColumn(3, Vector3(-0.0f, 0.0f, -0.0f));
    frames.push_back(zeroTranslation);
    // Axis (1, 0, 0) stretched to squared lengths just within and just beyond the limit.
    for (const float length :
         {std::sqrt(1.0f + 0.9e-5f), std::sqrt(1.0f + 1.1e-5f), std::sqrt(1.0f - 0.9e-5f), std::sqrt(1.0f - 1.1e-5f)})
    {
        StrandTransform stretched = StrandTransform::Identity();
        stretched(0, 0) = length;
        stretched.setColumn(3, Vector3(0.5f, -0.25f, 2.0f));
        frames.push_back(stretched);
    }
    frames.push_back(changed(4, nan));
    frames.push_back(changed(10, nan));
    frames.push_back(changed(2, infinity));
    frames.push_back(changed(11, -infinity));
    frames.push_back(changed(9, 1e-40f));
    frames.push_back(changed(1, 1e-40f));
    std::shuffle(frames.begin() + 20, frames.end(), engine);
    return frames;
}

TEST(StrandSpaceConversions, EveryFrameAsGetSpaceConversionGivesIt)
{
    const std::vector<StrandTransform> frames = MakeFrames();
    StrandTransform guard;
    for (int k = 0; k < 12; ++k)
    {
        guard[k] = -3.5f - float(k);
    }
    // Every lane set that runs here, and every count up to two groups of eight and a remainder, from every start,
    // so that each kind of frame takes every lane of both widths, a leftover group of four and the tail.
    for (const LaneSet lanes : LaneSetsToCompare(strandSpaceConversionLaneSets))
    {
        for (int count = 0; count <= 17; ++count)
        {
            for (std::size_t first = 0; first + std::size_t(count) <= frames.size(); ++first)
            {
                std::vector<StrandTransform> out(std::size_t(count) + 2, guard);
                GetStrandSpaceConversions(frames.data() + first, count, out.data() + 1, lanes);
                ASSERT_EQ(std::memcmp(&out.front(), &guard, sizeof guard), 0)
                    << int(lanes) << " " << count << " " << first;
                ASSERT_EQ(std::memcmp(&out.back(), &guard, sizeof guard), 0)
                    << int(lanes) << " " << count << " " << first;
                for (int k = 0; k < count; ++k)
                {
                    const StrandTransform expected =
                        GetSpaceConversion(frames[first + std::size_t(k)], CoordinateSpace_Strand);
                    ASSERT_EQ(std::memcmp(&out[std::size_t(k) + 1], &expected, sizeof expected), 0)
                        << int(lanes) << " " << count << " " << first << " " << k;
                }
            }
        }
    }
}

// Where the processor has AVX2, the default set is the eight-frame one: the test above then covers the code the
// groom stack runs.
TEST(StrandSpaceConversions, ComparesTheWidestSetThatRunsHere)
{
    const std::vector<LaneSet> compared = LaneSetsToCompare(strandSpaceConversionLaneSets);
    ASSERT_FALSE(compared.empty());
    EXPECT_EQ(compared.front(), LaneSet::One);
    EXPECT_EQ(compared.back(), ChooseLaneSet(widestLaneSet, strandSpaceConversionLaneSets | LaneSetBit(LaneSet::One)));
}

} // namespace

} // namespace StrandSpaceConversionsTests
