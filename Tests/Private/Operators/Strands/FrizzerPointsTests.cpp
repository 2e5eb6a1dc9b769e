#include "Private/Operators/Strands/FrizzerPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <vector>

namespace FrizzerPointsTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

// The same bits, or both not a number (which NaN a product of two NaNs keeps is the compiler's choice).
bool SameFloat(float a, float b)
{
    return std::memcmp(&a, &b, sizeof(float)) == 0 || (std::isnan(a) && std::isnan(b));
}

// The point-by-point rule, written out component by component.
Vector3 ExpectedPoint(const StrandTransform& frame, float strandAmount, float factor, float noiseA, float noiseB)
{
    const float a = strandAmount * factor;
    Vector3 point;
    for (int c = 0; c < 3; ++c)
    {
        point[c] = a < 0.00001f ? frame(c, 3) : frame(c, 3) + frame(c, 0) * (a * noiseA) + frame(c, 1) * (a * noiseB);
    }
    return point;
}

// One strand's inputs: frames, amount factors and noise, with special values placed at given points.
struct StrandInputs
{
    std::vector<StrandTransform> frames;
    std::vector<float> factors;
    std::vector<float> noiseA;
    std::vector<float> noiseB;
};

StrandInputs MakeInputs(std::mt19937& engine, int count)
{
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::uniform_real_distribution<float> factor(0.0f, 1.5f);
    StrandInputs inputs;
    for (int i = 0; i < count; ++i)
    {
        StrandTransform frame;
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 4; ++c)
            {
                frame(r, c) = value(engine);
            }
        }
        inputs.frames.push_back(frame);
        inputs.factors.push_back(factor(engine));
        inputs.noiseA.push_back(value(engine) * 0.5f);
        inputs.noiseB.push_back(value(engine) * 0.5f);
    }
    return inputs;
}

// Places the strand with the given lanes into a run with guards on both sides and checks every point against the
// rule and that the guards stay.
void ExpectPlacedAsRule(const StrandInputs& inputs, float strandAmount, LaneSet lanes)
{
    const int count = int(inputs.frames.size());
    const float guard = -12345.5f;
    std::vector<Vector3> points(std::size_t(count + 2), Vector3(guard, guard, guard));
    PlaceFrizzPoints(inputs.frames.data(), count, strandAmount, inputs.factors.data(), inputs.noiseA.data(),
                     inputs.noiseB.data(), points.data() + 1, lanes);
    for (int i = 0; i < count; ++i)
    {
        const Vector3 expected =
            ExpectedPoint(inputs.frames[std::size_t(i)], strandAmount, inputs.factors[std::size_t(i)],
                          inputs.noiseA[std::size_t(i)], inputs.noiseB[std::size_t(i)]);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_TRUE(SameFloat(points[std::size_t(i + 1)][c], expected[c]))
                << "point " << i << " component " << c << ": " << points[std::size_t(i + 1)][c] << " vs "
                << expected[c];
        }
    }
    for (const std::size_t g : {std::size_t(0), std::size_t(count + 1)})
    {
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(points[g][c], guard) << "guard " << g << " written";
        }
    }
}

// Every count up to three groups of four and a remainder, each width against the rule, for ordinary values and with
// the amount on both sides of the threshold point by point.
TEST(FrizzerPoints, EveryWidthPlacesPointsAsTheRule)
{
    std::mt19937 engine(29);
    for (const LaneSet lanes : LaneSetsToCompare(frizzPointLaneSets))
    {
        for (int count = 0; count <= 18; ++count)
        {
            SCOPED_TRACE(testing::Message() << count << " points, lanes " << LaneSetName(lanes));
            StrandInputs inputs = MakeInputs(engine, count);
            ExpectPlacedAsRule(inputs, 0.02f, lanes);
            // Amounts around the threshold: each point of a group of four decides on its own.
            const float around[] = {0.00001f, std::nextafter(0.00001f, 0.0f), 0.0f, -0.0f, -1.0f, 1.0f};
            for (int i = 0; i < count; ++i)
            {
                inputs.factors[std::size_t(i)] = around[(i * 7 + count) % 6];
            }
            ExpectPlacedAsRule(inputs, 1.0f, lanes);
            ExpectPlacedAsRule(inputs, 0.0f, lanes);
        }
        // Every pattern of moved and unmoved points in a group of four: group g moves point j where bit j of g is set.
        SCOPED_TRACE(testing::Message() << "moved patterns, lanes " << LaneSetName(lanes));
        StrandInputs inputs = MakeInputs(engine, 4 * 16 + 3);
        for (int i = 0; i < 4 * 16; ++i)
        {
            inputs.factors[std::size_t(i)] = ((i / 4) >> (i % 4)) & 1 ? 0.75f : 0.0f;
        }
        ExpectPlacedAsRule(inputs, 1.0f, lanes);
    }
}

// Special values in every lane position of a group: -0, infinities, NaN and denormals in the frames, the noise, the
// factors and the strand's amount.
TEST(FrizzerPoints, EveryWidthPlacesSpecialValuesAsTheRule)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float denormal = std::numeric_limits<float>::denorm_min();
    const float specials[] = {-0.0f, infinity, -infinity, nan, denormal, -denormal, 3.0e38f};
    std::mt19937 engine(7);
    for (const LaneSet lanes : LaneSetsToCompare(frizzPointLaneSets))
    {
        for (const float special : specials)
        {
            for (int target = 0; target < 4; ++target)
            {
                SCOPED_TRACE(testing::Message()
                             << "special " << special << " in input " << target << ", lanes " << LaneSetName(lanes));
                StrandInputs inputs = MakeInputs(engine, 19);
                for (int i = 0; i < 19; ++i)
                {
                    const std::size_t k = std::size_t(i);
                    // Each point a different frame float (every column and row over the strand).
                    switch (target)
                    {
                    case 0:
                        inputs.frames[k]((i * 5) % 3, (i * 7) % 4) = special;
                        break;
                    case 1:
                        inputs.noiseA[k] = i % 2 == 0 ? special : inputs.noiseA[k];
                        inputs.noiseB[k] = i % 3 == 0 ? special : inputs.noiseB[k];
                        break;
                    case 2:
                        inputs.factors[k] = i % 2 == 1 ? special : inputs.factors[k];
                        break;
                    default:
                        break;
                    }
                }
                ExpectPlacedAsRule(inputs, target == 3 ? special : 0.5f, lanes);
            }
        }
    }
}

// Scaling a batch's noise rows into offsets gives the rule's bits in every width, rows past the count untouched,
// and tells when an amount falls below the threshold: ordinary amounts, each special value in every lane position,
// and amounts and factors on both sides of the threshold.
TEST(FrizzerPoints, EveryWidthScalesOffsetsAsTheRule)
{
    constexpr int row = frizzOffsetRowLength;
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float denormal = std::numeric_limits<float>::denorm_min();
    const struct
    {
        float special; // placed in one lane's amount (or nothing for NaN here: see below)
        float factor;  // of row 1
        bool below;
    } cases[] = {
        {0.5f, 1.0f, false},     {-0.0f, 1.0f, true},    {infinity, 1.0f, false}, {-infinity, 1.0f, true},
        {nan, 1.0f, false},      {denormal, 1.0f, true}, {3.0e38f, 1.0f, false},  {0.5f, 0.0f, true},
        {0.5f, 0.00002f, false}, {0.5f, 0.00001f, true}, {0.5f, nan, false},      {0.5f, -0.0f, true},
    };
    std::mt19937 engine(11);
    std::uniform_real_distribution<float> value(-0.5f, 0.5f);
    std::uniform_real_distribution<float> amount(0.5f, 3.0f);
    for (const LaneSet lanes : LaneSetsToCompare(frizzPointLaneSets))
    {
        for (const auto& c : cases)
        {
            for (int lane = 0; lane < row; lane += 5)
            {
                SCOPED_TRACE(testing::Message() << "amount " << c.special << " in lane " << lane << ", factor "
                                                << c.factor << ", lanes " << LaneSetName(lanes));
                const int count = 3;
                std::vector<float> amounts(row);
                for (float& a : amounts)
                {
                    a = amount(engine);
                }
                amounts[std::size_t(lane)] = c.special;
                const std::vector<float> factors = {1.0f, c.factor, 0.75f};
                // One row more than the count, which must stay as it was.
                std::vector<float> x(std::size_t((count + 1) * row));
                std::vector<float> y(x.size());
                for (std::size_t k = 0; k < x.size(); ++k)
                {
                    x[k] = value(engine);
                    y[k] = value(engine);
                }
                std::vector<float> expectedX = x;
                std::vector<float> expectedY = y;
                for (int i = 0; i < count; ++i)
                {
                    for (int k = 0; k < row; ++k)
                    {
                        const float a = amounts[std::size_t(k)] * factors[std::size_t(i)];
                        expectedX[std::size_t(i * row + k)] *= a;
                        expectedY[std::size_t(i * row + k)] *= a;
                    }
                }
                EXPECT_EQ(ScaleFrizzOffsets(x.data(), y.data(), count, amounts.data(), factors.data(), lanes), c.below);
                for (std::size_t k = 0; k < x.size(); ++k)
                {
                    EXPECT_TRUE(SameFloat(x[k], expectedX[k])) << "x " << k << ": " << x[k] << " vs " << expectedX[k];
                    EXPECT_TRUE(SameFloat(y[k], expectedY[k])) << "y " << k << ": " << y[k] << " vs " << expectedY[k];
                }
            }
        }
    }
}

// Rows gathered from values kept strand by strand hold each strand's values in its lane and nothing else changes;
// scattered back they restore the strands, without writing past a strand's values or into unused lanes. Every
// strand count up to a row and point counts around the groups of four.
TEST(FrizzerPoints, OffsetRowsGoToAndFromStrandOrder)
{
    constexpr int row = frizzOffsetRowLength;
    const float mark = -7.0f;
    for (int strandCount = 1; strandCount <= row; ++strandCount)
    {
        for (const int count : {1, 3, 4, 5, 8, 17})
        {
            SCOPED_TRACE(testing::Message() << strandCount << " strands of " << count << " values");
            // Each strand's values with a mark after them.
            std::vector<std::vector<float>> strands(std::size_t(strandCount), std::vector<float>(count + 1, mark));
            std::vector<const float*> read;
            std::vector<float*> written;
            for (int k = 0; k < strandCount; ++k)
            {
                for (int i = 0; i < count; ++i)
                {
                    strands[std::size_t(k)][std::size_t(i)] = float(100 * k + i);
                }
                read.push_back(strands[std::size_t(k)].data());
            }
            std::vector<float> rows(std::size_t((count + 1) * row), mark);
            GatherFrizzOffsetRows(read.data(), strandCount, count, rows.data());
            for (int i = 0; i <= count; ++i)
            {
                for (int k = 0; k < row; ++k)
                {
                    const float expected = i < count && k < strandCount ? float(100 * k + i) : mark;
                    EXPECT_EQ(rows[std::size_t(i * row + k)], expected) << "row " << i << " lane " << k;
                }
            }
            std::vector<std::vector<float>> back(std::size_t(strandCount), std::vector<float>(count + 1, mark));
            for (std::vector<float>& strand : back)
            {
                written.push_back(strand.data());
            }
            ScatterFrizzOffsetRows(rows.data(), strandCount, count, written.data());
            EXPECT_EQ(back, strands);
        }
    }
}

} // namespace

} // namespace FrizzerPointsTests
