#include "Private/NoiseGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace NoiseGeneratorTests
{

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
// both instances: across lattice cells, on and just below lattice points, below zero, across the wrap of the period
// and for odd counts whose last point is left over from the pairs.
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
        T phase;
    } cases[] = {
        {fractions(17, T(1)), T(0.3)},
        {fractions(17, T(1)), T(7)},
        {fractions(16, T(2.5)), std::nextafter(T(12), T(0))},
        {fractions(5, T(0.7)), T(-3.7)},
        {fractions(9, T(3)), T(510.9)},
        {fractions(33, T(40)), T(123.456)},
        {fractions(1, T(1)), T(0.25)},
        {{T(-9999.5), T(0.5), T(1e6)}, T(0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offsets.size() << " points from phase " << c.phase);
        std::vector<float> expected;
        for (const T offset : c.offsets)
        {
            expected.push_back(float(noise.GetValue(offset + c.phase)));
        }
        // One value more than asked for shows that nothing is written past the points.
        std::vector<float> values(c.offsets.size() + 1, -7.0f);
        noise.GetValuesAt(c.offsets.data(), int(c.offsets.size()), c.phase, values.data());
        EXPECT_EQ(values.back(), -7.0f);
        values.pop_back();
        EXPECT_EQ(std::memcmp(values.data(), expected.data(), expected.size() * sizeof(float)), 0);
        EXPECT_EQ(values, expected);
    }
}

TEST(NoiseGenerator, ValuesAtManyPointsMatchPointByPoint)
{
    ExpectValuesAtMatchPointByPoint<double>();
    ExpectValuesAtMatchPointByPoint<float>();
    // Nothing to do for no points.
    NoiseGenerator<double>::GetInstance().GetValuesAt(nullptr, 0, 0.5, nullptr);
}

} // namespace NoiseGeneratorTests
