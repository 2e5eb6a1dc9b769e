/*
 * Checks profile curves given as keys with a position, a value and an interpolation type, along
 * two paths: evaluating the curve at one position, and sampling it into lists of x and y. The
 * clamped cubic that takes four neighbouring points is tested by itself. The last test joins both
 * paths by comparing sampled spline points with direct evaluation. Out-of-range and degenerate
 * input is part of the contract, and some of it is expected to leave a recorded condition.
 */
#include "Geometry/Native/Interpolation.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace InterpolationTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;

namespace
{

// Gives all keys the same interpolation and numbers them 0, 1, 2 and so on in list order.
std::vector<ProfileCurveKey> Keys(std::initializer_list<std::pair<float, float>> points, int interpolation)
{
    std::vector<ProfileCurveKey> keys;
    int entry = 0;
    for (const auto& point : points)
    {
        keys.push_back({point.first, point.second, entry++, interpolation});
    }
    return keys;
}

} // namespace

TEST(Interpolation, EvaluateTable)
{
    CheckRecorder checks;
    const auto linear = Keys({{0, 0}, {1, 1}}, ProfileCurveInterpolation_Linear);
    const auto smooth = Keys({{0, 0}, {1, 1}}, ProfileCurveInterpolation_Smooth);
    const auto step = Keys({{0, 0}, {1, 1}}, ProfileCurveInterpolation_Step);
    const auto spline = Keys({{0, 0}, {0.5f, 1}, {1, 0}}, ProfileCurveInterpolation_Spline);
    const auto single = Keys({{0.3f, 0.7f}}, ProfileCurveInterpolation_Linear);
    // The middle keys are a millionth apart. A position between them takes the left value 0.4, not
    // the 0.65 that linear interpolation would give.
    const auto coincident =
        Keys({{0, 0.2f}, {0.5f, 0.4f}, {0.500001f, 0.9f}, {1, 1}}, ProfileCurveInterpolation_Linear);
    // Both keys have the value 1, so the expected 0 can come only from the unknown type and not
    // from a key.
    const auto unknown = Keys({{0, 1}, {1, 1}}, 7);
    struct Case
    {
        const char* name;
        const std::vector<ProfileCurveKey>* keys;
        float x;
        float expected;
    };
    const std::vector<ProfileCurveKey> none;
    // Smooth at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. The spline's 0.5625 equals a cubic
    // Hermite midpoint, (0 + 1) / 2 + 0.5 / 8, with tangent 0.5 at the outer key and 0 at the
    // peak; the right half mirrors it. A step curve still gives the previous key's value at the
    // last key's own position.
    const Case cases[] = {
        {"linear inside", &linear, 0.25f, 0.25f},
        {"linear below", &linear, -1, 0},
        {"linear above", &linear, 2, 1},
        {"smooth", &smooth, 0.25f, 0.15625f},
        {"step inside", &step, 0.6f, 0},
        {"step at the last key", &step, 1, 0},
        {"spline at a key", &spline, 0.5f, 1},
        {"spline left", &spline, 0.25f, 0.5625f},
        {"spline right", &spline, 0.75f, 0.5625f},
        {"single key", &single, 0.9f, 0.7f},
        {"no keys", &none, 0.5f, 0},
        {"keys at one position", &coincident, 0.5000005f, 0.4f},
        {"unknown interpolation", &unknown, 0.5f, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(EvaluateAsProfileCurve(*c.keys, c.x), c.expected, 1e-6f) << c.name;
    }
    EXPECT_EQ(checks.Count(), 0u);

    // A coordinate that is not a number lies in no segment: reported, and the curve gives 0.
    EXPECT_EQ(EvaluateAsProfileCurve(linear, std::nanf("")), 0.0f);
    EXPECT_EQ(checks.Count(), 1u);
    EXPECT_EQ(checks.LastCondition(), "index < points.size()");
}

TEST(Interpolation, ClampedCubicTangents)
{
    CheckRecorder checks;
    // Neighbours at the segment's own distance: Catmull-Rom, not clamped.
    const Vector2 mid = ClampedCubic(Vector2(-1, 0), Vector2(0, 0), Vector2(1, 1), Vector2(2, 1), 0.5f);
    EXPECT_NEAR(mid.x(), 0.5f, 1e-6f);
    EXPECT_NEAR(mid.y(), 0.5f, 1e-6f);
    // A far neighbour gives a wide tangent, clamped to the segment's width, so x stays monotone.
    const Vector2 clamped = ClampedCubic(Vector2(-10, 0), Vector2(0, 0), Vector2(1, 1), Vector2(2, 1), 0.1f);
    EXPECT_GT(clamped.x(), 0.0f);
    EXPECT_LT(clamped.x(), 1.0f);
    EXPECT_EQ(checks.Count(), 0u);

    // p0 level with p2: the first tangent has no horizontal extent and becomes zero.
    const Vector2 flat = ClampedCubic(Vector2(1, 5), Vector2(0, 0), Vector2(1, 1), Vector2(2, 1), 0.5f);
    EXPECT_EQ(checks.Count(), 1u);
    EXPECT_EQ(checks.LastCondition(), "!Zantiv::NearEqual( pt1.x(), 0.0f )");
    // At 0.5 the end points contribute 0.5, the zeroed first tangent nothing and the second
    // tangent -0.125, giving 0.375.
    EXPECT_NEAR(flat.x(), 0.5f * 1.0f + 0.125f * 0.0f - 0.125f * 1.0f, 1e-6f);
}

TEST(Interpolation, SampleProfileCurve)
{
    std::vector<float> xs = {42};
    std::vector<float> ys = {42};
    SampleProfileCurve({}, {}, {}, xs, ys);
    // Without keys the output vectors are left alone; the 42 would show a clear or a write.
    EXPECT_EQ(xs, std::vector<float>{42});

    SampleProfileCurve({0.4f}, {0.7f}, {1}, xs, ys);
    // A single key becomes a flat line over 0 to 1, whatever its own position.
    EXPECT_EQ(xs, (std::vector<float>{0, 1}));
    EXPECT_EQ(ys, (std::vector<float>{0.7f, 0.7f}));

    SampleProfileCurve({0, 0.5f, 1}, {0, 1, 0}, {1, 1, 1}, xs, ys);
    // Each linear segment writes both its ends, so the shared key at 0.5 appears twice.
    EXPECT_EQ(xs, (std::vector<float>{0, 0.5f, 0.5f, 1}));
    EXPECT_EQ(ys, (std::vector<float>{0, 1, 1, 0}));

    SampleProfileCurve({0, 1}, {0, 1}, {0, 0}, xs, ys);
    // A step holds the left value up to the next key and then jumps there, which takes two points
    // at x = 1.
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 1}));
    EXPECT_EQ(ys, (std::vector<float>{0, 0, 1}));

    SampleProfileCurve({0, 1}, {0, 1}, {3, 3}, xs, ys);
    ASSERT_EQ(xs.size(), 21u);
    EXPECT_FLOAT_EQ(xs.back(), 1.0f);
    EXPECT_FLOAT_EQ(ys.back(), 1.0f);

    SampleProfileCurve({0, 1}, {0, 1}, {2, 2}, xs, ys);
    ASSERT_EQ(ys.size(), 21u);
    // 21 samples make 20 intervals, so index 5 lies at 5 / 20 = 0.25.
    EXPECT_FLOAT_EQ(ys[5], InterpolateSmooth(0, 1, 0.25f));

    // A segment of zero width adds nothing; an unknown interpolation adds nothing.
    SampleProfileCurve({0, 0, 1}, {0, 1, 1}, {1, 9, 1}, xs, ys);
    EXPECT_TRUE(xs.empty());

    // One type for three keys: the second segment has no entry to read, which must throw.
    EXPECT_THROW(SampleProfileCurve({0, 0.5f, 1}, {0, 1, 0}, {1}, xs, ys), std::out_of_range);
}

TEST(Interpolation, SampledSplineFollowsTheEvaluation)
{
    const auto keys = Keys({{0, 0.2f}, {0.3f, 0.9f}, {0.7f, 0.1f}, {1, 0.5f}}, ProfileCurveInterpolation_Spline);
    std::vector<float> positions, values;
    std::vector<int> interpolations;
    for (const ProfileCurveKey& key : keys)
    {
        positions.push_back(key.position);
        values.push_back(key.value);
        interpolations.push_back(key.interpolation);
    }
    std::vector<float> xs, ys;
    SampleProfileCurve(positions, values, interpolations, xs, ys);
    // Three segments of 21 samples each.
    ASSERT_EQ(xs.size(), 63u);
    // Interior samples of the middle segment lie on the evaluated curve to the accuracy of the x parameterisation.
    for (std::size_t k = 22; k < 41; ++k)
    {
        EXPECT_NEAR(ys[k], EvaluateAsProfileCurve(keys, xs[k]), 0.05f) << k;
    }
}

} // namespace InterpolationTests
