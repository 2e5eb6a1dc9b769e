/*
 * Checks the geometric steps behind hair editing: even resampling, restoring segment lengths,
 * relaxing, moving weighted points, and keeping the total length. The functions change the
 * caller's points in place, usually against a reference strand that supplies the wanted lengths.
 * Point 0 is the root, and weights are given for the points after it, so a strand of three points
 * takes two weights. Straight strands with whole-number lengths are used where possible, so
 * results can be checked by hand.
 */
#include "HairTestSupport.h"
#include "Private/CurveManipulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace CurveManipulatorTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using Zantiv::MakeSpan;
using Zantiv::Span;

// Sum of the segment lengths along the strand; fewer than two points give 0.
float Length(const std::vector<Vector3>& points)
{
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        length += (points[i] - points[i - 1]).length();
    }
    return length;
}

// Used where points coincide: normalizing a segment of length zero would divide by zero and spread
// NaN or infinity through the strand.
bool AllFinite(const std::vector<Vector3>& points)
{
    for (const Vector3& p : points)
    {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(CurveManipulator, ResampleSpreadsPointsEvenly)
{
    std::vector<Vector3> points{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, 0, 0)};
    // The strand is 3 long with two segments, so the inner point moves from 1 to 1.5. The end
    // points stay where they are.
    ResampleStrandPoints(points);
    ExpectNear(points[1], Vector3(1.5f, 0, 0));
    ExpectNear(points[2], Vector3(3, 0, 0));

    std::vector<Vector3> two{Vector3(0, 0, 0), Vector3(1, 2, 0)};
    ResampleStrandPoints(two);
    ExpectNear(two[1], Vector3(1, 2, 0));

    std::vector<Vector3> bent{Vector3(0, 0, 0), Vector3(0.5f, 0, 0), Vector3(2, 0, 0), Vector3(2, 1, 0)};
    // Distances are measured along the bend: 0.5 + 1.5 + 1 = 3, or 1 per segment. The second inner
    // point therefore lands exactly on the corner at (2, 0, 0).
    ResampleStrandPoints(bent);
    ExpectNear(bent[1], Vector3(1, 0, 0));
    ExpectNear(bent[2], Vector3(2, 0, 0));
    ExpectNear(bent[3], Vector3(2, 1, 0));

    std::vector<Vector3> coincident(4, Vector3(1, 1, 1));
    // A total length of zero leaves no spacing to work out, yet the points must stay finite.
    ResampleStrandPoints(coincident);
    EXPECT_TRUE(AllFinite(coincident));
}

TEST(CurveManipulator, RestoreLengthsKeepsDirections)
{
    const std::vector<Vector3> reference{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)};
    std::vector<Vector3> curve{Vector3(0, 0, 0), Vector3(0, 2, 0), Vector3(0, 4, 0)};
    // The manipulator gets a raw pointer and a count and writes straight into the vector, which
    // must neither be resized nor destroyed while it is in use.
    CurveManipulator manipulator(curve.data(), 3);
    // Works outward from the root: both segments shrink from 2 to the reference length 1 while
    // their direction along y is kept.
    manipulator.RestoreLengthsFromRoot(MakeSpan(reference));
    ExpectNear(curve[1], Vector3(0, 1, 0));
    ExpectNear(curve[2], Vector3(0, 2, 0));

    // From a pivot: the segments before it are restored towards the root first.
    std::vector<Vector3> bent{Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(3, 3, 0)};
    CurveManipulator pivoted(bent.data(), 3);
    pivoted.RestoreLengthsFromPivot(MakeSpan(reference), 2);
    // Point 1 is first pulled to 1 from the pivot point (3, 3, 0), to (3, 2, 0); then from the root on.
    ExpectNear(bent[1], Vector3(3, 2, 0) / std::sqrt(13.0f));
    // The second pass also moves the pivot itself: it ends one unit from the new point 1, in the
    // direction of its former place (3, 3, 0).
    EXPECT_NEAR((bent[2] - bent[1]).length(), 1.0f, 1e-6f);
    ExpectNear((bent[2] - bent[1]), (Vector3(3, 3, 0) - bent[1]).Normalized());

    HairTestSupport::ReportCapture capture;
    std::vector<Vector3> longer(4, Vector3(0, 0, 0));
    CurveManipulator tooLong(longer.data(), 4);
    // Four points need three segment lengths and the reference has two, so the checked access
    // throws.
    EXPECT_THROW(tooLong.RestoreLengthsFromRoot(MakeSpan(reference)), std::out_of_range);
}

// The middle point starts 1 above the chord between its neighbours. Distance 2 brings it all the
// way down, distance 1 half of the way, and weight 0 holds it in place. The first weight belongs
// to point 1, not to the root.
TEST(CurveManipulator, RelaxMovesInnerPointsTowardsTheChord)
{
    const struct
    {
        float distance;
        float weight;
        Vector3 expected;
    } cases[] = {{2.0f, 1.0f, Vector3(1, 0, 0)}, {1.0f, 1.0f, Vector3(1, 0.5f, 0)}, {2.0f, 0.0f, Vector3(1, 1, 0)}};
    for (const auto& c : cases)
    {
        std::vector<Vector3> points{Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(2, 0, 0)};
        const std::vector<float> weights{c.weight, 1.0f};
        CurveManipulator manipulator(points.data(), 3);
        manipulator.Relax(1.0f, c.distance, MakeSpan(weights), 2);
        ExpectNear(points[1], c.expected);
    }
    HairTestSupport::ReportCapture capture;
    std::vector<Vector3> points{Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(2, 0, 0)};
    CurveManipulator manipulator(points.data(), 3);
    // Missing weights must throw instead of being read past the end of the span.
    EXPECT_THROW(manipulator.Relax(1.0f, 1.0f, Span<const float>(), 2), std::out_of_range);
}

TEST(CurveManipulator, MoveStrandPoints)
{
    const std::vector<float> weights{1.0f, 1.0f};
    std::vector<Vector3> points{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)};
    // Without length keeping, one half step of the displacement is applied: (2, 0, 0) moves both
    // points by 1 in x, and the root stays.
    MoveStrandPoints(points, MakeSpan(weights), Vector3(2, 0, 0), false, false, 2, 1.0f, false);
    ExpectNear(points[1], Vector3(1, 1, 0)); // half the displacement without keeping lengths
    ExpectNear(points[2], Vector3(1, 2, 0));

    // Keeping lengths: both half steps are applied, each followed by the restoration.
    std::vector<Vector3> kept{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)};
    MoveStrandPoints(kept, MakeSpan(weights), Vector3(2, 0, 0), false, true, 2, 1.0f, false);
    EXPECT_NEAR((kept[1] - kept[0]).length(), 1.0f, 1e-5f);
    EXPECT_NEAR((kept[2] - kept[1]).length(), 1.0f, 1e-5f);
    // Guards against a result that keeps the lengths simply by not moving the strand.
    EXPECT_GT(kept[2][0], 0.5f);

    // Total length only.
    std::vector<Vector3> total{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)};
    // The displacement pulls along the strand and would stretch it. The total must return to 2,
    // while single segments are not checked because this mode need not keep them.
    MoveStrandPoints(total, MakeSpan(weights), Vector3(0, 3, 0), false, true, 1, 1.0f, true);
    EXPECT_NEAR(Length(total), 2.0f, 1e-4f);

    // The pivot is the point after the largest weight: points past it keep their offsets from it.
    const std::vector<float> peaked{0.2f, 0.9f, 0.9f, 0.1f};
    std::vector<Vector3> five{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0), Vector3(0, 3, 0), Vector3(0, 4, 0)};
    MoveStrandPoints(five, MakeSpan(peaked), Vector3(1, 0, 0), true, true, 1, 1.0f, false);
    for (int i = 1; i < 5; ++i)
    {
        // The strand starts with unit segments, so the same length is expected before and after
        // the pivot.
        EXPECT_NEAR((five[std::size_t(i)] - five[std::size_t(i - 1)]).length(), 1.0f, 1e-5f) << i;
    }
}

// The edited strand is 2 + 1 + 3 = 6 long against a reference of 3. The total is checked just for
// the stretch mode, while the root and the first point must agree in both modes.
TEST(CurveManipulator, PreserveTotalLength)
{
    const std::vector<Vector3> reference{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0), Vector3(0, 3, 0)};
    for (bool stretch : {false, true})
    {
        std::vector<Vector3> curve{Vector3(0, 0, 0), Vector3(0, 2, 0), Vector3(1, 2, 0), Vector3(1, 5, 0)};
        PreserveStrandLength(MakeSpan(reference), curve, stretch);
        EXPECT_TRUE(AllFinite(curve));
        ExpectNear(curve[0], Vector3(0, 0, 0));
        if (stretch)
        {
            EXPECT_NEAR(Length(curve), 3.0f, 1e-4f);
        }
        // The points walk the old path: the first lands one unit along it.
        ExpectNear(curve[1], Vector3(0, 1, 0));
    }

    // A shrunk curve is extended along its last segment.
    std::vector<Vector3> shrunk{Vector3(0, 0, 0), Vector3(0, 0.5f, 0), Vector3(0, 1, 0), Vector3(0, 1.5f, 0)};
    // The strand is 1.5 long and has to reach 3, so there is no old path left for the last point
    // to walk on; it continues straight along y.
    PreserveStrandLength(MakeSpan(reference), shrunk, true);
    ExpectNear(shrunk[3], Vector3(0, 3, 0), 1e-4f);

    // Coincident points never give non-finite points.
    std::vector<Vector3> collapsed(4, Vector3(2, 2, 2));
    // Coincident points have no last direction to extend along, so the result is checked for
    // finite values and not for length.
    PreserveStrandLength(MakeSpan(reference), collapsed, true);
    EXPECT_TRUE(AllFinite(collapsed));

    HairTestSupport::ReportCapture capture;
    std::vector<Vector3> other{Vector3(0, 0, 0), Vector3(0, 9, 0)};
    const std::vector<Vector3> before = other;
    try
    {
        PreserveStrandLength(MakeSpan(reference), other, true);
        ADD_FAILURE() << "point counts differ";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "originalPoints.size() == curvePoints_.size()");
    }
    // The size check comes before any point is written, so a refused strand keeps its shape.
    EXPECT_EQ(other[1][1], before[1][1]);
    EXPECT_EQ(capture.LastCondition(), "originalPoints.size() == curvePoints_.size()");
}

// FindPointAtDistance is checked first, on its own, because following a path depends on finding
// the point at a given distance. In the first case the direction is +x, so two units on from (3,
// 0, 0) is (5, 0, 0).
TEST(CurveManipulator, FollowPathRestoresSegmentLengthsAlongTheNewPath)
{
    ExpectNear(FindPointAtDistance(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, 0, 0), 2.0f, false),
               Vector3(5, 0, 0));
    // Two equal points define no direction, and the result is that same point.
    ExpectNear(FindPointAtDistance(Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(3, 0, 0), 2.0f, false),
               Vector3(0, 0, 0));
    // The forward intersection of the circle around the centre with the line.
    ExpectNear(FindPointAtDistance(Vector3(0, 1, 0), Vector3(4, 1, 0), Vector3(0, 0, 0), std::sqrt(2.0f), true),
               Vector3(1, 1, 0));

    const std::vector<Vector3> reference{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0)};
    std::vector<Vector3> stretched{Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(4, 0, 0)};
    // The new path gives the direction and the reference the spacing: points 2 apart on x move to
    // 1 and 2.
    CurveManipulator::ApplyToCurve(MakeSpan(reference), stretched, false);
    ExpectNear(stretched[1], Vector3(1, 0, 0));
    ExpectNear(stretched[2], Vector3(2, 0, 0));

    // A shorter reference stops early.
    std::vector<Vector3> curve{Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(6, 0, 0)};
    const std::vector<Vector3> shortReference{Vector3(0, 0, 0), Vector3(1, 0, 0)};
    // Two reference points give one length, so point 1 is placed and point 2 keeps its old
    // position at x = 6.
    CurveManipulator::ApplyToCurve(MakeSpan(shortReference), curve, false);
    ExpectNear(curve[1], Vector3(1, 0, 0));
    ExpectNear(curve[2], Vector3(6, 0, 0));

    std::vector<Vector3> smoothed{Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(2, 0, 0), Vector3(3, 1, 0)};
    const std::vector<float> weights{1.0f, 1.0f, 1.0f};
    const std::vector<Vector3> before = smoothed;
    // Smoothing alone would shorten the zigzag. Each segment is compared with its own length from
    // the copy taken before, so lengths must be restored one by one and not just in total.
    OptimizeStrandShape(smoothed, MakeSpan(weights), 1.0f, true, 5.0f);
    for (std::size_t i = 1; i < smoothed.size(); ++i)
    {
        EXPECT_NEAR((smoothed[i] - smoothed[i - 1]).length(), (before[i] - before[i - 1]).length(), 1e-4f);
    }
}

} // namespace CurveManipulatorTests
