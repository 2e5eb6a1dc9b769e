#include "Private/Operators/Strands/ClumpPull.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace ClumpPullTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

// Each lane set that runs here, every coordinate bit for bit as the one-coordinate expression gives it: every run
// length around both register widths, with and without per-coordinate amounts, signed zeros, infinities, NaN and
// denormals among points, centres and amounts, and nothing written outside the run.
TEST(ClumpPull, EveryCoordinateAsTheScalarPullGivesIt)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float special[] = {-0.0f, 0.0f, inf, -inf, nan, 1e-40f, -3e38f};
    std::mt19937 engine(11);
    std::uniform_real_distribution<float> value(-5.0f, 5.0f);
    for (const bool withAmounts : {false, true})
    {
        for (int count = 0; count <= 53; ++count)
        {
            SCOPED_TRACE(testing::Message() << count << " coordinates" << (withAmounts ? ", amounts" : ""));
            std::vector<float> points(static_cast<std::size_t>(count) + 2u);
            std::vector<float> centres(static_cast<std::size_t>(count));
            std::vector<float> amounts(static_cast<std::size_t>(count));
            for (int f = 0; f < count; ++f)
            {
                points[std::size_t(f) + 1u] = f % 11 == 3 ? special[std::size_t(f / 11) % 7] : value(engine);
                centres[std::size_t(f)] = f % 13 == 5 ? special[std::size_t(f / 13 + 2) % 7] : value(engine);
                amounts[std::size_t(f)] = f % 9 == 7 ? special[std::size_t(f / 9 + 4) % 7] : value(engine) * 0.2f;
            }
            const float guard = -7.25f;
            points.front() = guard;
            points.back() = guard;
            const float mapAmount = 0.83f;
            const float amount = 0.37f;
            std::vector<float> expected = points;
            for (int f = 0; f < count; ++f)
            {
                const float pull = (withAmounts ? amounts[std::size_t(f)] : 1.0f) * mapAmount * amount;
                float& p = expected[std::size_t(f) + 1u];
                p = p + (centres[std::size_t(f)] - p) * pull;
            }
            for (const LaneSet width : LaneSetsToCompare(clumpPullLaneSets))
            {
                SCOPED_TRACE(LaneSetName(width));
                std::vector<float> pulled = points;
                PullTowardsStem(pulled.data() + 1, centres.data(), withAmounts ? amounts.data() : nullptr, mapAmount,
                                amount, count, width);
                EXPECT_EQ(std::memcmp(pulled.data(), expected.data(), sizeof(float) * pulled.size()), 0);
            }
        }
    }
}

} // namespace

} // namespace ClumpPullTests
