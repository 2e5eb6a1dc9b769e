/*
 * Exercises a curve built from sorted knots: evaluation, editing, saving, and notification of a
 * listener. The knot list starts and ends with an end knot at -0.5 and 1.5 that copies its
 * interior neighbour, so interior indices begin at 1 and the curve is flat outside [0, 1]. Editing
 * calls work on the knot chosen by SelectOrAddKnot, so a selection has to come before a move, a
 * deletion or an interpolation change. Most tests start from the default curve, whose interior
 * knots are (0, 1), (0.6, 0.4) and (1, 0).
 */
#include "HairTestSupport.h"
#include "Private/CurveDiagramData.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace CurveDiagramDataTests
{

namespace
{

using Zantiv::Hirsuvel::CurveDiagramData;
using Zantiv::Hirsuvel::ICurveDiagramListener;
using Knot = CurveDiagramData::Knot;

// Includes the two end knots, so the expected lists in the tests run from -0.5 to 1.5.
std::vector<float> Positions(const CurveDiagramData& curve)
{
    std::vector<float> positions;
    for (const Knot& knot : curve.GetKnots())
    {
        positions.push_back(knot.position);
    }
    return positions;
}

// Counts notifications and, when asked, edits the curve from inside the notification.
class EditingListener final : public ICurveDiagramListener
{
public:
    // The curve calls this during an edit that asks for notification. The move made here passes
    // false for its flags and sends no notification of its own, so the listener does not call
    // itself without end.
    void OnCurveDiagramChanged(CurveDiagramData& curve) override
    {
        ++calls;
        if (editInside)
        {
            // An editing operation takes the curve's lock: this only works when the listener is called after the
            // lock is released.
            selectedSeen = curve.MoveSelectedKnot(0.65f, 0.5f, false, false, false);
        }
    }
    int calls = 0;
    bool editInside = false;
    // Starts at a value that is neither an index nor the -1 of a missing selection, so a move that
    // was not made cannot pass for one.
    int selectedSeen = -2;
};

} // namespace

// Samples lie on the knots, on the end knots and beyond them. For example, -0.7 gives the first
// value 1 and 1.7 the last value 0.
TEST(CurveDiagramData, DefaultCurvePassesThroughItsKnotsAndIsFlatBeyondThem)
{
    const CurveDiagramData curve;
    ASSERT_EQ(curve.GetKnots().size(), 5u);
    EXPECT_TRUE(curve.IsCacheValid());
    EXPECT_EQ(curve.GetSelectedKnot(), -1);
    const struct
    {
        float x;
        float expected;
    } cases[] = {{0.0f, 1.0f}, {0.6f, 0.4f}, {1.0f, 0.0f}, {-0.7f, 1.0f}, {-0.5f, 1.0f}, {1.7f, 0.0f}, {1.5f, 0.0f}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(curve.Evaluate(c.x), c.expected, 1e-6f) << "x = " << c.x;
    }
    // Between knots the smooth cubic stays within the knots' values.
    for (float x = 0.0f; x <= 1.0f; x += 0.05f)
    {
        // The tolerance allows for rounding; a real overshoot of the cubic between two knots would
        // still fail.
        EXPECT_LE(curve.Evaluate(x), 1.0f + 1e-6f);
        EXPECT_GE(curve.Evaluate(x), -1e-6f);
    }

    CurveDiagramData ascending;
    // The ascending curve rises from 0 to 1 but meets the default one at 0.6, where both give 0.4,
    // so the values at 0 and 1 are what tell them apart.
    ascending.SetDefaultKnots(true);
    EXPECT_NEAR(ascending.Evaluate(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(ascending.Evaluate(0.6f), 0.4f, 1e-6f);
    EXPECT_NEAR(ascending.Evaluate(1.0f), 1.0f, 1e-6f);
}

TEST(CurveDiagramData, ConstantAndInterpolationCodes)
{
    CurveDiagramData curve;
    curve.SetConstant(0.3f);
    // Covers points outside the knots, on them and between them, since each takes a different way
    // through the evaluation.
    for (float x : {-3.0f, 0.0f, 0.25f, 0.6f, 0.99f, 1.0f, 7.0f})
    {
        EXPECT_NEAR(curve.Evaluate(x), 0.3f, 1e-6f) << x;
    }

    // Codes 0 to 2 on the span [0.2, 0.8] from 0 to 1.
    const struct
    {
        int interpolation;
        // The fraction is (0.35 - 0.2) / 0.6 = 0.25. Code 0 holds the left value 0, code 1 is
        // linear and gives 0.25, and code 2 is the smooth step 3t² - 2t³ = 0.1875 - 0.03125 =
        // 0.15625.
        float expected; // at 0.35, a quarter of the span
    } cases[] = {{0, 0.0f}, {1, 0.25f}, {2, 0.15625f}};
    for (const auto& c : cases)
    {
        const std::vector<Knot> knots{{-0.5f, 0.0f, 0, c.interpolation},
                                      {0.2f, 0.0f, 1, c.interpolation},
                                      {0.8f, 1.0f, 2, c.interpolation},
                                      {1.5f, 1.0f, 3, c.interpolation}};
        // With false, setting the knots leaves the cache invalid. UpdateKnotPositions has to run
        // before the curve is evaluated.
        curve.SetKnots(knots, false);
        EXPECT_FALSE(curve.IsCacheValid());
        curve.UpdateKnotPositions();
        EXPECT_TRUE(curve.IsCacheValid());
        // The value cache holds one value per knot, end knots included, in knot order.
        EXPECT_EQ(curve.GetValueCache(), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
        EXPECT_NEAR(curve.Evaluate(0.35f), c.expected, 1e-6f) << c.interpolation;
    }
}

TEST(CurveDiagramData, FloatArrayRoundTrip)
{
    CurveDiagramData curve;
    std::vector<float> saved;
    curve.Save(saved);
    // Interior knots alone are saved, as position and value pairs: three knots make six floats.
    // Load rebuilds the end knots.
    EXPECT_EQ(saved, (std::vector<float>{0.0f, 1.0f, 0.6f, 0.4f, 1.0f, 0.0f}));

    CurveDiagramData loaded;
    // Starts the target off with other values, so that the comparison below cannot succeed merely
    // because both curves began with the default knots.
    loaded.SetConstant(0.7f);
    loaded.Load(saved.data(), int(saved.size()));
    const std::vector<Knot>& a = curve.GetKnots();
    const std::vector<Knot>& b = loaded.GetKnots();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].value, b[i].value);
        EXPECT_EQ(a[i].id, b[i].id);
        EXPECT_EQ(a[i].interpolation, b[i].interpolation);
    }

    // Two interior knots: end knots at -0.5 and 1.5 repeat their neighbours; a count of 0 changes nothing.
    const float two[] = {0.25f, 0.5f, 0.75f, 0.125f, 99.0f};
    // The count is in floats, not in knots. Five floats make two pairs, and the odd 99 at the end
    // is ignored.
    loaded.Load(two, 5);
    EXPECT_EQ(Positions(loaded), (std::vector<float>{-0.5f, 0.25f, 0.75f, 1.5f}));
    EXPECT_EQ(loaded.GetValueCache(), (std::vector<float>{0.5f, 0.5f, 0.125f, 0.125f}));
    loaded.Load(two, 0);
    EXPECT_EQ(Positions(loaded), (std::vector<float>{-0.5f, 0.25f, 0.75f, 1.5f}));
}

TEST(CurveDiagramData, SelectOrAddPicksNearKnotsAndAddsElsewhere)
{
    CurveDiagramData curve;
    // 0.62 lies within the default pick tolerance of the knot at 0.6, so that knot is selected
    // although adding is allowed. Its index is 2 because the end knot and the knot at 0 come
    // before it.
    EXPECT_EQ(curve.SelectOrAddKnot(0.62f, 0.5f, true, false, false, false), 2);
    EXPECT_EQ(curve.GetKnots().size(), 5u);
    EXPECT_EQ(curve.GetKnots()[2].value, 0.4f); // selecting does not change the knot

    // No knot is near 0.3, so a new one goes in between 0 and 0.6. It takes index 2 and moves the
    // later knots up by one.
    EXPECT_EQ(curve.SelectOrAddKnot(0.3f, 0.8f, true, false, false, false), 2);
    EXPECT_EQ(Positions(curve), (std::vector<float>{-0.5f, 0.0f, 0.3f, 0.6f, 1.0f, 1.5f}));
    EXPECT_NEAR(curve.Evaluate(0.3f), 0.8f, 1e-6f);

    // Positions are clamped to [0, 1]; end knots are never selected.
    EXPECT_EQ(curve.SelectOrAddKnot(-0.2f, 0.0f, true, false, false, false), 1);
    EXPECT_EQ(curve.SelectOrAddKnot(1.4f, 0.0f, false, false, false, false), 4);
    // Away from the knots and with adding switched off, the result is -1 and the knot count stays
    // the same.
    EXPECT_EQ(curve.SelectOrAddKnot(0.45f, 0.0f, false, false, false, false), -1);
    EXPECT_EQ(curve.GetKnots().size(), 6u);

    // Negative values: clamped to 0 or mirrored.
    curve.SelectOrAddKnot(0.8f, -0.25f, true, true, false, false);
    EXPECT_EQ(curve.GetKnots()[size_t(curve.GetSelectedKnot())].value, 0.0f);
    // With no tolerance a click at 0.85 cannot pick up the knot just added at 0.8, so a new knot
    // receives the value.
    curve.SetPickTolerance(0.0f);
    // Both the clamping and the mirroring flag are set here, and mirroring wins: -0.25 becomes
    // 0.25 rather than 0.
    curve.SelectOrAddKnot(0.85f, -0.25f, true, true, false, true);
    EXPECT_EQ(curve.GetKnots()[size_t(curve.GetSelectedKnot())].value, 0.25f);
}

// With a tolerance of zero even an exact hit on a position adds a knot, so three calls at 0.3 take
// the curve from 5 knots to 8. Equal positions must stay in order of addition, or the selected
// index would point at the wrong knot.
TEST(CurveDiagramData, KnotsAtOnePositionKeepTheirOrderOfAddition)
{
    CurveDiagramData curve;
    curve.SetPickTolerance(0.0f);
    curve.SelectOrAddKnot(0.3f, 0.1f, true, false, false, false);
    curve.SelectOrAddKnot(0.3f, 0.9f, true, false, false, false);
    curve.SelectOrAddKnot(0.3f, 0.5f, true, false, false, false);
    ASSERT_EQ(curve.GetKnots().size(), 8u);
    EXPECT_EQ(curve.GetKnots()[2].value, 0.1f);
    EXPECT_EQ(curve.GetKnots()[3].value, 0.9f);
    EXPECT_EQ(curve.GetKnots()[4].value, 0.5f);
    EXPECT_EQ(curve.GetSelectedKnot(), 4);
}

TEST(CurveDiagramData, MovingTheOuterKnotsCarriesTheEndKnots)
{
    CurveDiagramData curve;
    curve.SelectOrAddKnot(0.0f, 0.0f, false, false, false, false);
    // Index 1 is the first interior knot. Its new value is copied to the front end knot, which
    // keeps the curve level to its left.
    EXPECT_EQ(curve.MoveSelectedKnot(0.1f, 0.7f, false, false, false), 1);
    EXPECT_EQ(curve.GetKnots().front().value, 0.7f);
    EXPECT_NEAR(curve.Evaluate(-1.0f), 0.7f, 1e-6f);

    curve.SelectOrAddKnot(1.0f, 0.0f, false, false, false, false);
    EXPECT_EQ(curve.MoveSelectedKnot(0.9f, 0.2f, false, false, false), 3);
    EXPECT_EQ(curve.GetKnots().back().value, 0.2f);

    // Moving past a neighbour re-sorts and follows the knot.
    curve.SelectOrAddKnot(0.6f, 0.0f, false, false, false, false);
    // The knot leaves index 2, passes the one at 0.1 and lands at index 1. Now the first interior
    // knot, it hands its value 0.3 to the front end knot.
    EXPECT_EQ(curve.MoveSelectedKnot(0.05f, 0.3f, false, false, false), 1);
    EXPECT_EQ(Positions(curve), (std::vector<float>{-0.5f, 0.05f, 0.1f, 0.9f, 1.5f}));
    EXPECT_EQ(curve.GetKnots().front().value, 0.3f);

    // The interpolation code is carried to the neighbouring end knot in the same way as the value.
    curve.SetSelectedKnotInterpolation(1, false);
    EXPECT_EQ(curve.GetKnots()[1].interpolation, 1);
    EXPECT_EQ(curve.GetKnots()[0].interpolation, 1);
}

TEST(CurveDiagramData, DeletingTheSelectedKnotClearsTheSelection)
{
    CurveDiagramData curve;
    curve.SelectOrAddKnot(1.0f, 0.0f, false, false, false, false);
    ASSERT_EQ(curve.GetSelectedKnot(), 3);
    // Removing index 3 shifts the end knot at 1.5 into that place. An index left at 3 would
    // therefore select the end knot, so the selection is reset to -1.
    curve.DeleteSelectedKnot(false);
    EXPECT_EQ(Positions(curve), (std::vector<float>{-0.5f, 0.0f, 0.6f, 1.5f}));
    EXPECT_EQ(curve.GetSelectedKnot(), -1);
    // Nothing is selected, so the end knot that took the deleted knot's index cannot be moved.
    EXPECT_EQ(curve.MoveSelectedKnot(0.5f, 0.5f, false, false, false), -1);
    EXPECT_EQ(Positions(curve), (std::vector<float>{-0.5f, 0.0f, 0.6f, 1.5f}));
    // Without a selection, deleting and changing the interpolation both do nothing: four knots
    // remain, and the code stays at the default 3.
    curve.DeleteSelectedKnot(false);
    EXPECT_EQ(curve.GetKnots().size(), 4u);
    curve.SetSelectedKnotInterpolation(0, false);
    EXPECT_EQ(curve.GetKnots()[1].interpolation, 3);
}

// Notification is asked for per call through a flag. The counter is checked after each step, so a
// missing or doubled call shows at the step that caused it.
TEST(CurveDiagramData, ListenerIsToldAfterTheLockIsReleased)
{
    CurveDiagramData curve;
    EditingListener listener;
    curve.SetListener(&listener);
    EXPECT_EQ(curve.GetListener(), &listener);

    curve.SelectOrAddKnot(0.6f, 0.4f, false, false, false, false);
    EXPECT_EQ(listener.calls, 0);
    curve.SelectOrAddKnot(0.6f, 0.4f, false, false, true, false); // told even when nothing changed
    EXPECT_EQ(listener.calls, 1);

    listener.editInside = true;
    // The listener moves the selected knot from 0.6 to 0.65 during this call. The counter rises by
    // one, not two, since the inner move does not notify.
    curve.SelectOrAddKnot(0.6f, 0.4f, false, false, true, false);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(listener.selectedSeen, 2);
    EXPECT_EQ(curve.GetKnots()[2].position, 0.65f);
    // The selection is already cleared when the listener runs, so its move returns -1.
    curve.DeleteSelectedKnot(true);
    EXPECT_EQ(listener.calls, 3);
    EXPECT_EQ(listener.selectedSeen, -1); // the listener's own move found no selection

    listener.editInside = false;
    std::vector<float> saved;
    curve.Save(saved);
    // Load tells the listener without being asked by a flag.
    curve.Load(saved.data(), int(saved.size()));
    EXPECT_EQ(listener.calls, 4);
    // With true, SetKnots notifies and also leaves the cache valid, so no separate
    // UpdateKnotPositions is needed.
    curve.SetKnots(curve.GetKnots(), true);
    EXPECT_EQ(listener.calls, 5);
    EXPECT_TRUE(curve.IsCacheValid());
}

TEST(CurveDiagramData, StoreAndRestore)
{
    CurveDiagramData curve;
    curve.RestoreKnots(); // nothing stored: unchanged
    EXPECT_EQ(curve.GetKnots().size(), 5u);
    curve.StoreKnots();
    curve.SelectOrAddKnot(0.3f, 0.2f, true, false, false, false);
    EXPECT_EQ(curve.GetKnots().size(), 6u);
    // Brings back the five stored knots and drops the selection, since the index of the added knot
    // need not fit the restored list.
    curve.RestoreKnots();
    EXPECT_EQ(Positions(curve), (std::vector<float>{-0.5f, 0.0f, 0.6f, 1.0f, 1.5f}));
    EXPECT_EQ(curve.GetSelectedKnot(), -1);

    const CurveDiagramData copy(curve);
    EXPECT_EQ(Positions(copy), Positions(curve));
    EXPECT_EQ(copy.Evaluate(0.3f), curve.Evaluate(0.3f));
}

// The curve runs through the inner values 1, 5 and 2 as the parameter goes from 0 to 1. The outer
// values 0 and 3 serve as neighbours that shape the slopes. Parameters below 0 are clamped.
TEST(CurveDiagramData, SplinePoint)
{
    const float values[] = {0.0f, 1.0f, 5.0f, 2.0f, 3.0f};
    EXPECT_EQ(CurveDiagramData::GetSplinePoint(0.5f, values, 5), 5.0f);
    EXPECT_EQ(CurveDiagramData::GetSplinePoint(0.0f, values, 5), 1.0f);
    EXPECT_EQ(CurveDiagramData::GetSplinePoint(1.0f, values, 5), 2.0f);
    EXPECT_EQ(CurveDiagramData::GetSplinePoint(-3.0f, values, 5), 1.0f);
    // 0.25 is the middle of the span from 1 to 5, with neighbours 0 and 2. The Catmull-Rom weights
    // give (9 * 1 + 9 * 5 - 0 - 2) / 16 = 3.25.
    EXPECT_NEAR(CurveDiagramData::GetSplinePoint(0.25f, values, 5), 3.25f, 1e-6f);

    HairTestSupport::ReportCapture capture;
    try
    {
        // A span needs two ends and a neighbour on either side, so at least four values. Three
        // must throw, and the failure is reported once.
        CurveDiagramData::GetSplinePoint(0.5f, values, 3);
        ADD_FAILURE() << "three values have no span";
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "Assert failed");
    }
    EXPECT_EQ(capture.Failures(), 1u);
}

} // namespace CurveDiagramDataTests
