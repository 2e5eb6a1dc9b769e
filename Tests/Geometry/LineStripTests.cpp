/*
 * Tests operations on a strip of 3D points: length, resampling by index or by distance, thinning,
 * and two kinds of smoothing. A strip is built from a point list, changed in place and then
 * compared with expected points, often on the x axis so that positions can be read as single
 * numbers. Some unusable input raises a logic_error carrying the failed condition, whereas a strip
 * that the NURBS fit cannot handle is silently left as it was. The last test runs the static
 * forms, which work directly on a caller's vector.
 */
#include "Geometry/Native/LineStrip.h"
#include "Geometry/Native/NurbsCurve.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace LineStripTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;
using Strip = LineStrip<3, float>;
using Points = std::vector<Vector3>;

namespace
{

Points Line(std::initializer_list<float> xs)
{
    Points points;
    for (const float x : xs)
    {
        points.emplace_back(x, 0.0f, 0.0f);
    }
    return points;
}

// A sine over x from 0 to 5 with noise of up to 0.05 in y and z. The count must be at least 2,
// because t divides by count - 1.
Points NoisyWave(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    Points points;
    for (int k = 0; k < count; ++k)
    {
        const float t = static_cast<float>(k) / static_cast<float>(count - 1);
        points.emplace_back(t * 5, std::sin(t * 4) + noise(random), noise(random));
    }
    return points;
}

bool AllFinite(const Points& points)
{
    for (const Vector3& p : points)
    {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z()))
        {
            return false;
        }
    }
    return true;
}

// Sums the lengths of the second differences: an evenly spaced straight strip gives 0 and every
// kink adds to it. Writing k + 1 < size() instead of subtracting from the unsigned size keeps an
// empty list from wrapping around.
float Roughness(const Points& points)
{
    float sum = 0;
    for (std::size_t k = 1; k + 1 < points.size(); ++k)
    {
        sum += (points[k - 1] + points[k + 1] - points[k] * 2.0f).length();
    }
    return sum;
}

} // namespace

TEST(LineStrip, Length)
{
    EXPECT_EQ(Strip(Line({3})).GetLength(), 0.0f);
    EXPECT_EQ(Strip().GetLength(), 0.0f);
    // A 3-4-5 triangle side followed by a leg of 2.
    EXPECT_FLOAT_EQ(Strip({Vector3(0, 0, 0), Vector3(3, 4, 0), Vector3(3, 4, 2)}).GetLength(), 7.0f);
}

TEST(LineStrip, ResampleByIndex)
{
    Strip single(Line({2}));
    single.ResampleByIndex(3);
    // With nothing to interpolate, the one point is repeated.
    EXPECT_EQ(single.points(), Points(3, Vector3(2, 0, 0)));

    Strip ends(Line({0, 1, 5, 9}));
    ends.ResampleByIndex(2);
    EXPECT_EQ(ends.points(), Line({0, 9}));

    Strip between(Line({0, 1, 5, 9}));
    between.ResampleByIndex(7);
    // Six steps over three segments advance the index by 0.5; index 1.5 falls halfway between 1
    // and 5, which is 3.
    EXPECT_EQ(between.points(), Line({0, 0.5f, 1, 3, 5, 7, 9}));

    Strip one(Line({4, 8}));
    one.ResampleByIndex(1);
    EXPECT_EQ(one.points(), Line({4}));
}

TEST(LineStrip, ResampleByLength)
{
    // The total length is zero, so there is no distance to divide by; the count must still come
    // out as asked.
    Strip coinciding(Points(4, Vector3(1, 1, 1)));
    coinciding.ResampleByLength(6);
    EXPECT_EQ(coinciding.points(), Points(6, Vector3(1, 1, 1)));

    // An L of two legs of length 3 and 1: five points a quarter of the length apart.
    Strip corner({Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(3, 1, 0)});
    corner.ResampleByLength(5);
    const Points expected = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0), Vector3(3, 1, 0)};
    ASSERT_EQ(corner.points().size(), 5u);
    for (std::size_t k = 0; k < 5; ++k)
    {
        EXPECT_NEAR((corner.points()[k] - expected[k]).length(), 0.0f, 1e-5f) << k;
    }

    Strip uneven(Line({0, 0.1f, 0.2f, 4}));
    uneven.ResampleByLength(5);
    // The length of 4 is split into steps of 1, so the middle point lies at 2. By index it would
    // fall between 0.1 and 0.2.
    EXPECT_NEAR(uneven.points()[2].x(), 2.0f, 1e-5f);
    EXPECT_NEAR(uneven.points()[4].x(), 4.0f, 1e-5f);
}

TEST(LineStrip, SimplifyByMinimumDistance)
{
    Strip strip(Line({0, 0.6f, 1.2f, 1.8f}));
    strip.SimplifyByMinimumDistance(1.0f);
    // Distance is measured to the preceding original point, not to the last one kept: 1.2 is more
    // than 1 away from 0 but only 0.6 from its neighbour, so it goes. The end point has no special
    // protection.
    EXPECT_EQ(strip.points(), Line({0}));

    Strip mixed(Line({0, 2, 2.1f, 5, 5.5f, 9}));
    mixed.SimplifyByMinimumDistance(1.0f);
    EXPECT_EQ(mixed.points(), Line({0, 2, 5, 9}));

    CheckRecorder checks;
    Strip empty;
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared with the
    // recorded condition.
    try
    {
        empty.SimplifyByMinimumDistance(1.0f);
        FAIL() << "no exception";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "knotCount > 0");
    }
    EXPECT_EQ(checks.LastCondition(), "knotCount > 0");
}

TEST(LineStrip, SmoothRunningAverage)
{
    Strip strip({Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(2, 0, 0), Vector3(3, 2, 0)});
    Strip unchanged = strip;
    unchanged.SmoothRunningAverage(0.0f);
    EXPECT_EQ(unchanged.points(), strip.points());

    strip.SmoothRunningAverage(1.0f);
    // At full strength an inner point becomes the mean of its neighbours. The third gets y = (2 +
    // 2) / 2 = 2 from the original second point; using the already smoothed one would give 1. The
    // ends stay fixed.
    EXPECT_EQ(strip.points(), (Points{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 2, 0), Vector3(3, 2, 0)}));

    CheckRecorder checks;
    Strip one(Line({1}));
    EXPECT_THROW(one.SmoothRunningAverage(0.5f), std::logic_error);
    EXPECT_EQ(checks.LastCondition(), "knotCount > 1");
    EXPECT_EQ(one.points(), Line({1}));
}

TEST(LineStrip, SmoothWithNurbs)
{
    const Points wave = NoisyWave(30, 3);
    Strip strip(wave);
    strip.SmoothWithNurbs(0.6f);
    ASSERT_EQ(strip.points().size(), wave.size());
    EXPECT_TRUE(AllFinite(strip.points()));
    EXPECT_EQ(strip.points().front(), wave.front());
    EXPECT_EQ(strip.points().back(), wave.back());
    // The smoothed strip must lose more than half of the roughness, so returning the input
    // unchanged would fail here.
    EXPECT_LT(Roughness(strip.points()), 0.5f * Roughness(wave));

    // Ten points at amount 0.4 fit six control points.
    const Points ten = NoisyWave(10, 4);
    Strip smoothed(ten);
    smoothed.SmoothWithNurbs(0.4f);
    NurbsCurve<3, float> curve;
    ASSERT_TRUE(curve.leastSquares(ten, 3, 6));
    // The ends are left out because smoothing keeps the original end points, which the fitted
    // curve need not reproduce.
    for (std::size_t i = 1; i + 1 < ten.size(); ++i)
    {
        // Points are read at evenly spaced parameters, i / 9 for ten points. Exact equality holds
        // only while both sides compute the parameter and the fit in the same way.
        EXPECT_EQ(smoothed.points()[i], curve.pointAt(static_cast<float>(i) / 9.0f)) << i;
    }
}

TEST(LineStrip, SmoothWithNurbsLeavesWhatItCannotFit)
{
    CheckRecorder checks;
    // Three points: four control points would exceed them.
    const Points three = {Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(2, 0, 0)};
    Strip strip(three);
    strip.SmoothWithNurbs(0.4f);
    EXPECT_EQ(strip.points(), three);

    // Two consecutive coinciding points.
    Points repeated = NoisyWave(8, 5);
    // Makes neighbours 3 and 4 identical, giving a segment of zero length.
    repeated[4] = repeated[3];
    Strip withRepeat(repeated);
    withRepeat.SmoothWithNurbs(0.4f);
    EXPECT_EQ(withRepeat.points(), repeated);

    // Fewer than three points.
    Strip two(Line({0, 1}));
    two.SmoothWithNurbs(0.4f);
    EXPECT_EQ(two.points(), Line({0, 1}));

    // A strand lying at the origin in all but its ends: the fit fails and the strand stays.
    const Points flat = {Vector3(0, 0, 0), Vector3(1e-7f, 0, 0), Vector3(2e-7f, 0, 0), Vector3(3e-7f, 0, 0),
                         Vector3(4e-7f, 0, 0)};
    Strip tiny(flat);
    tiny.SmoothWithNurbs(0.2f);
    EXPECT_TRUE(AllFinite(tiny.points()));
    // Covers all four strips above: declining to smooth is an ordinary outcome and reports
    // nothing.
    EXPECT_EQ(checks.Count(), 0u);
}

TEST(LineStrip, StaticFormsWorkOnVectors)
{
    Points points = Line({0, 1, 2, 3});
    // Changes the vector itself; on a straight line the added points leave the length at 3.
    Strip::ResampleByIndex(points, 7);
    EXPECT_EQ(points.size(), 7u);
    EXPECT_FLOAT_EQ(Strip::GetLength(points), 3.0f);
}

} // namespace LineStripTests
