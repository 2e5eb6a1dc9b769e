#include "Private/NoiseGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace NoiseGeneratorTests
{

using Zantiv::Hirsuvel::allLaneSets;
using Zantiv::Hirsuvel::LaneSet;
using Zantiv::Hirsuvel::LaneSetName;
using Zantiv::Hirsuvel::LaneSetsToCompare;
using Zantiv::Hirsuvel::NoiseGenerator;
using Zantiv::Hirsuvel::noiseGeneratorPeriod;

TEST(NoiseGenerator, ZeroOnTheLatticeAndPeriodic)
{
    const NoiseGenerator<double>& one = NoiseGenerator<double>::GetInstance();
    const NoiseGenerator<float>& two = NoiseGenerator<float>::GetInstance();
    EXPECT_EQ(&one, &NoiseGenerator<double>::GetInstance());
    for (int x = -20; x < 1100; x += 7)
    {
        EXPECT_EQ(one.GetValue(double(x)), 0.0) << x;
        EXPECT_EQ(two.GetValue(float(x), float(3 * x)), 0.0f) << x;
    }
    EXPECT_EQ(one.GetValue(1234.5), one.GetValue(1234.5 + noiseGeneratorPeriod));
    for (int k = 0; k < 4096; ++k)
    {
        const double x = -3000.0 + k * 0.0625; // exact sums
        EXPECT_EQ(one.GetValue(x), one.GetValue(x + noiseGeneratorPeriod));
    }
    double largest = 0.0;
    bool varies = false;
    for (int k = 0; k < 20000; ++k)
    {
        const double x = -5000.0 + k * 0.731;
        const double value = one.GetValue(x);
        largest = std::max(largest, std::abs(value));
        varies = varies || value != 0.0;
        // The shifted sums round differently in the last bits.
        EXPECT_NEAR(value, one.GetValue(x + noiseGeneratorPeriod), 1e-9);
    }
    EXPECT_TRUE(varies);
    EXPECT_LE(largest, 0.5);
    for (int k = 0; k < 2000; ++k)
    {
        // Multiples of 1/8 keep the shifted sums exact in single precision.
        const float x = float(k % 97) * 0.125f;
        const float y = float(k / 97) * 0.375f;
        const float value = two.GetValue(x, y);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_EQ(value, two.GetValue(x + noiseGeneratorPeriod, y));
        EXPECT_EQ(value, two.GetValue(x, y + noiseGeneratorPeriod));
    }
}

TEST(NoiseGenerator, BothInstancesHoldTheSameTables)
{
    const NoiseGenerator<double>& one = NoiseGenerator<double>::GetInstance();
    const NoiseGenerator<float>& two = NoiseGenerator<float>::GetInstance();
    std::vector<int> seen(noiseGeneratorPeriod, 0);
    for (int i = 0; i < noiseGeneratorPeriod; ++i)
    {
        EXPECT_EQ(one.GetPermutation()[i], two.GetPermutation()[i]);
        ++seen[std::size_t(two.GetPermutation()[i])];
        EXPECT_EQ(one.GetGradients1()[i], double(two.GetGradients1()[i]));
        EXPECT_EQ(one.GetGradients2()[i][0], double(two.GetGradients2()[i][0]));
        EXPECT_EQ(one.GetGradients2()[i][1], double(two.GetGradients2()[i][1]));
        EXPECT_GE(two.GetGradients1()[i], -1.0f);
        EXPECT_LE(two.GetGradients1()[i], 1.0f);
        const float length = std::hypot(two.GetGradients2()[i][0], two.GetGradients2()[i][1]);
        EXPECT_NEAR(length, 1.0f, 1e-6f);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), noiseGeneratorPeriod);
    for (int k = 0; k < noiseGeneratorPeriod + 2; ++k)
    {
        EXPECT_EQ(two.GetPermutation()[noiseGeneratorPeriod + k], two.GetPermutation()[k]);
    }
    // The shuffle moved entries: the table is not the identity.
    int fixedPoints = 0;
    for (int i = 0; i < noiseGeneratorPeriod; ++i)
    {
        fixedPoints += two.GetPermutation()[i] == i ? 1 : 0;
    }
    EXPECT_LT(fixedPoints, 20);
}

TEST(NoiseGenerator, ValuesDoNotDependOnTheThread)
{
    const NoiseGenerator<double>& one = NoiseGenerator<double>::GetInstance();
    std::vector<double> expected;
    for (int k = 0; k < 1000; ++k)
    {
        expected.push_back(one.GetValue(k * 0.37));
    }
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&]()
            {
                for (int k = 0; k < 1000; ++k)
                {
                    if (NoiseGenerator<double>::GetInstance().GetValue(k * 0.37) != expected[std::size_t(k)])
                    {
                        ++mismatches;
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
}

// Noise at many points in one call, as frizz takes it along a strand, is bit for bit the point-by-point value for
// both instances and every lane width, one signal or two in one sweep: across lattice cells, on and just below
// lattice points, below zero, across the wrap of the period, near the ends of the 32-bit range, and for every count
// left over from the registers.
// The bit patterns of values, so that NaNs compare too.
std::vector<std::uint32_t> Bits(const std::vector<float>& values)
{
    std::vector<std::uint32_t> bits(values.size());
    std::memcpy(bits.data(), values.data(), values.size() * sizeof(float));
    return bits;
}

template <typename T>
void ExpectValuesAtMatchPointByPoint()
{
    const NoiseGenerator<T>& noise = NoiseGenerator<T>::GetInstance();
    const auto fractions = [](int count, T scale)
    {
        std::vector<T> offsets;
        for (int i = 0; i < count; ++i)
        {
            offsets.push_back(T(scale * (float(i) / float(std::max(count - 1, 1)))));
        }
        return offsets;
    };
    const struct
    {
        std::vector<T> offsets;
        T phaseA;
        T phaseB;
    } cases[] = {
        {fractions(17, T(1)), T(0.3), T(101.7)},
        {fractions(17, T(1)), T(7), T(7)},
        {fractions(16, T(2.5)), std::nextafter(T(12), T(0)), T(12)},
        {fractions(5, T(0.7)), T(-3.7), T(-0.01)},
        {fractions(9, T(3)), T(510.9), T(511.5)},
        {fractions(33, T(40)), T(123.456), T(-123.456)},
        {fractions(1, T(1)), T(0.25), T(3.5)},
        {fractions(2, T(1)), T(-1), T(1)},
        {fractions(3, T(1)), T(0.5), T(-10000.5)},
        {fractions(6, T(1)), T(250), T(262)},
        {fractions(7, T(1)), T(1023.75), T(-511.25)},
        {{T(-9999.5), T(0.5), T(1e6)}, T(0), T(-1)},
        {{T(-12000.25), T(2147400000), T(-2147400000), T(-10000.75)}, T(0), T(0.5)},
        {{T(-0.0), T(0.0), T(-0.0), T(1), T(-1), T(-0.0), T(0.5), T(-0.0), T(-0.0)}, T(-0.0), T(0)},
        {{T(0.25), std::numeric_limits<T>::quiet_NaN(), T(0.75), T(2), T(3), T(4), T(5), T(6), T(7), T(8),
          std::numeric_limits<T>::quiet_NaN(), T(1.5)},
         T(0.1),
         T(-0.1)},
        {fractions(4, T(1)), std::numeric_limits<T>::quiet_NaN(), T(0.3)},
    };
    for (const LaneSet lanes : LaneSetsToCompare(NoiseGenerator<T>::laneSets))
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.offsets.size() << " points from phases " << c.phaseA << " and "
                                            << c.phaseB << ", lanes " << LaneSetName(lanes));
            const int count = int(c.offsets.size());
            std::vector<float> expectedA;
            std::vector<float> expectedB;
            for (const T offset : c.offsets)
            {
                expectedA.push_back(float(noise.GetValue(offset + c.phaseA)));
                expectedB.push_back(float(noise.GetValue(offset + c.phaseB)));
            }
            // One value more than asked for shows that nothing is written past the points.
            std::vector<float> one(c.offsets.size() + 1, -7.0f);
            std::vector<float> valuesA(c.offsets.size() + 1, -7.0f);
            std::vector<float> valuesB(c.offsets.size() + 1, -7.0f);
            noise.GetValuesAt(c.offsets.data(), count, c.phaseA, one.data(), lanes);
            noise.GetValuesAt(c.offsets.data(), count, c.phaseA, c.phaseB, valuesA.data(), valuesB.data(), lanes);
            for (std::vector<float>* values : {&one, &valuesA, &valuesB})
            {
                EXPECT_EQ(values->back(), -7.0f);
                values->pop_back();
            }
            EXPECT_EQ(std::memcmp(one.data(), expectedA.data(), expectedA.size() * sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(valuesA.data(), expectedA.data(), expectedA.size() * sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(valuesB.data(), expectedB.data(), expectedB.size() * sizeof(float)), 0);
            EXPECT_EQ(Bits(one), Bits(expectedA));
            EXPECT_EQ(Bits(valuesB), Bits(expectedB));
        }
    }
}

TEST(NoiseGenerator, ValuesAtManyPointsMatchPointByPoint)
{
    ExpectValuesAtMatchPointByPoint<double>();
    ExpectValuesAtMatchPointByPoint<float>();
    // The widest lanes serve by default and give the same values.
    const NoiseGenerator<double>& noise = NoiseGenerator<double>::GetInstance();
    const double offsets[7] = {0.0, 0.1, 0.2, 0.35, 0.5, 0.8, 1.0};
    float widest[7];
    float narrow[7];
    float widestB[7];
    float narrowB[7];
    noise.GetValuesAt(offsets, 7, 4.2, widest);
    noise.GetValuesAt(offsets, 7, 4.2, narrow, LaneSet::One);
    EXPECT_EQ(std::memcmp(widest, narrow, sizeof(widest)), 0);
    noise.GetValuesAt(offsets, 7, 9.1, 0.3, widest, widestB);
    noise.GetValuesAt(offsets, 7, 9.1, 0.3, narrow, narrowB, LaneSet::One);
    EXPECT_EQ(std::memcmp(widest, narrow, sizeof(widest)), 0);
    EXPECT_EQ(std::memcmp(widestB, narrowB, sizeof(widestB)), 0);
    // The double instance has every set, the float one evaluates point by point.
    EXPECT_EQ(NoiseGenerator<double>::laneSets, allLaneSets);
    EXPECT_EQ(LaneSetsToCompare(NoiseGenerator<float>::laneSets), std::vector<LaneSet>{LaneSet::One});
    // Nothing to do for no points.
    noise.GetValuesAt(nullptr, 0, 0.5, nullptr);
    noise.GetValuesAt(nullptr, 0, 0.5, 1.5, nullptr, nullptr);
}

// Noise of many phases at the same offsets, as frizz takes a batch of strands point by point, is bit for bit the
// point-by-point value for both instances and every lane width: every phase count left over from the registers,
// phases across the period's wrap, near lattice points, signed zeros and NaN, rows apart by more than their length
// with the gaps and the end left as they were.
template <typename T>
void ExpectValuesAcrossPhasesMatchPointByPoint()
{
    const NoiseGenerator<T>& noise = NoiseGenerator<T>::GetInstance();
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const std::vector<T> allPhases = {T(0.3),   T(101.7),  std::nextafter(T(12), T(0)),
                                      T(12),    T(-3.7),   T(510.9),
                                      T(511.5), T(-0.0),   T(0.0),
                                      nan,      T(-123.5), T(1023.75),
                                      T(7),     T(250),    T(-10000.5),
                                      T(0.25),  T(3.5),    T(-1)};
    const std::vector<T> offsets = {T(0), T(0.0625), T(0.5), T(0.9375), T(1), T(-0.0), T(2.5), nan, T(40)};
    constexpr float untouched = -7.0f;
    for (const LaneSet lanes : LaneSetsToCompare(NoiseGenerator<T>::laneSets))
    {
        for (int phaseCount = 0; phaseCount <= int(allPhases.size()); ++phaseCount)
        {
            SCOPED_TRACE(testing::Message() << phaseCount << " phases, lanes " << LaneSetName(lanes));
            const int stride = phaseCount + 3;
            const int offsetCount = int(offsets.size());
            std::vector<float> expected(std::size_t(offsetCount * stride) + 1, untouched);
            for (int i = 0; i < offsetCount; ++i)
            {
                for (int k = 0; k < phaseCount; ++k)
                {
                    expected[std::size_t(i * stride + k)] =
                        float(noise.GetValue(offsets[std::size_t(i)] + allPhases[std::size_t(k)]));
                }
            }
            std::vector<float> values(expected.size(), untouched);
            noise.GetValuesAcrossPhases(offsets.data(), offsetCount, allPhases.data(), phaseCount, values.data(),
                                        stride, lanes);
            EXPECT_EQ(Bits(values), Bits(expected));
        }
    }
}

TEST(NoiseGenerator, ValuesAcrossPhasesMatchPointByPoint)
{
    ExpectValuesAcrossPhasesMatchPointByPoint<double>();
    ExpectValuesAcrossPhasesMatchPointByPoint<float>();
    // Nothing to do for no offsets.
    NoiseGenerator<double>::GetInstance().GetValuesAcrossPhases(nullptr, 0, nullptr, 4, nullptr, 4);
}

} // namespace NoiseGeneratorTests
