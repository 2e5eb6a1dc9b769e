// Whole strokes of the twelve brushes (press, drags, release) through the guides editor: each gives one recorded
// edit, applied to the guides as the shape applies it.
#include "Tests/Private/Brushes/BrushStrokeSupport.h"

#include "Private/Brushes/CutAndGrowShrink.h"
#include "Private/Brushes/IBrush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace BrushStrokeTests
{

using namespace Zantiv::Hirsuvel;
using namespace Zantiv::Hirsuvel::Brushes;
using BrushTestSupport::BrushFixture;
using BrushTestSupport::FillGuides;
using BrushTestSupport::Pixel;
using BrushTestSupport::RecordingBrush;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;

std::vector<unsigned> SelectedIds(const IHair& guides)
{
    std::vector<unsigned> ids(static_cast<std::size_t>(guides.GetSelectedStrandCount()));
    if (!ids.empty())
    {
        guides.GetSelectedStrandIds(0, int(ids.size()), ids.data());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

float Length(const std::vector<Vector3>& points)
{
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        length += (points[i] - points[i - 1]).length();
    }
    return length;
}

bool AllFinite(const std::vector<Vector3>& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const Vector3& p)
                       { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); });
}

TEST(BrushStrokes, SelectCombinesByTheModifiers)
{
    // Strands at x = -2, 0, 2, 6 (ids 100 .. 103); 100 and 101 selected; the brush covers 101 and 102.
    struct Row
    {
        int modifiers;
        std::vector<unsigned> selected;
    };
    const Row rows[] = {
        {0, {101, 102}}, {1, {100}}, {2, {100, 101, 102}}, {3, {}}, {4, {101, 102}}, {5, {}}, {6, {}}, {7, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.modifiers);
        BrushFixture f;
        FillGuides(f.editor.editable, {-2, 0, 2, 6}, -1, 3);
        const unsigned initial[] = {100u, 101u};
        f.editor.editable.SetSelectedStrandIds(initial, 2);
        const float stale = 0.5f;
        f.editor.editable.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 3, 1, &stale);
        f.Use(HirsuvelEditGuidesBrushType_Select, 30.0f);
        f.Stroke({Pixel(1, 0), Pixel(1, 0)}, row.modifiers);
        EXPECT_EQ(f.editor.committed.size(), 1u);
        EXPECT_EQ(SelectedIds(f.editor.editable), row.selected);
        for (int s = 0; s < 4; ++s)
        {
            float value = -1.0f;
            f.editor.editable.GetStrandChannelData(IHair::StrandDataType::PerStrand, 0, s, 1, &value);
            const bool member = std::count(row.selected.begin(), row.selected.end(), unsigned(100 + s)) != 0;
            EXPECT_EQ(value, member ? 1.0f : 0.0f) << s;
        }
    }
}

TEST(BrushStrokes, LineStrokeChangesNothingUntilRelease)
{
    BrushFixture f;
    FillGuides(f.editor.editable, {0}, -4, 5);
    const std::vector<Vector3> before = f.Points(0);
    f.Use(HirsuvelEditGuidesBrushType_Comb);
    f.parameters.SetBrushShape(HirsuvelEditGuidesBrushShape_Line);
    f.Press(Pixel(-2, -2));
    EXPECT_TRUE(LineStroke::Get().active);
    f.Drag(Pixel(-2, -2), Pixel(0, -2), Modifier_Shift);
    f.Drag(Pixel(0, -2), Pixel(2, -2), Modifier_Shift);
    EXPECT_EQ(f.Points(0), before);
    EXPECT_EQ(LineStroke::Get().end, Pixel(2, -2));
    EXPECT_EQ(LineStroke::Get().modifiers, Modifier_Shift);
    f.Release();
    EXPECT_FALSE(LineStroke::Get().active);
    ASSERT_EQ(f.editor.committed.size(), 1u);
    f.editor.ApplyLastDelta();
    const std::vector<Vector3> after = f.Points(0);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_GT(after[4].x(), 0.1f);
    EXPECT_NEAR(Length(after), 4.0f, 1e-3f);
}

TEST(BrushStrokes, GrabKeepsItsStrandsWhileMovePicksUpMore)
{
    // Strand 0 under the brush at the press, strand 1 three units (37.5 px) to the right.
    const std::vector<Vector2> path = {Pixel(0, 0), Pixel(0.8f, 0), Pixel(1.6f, 0), Pixel(3, 0)};
    for (int type : {HirsuvelEditGuidesBrushType_Grab, HirsuvelEditGuidesBrushType_Comb})
    {
        SCOPED_TRACE(type);
        BrushFixture f;
        FillGuides(f.editor.editable, {0, 3}, -2, 3);
        const std::vector<Vector3> before = f.Points(1);
        f.Use(type, 20.0f);
        f.Stroke(path);
        EXPECT_GT(f.Points(0)[2].x(), 0.05f);
        if (type == HirsuvelEditGuidesBrushType_Grab)
        {
            EXPECT_EQ(f.Points(1), before);
        }
        else
        {
            EXPECT_NE(f.Points(1), before);
        }
    }
}

TEST(BrushStrokes, PaintBlendsTowardTheValue)
{
    struct Row
    {
        bool perStrand;
        float expected;
    };
    for (const Row& row : {Row{false, 0.7f}, Row{true, 0.07f}})
    {
        SCOPED_TRACE(row.perStrand);
        BrushFixture f;
        FillGuides(f.editor.editable, {0}, -1, 2);
        f.editor.channelPerStrand = row.perStrand;
        f.Use(HirsuvelEditGuidesBrushType_Paint);
        // A 10 px step at full strength: the whole blend of one step.
        f.Stroke({Pixel(-0.8f, 0), Pixel(0, 0)});
        ASSERT_EQ(f.editor.committed.size(), 1u);
        const IHair::StrandDataType type =
            row.perStrand ? IHair::StrandDataType::PerStrand : IHair::StrandDataType::PerVertex;
        float values[2] = {-1.0f, -1.0f};
        f.editor.editable.GetStrandChannelData(type, 0, 0, row.perStrand ? 1 : 2, values);
        EXPECT_NEAR(values[0], row.expected, 1e-5f);
        if (!row.perStrand)
        {
            EXPECT_NEAR(values[1], row.expected, 1e-5f); // the root is painted too
        }
    }

    // No channel chosen: a warning at each step and nothing painted; the stroke still ends.
    ReportCapture capture;
    BrushFixture f;
    FillGuides(f.editor.editable, {0}, -1, 2);
    f.editor.channelIndex = -1;
    f.Use(HirsuvelEditGuidesBrushType_Paint);
    f.Stroke({Pixel(-0.8f, 0), Pixel(0, 0)});
    EXPECT_EQ(capture.log.Count(L"Please select a strand channel to paint"), 1);
    EXPECT_EQ(f.editor.committed.size(), 1u);
}

TEST(BrushStrokes, CutEndsStrandsWhereTheyEnterTheBrush)
{
    // A weight of 1 on vertex k puts the new tip on vertex k - 1; the root and the point count stay.
    BrushFixture f;
    FillGuides(f.editor.editable, {0, 1}, -4, 5);
    f.Use(HirsuvelEditGuidesBrushType_Cut);
    f.editor.ResetVertexWeights();
    const float weights[] = {0, 0, 0, 1, 0};
    f.editor.SetVertexWeights(0, 0, 5, weights);
    auto& cut = dynamic_cast<Cut&>(f.Brush());
    cut.CutStrands({0, 1});
    const std::vector<Vector3> points = f.Points(0);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0], Vector3(0, -4, 0));
    ExpectNear(points[4], Vector3(0, -2, 0), 1e-6f);
    ExpectNear(points[1], Vector3(0, -3.25f, 0), 1e-5f);
    // No weight after the root: untouched.
    EXPECT_EQ(f.Points(1)[4], Vector3(1, 0, 0));

    // A Line stroke cuts at the crossing with the stroke line.
    BrushFixture g;
    FillGuides(g.editor.editable, {0}, -8, 5);
    g.editor.editable.SetStrandPoints(
        0, 0, 5,
        std::vector<Vector3>{Vector3(0, -8, 0), Vector3(0, -4, 0), Vector3(0, 0, 0), Vector3(0, 4, 0), Vector3(0, 8, 0)}
            .data(),
        CoordinateSpace_Object);
    g.Use(HirsuvelEditGuidesBrushType_Cut);
    g.parameters.SetBrushShape(HirsuvelEditGuidesBrushShape_Line);
    g.Stroke({Pixel(-4, 1), Pixel(4, 1)});
    const std::vector<Vector3> cutPoints = g.Points(0);
    EXPECT_EQ(cutPoints[0], Vector3(0, -8, 0));
    ExpectNear(cutPoints[4], Vector3(0, 1, 0), 1e-5f);

    // Strands of no length are left alone (no division by their length).
    BrushFixture h;
    FillGuides(h.editor.editable, {0}, 0, 3);
    const std::vector<Vector3> collapsed(3, Vector3(0, 0, 0));
    h.editor.editable.SetStrandPoints(0, 0, 3, collapsed.data(), CoordinateSpace_Object);
    h.Use(HirsuvelEditGuidesBrushType_Cut);
    h.editor.ResetVertexWeights();
    const float full[] = {0, 1, 1};
    h.editor.SetVertexWeights(0, 0, 3, full);
    dynamic_cast<Cut&>(h.Brush()).CutStrands({0});
    EXPECT_EQ(h.Points(0), collapsed);
}

TEST(BrushStrokes, GrowShrinkBackToThePressHeightRestoresLengths)
{
    BrushFixture f;
    FillGuides(f.editor.editable, {0, 0.5f}, -2, 5);
    f.Use(HirsuvelEditGuidesBrushType_GrowShrink);
    f.Press(Pixel(0, 0));
    f.Drag(Pixel(0, 0), Pixel(0, 4)); // 50 px up: half the length
    auto& brush = dynamic_cast<GrowShrink&>(f.Brush());
    EXPECT_FLOAT_EQ(brush.GetLengthScale(), 0.5f);
    EXPECT_NEAR(Length(f.Points(0)), 2.0f, 1e-4f);
    f.Drag(Pixel(0, 4), Pixel(0, 0));
    f.Release();
    f.editor.ApplyLastDelta();
    for (int s = 0; s < 2; ++s)
    {
        const std::vector<Vector3> points = f.Points(s);
        EXPECT_NEAR(Length(points), 4.0f, 1e-4f);
        for (int i = 1; i < 5; ++i)
        {
            EXPECT_NEAR((points[std::size_t(i)] - points[std::size_t(i - 1)]).length(), 1.0f, 1e-4f);
        }
    }

    // Below the minimum a growing step snaps to it; the factor never drops below 0.001; strands of no length
    // are skipped.
    BrushFixture g;
    FillGuides(g.editor.editable, {0, 0.5f}, -2, 5);
    const std::vector<Vector3> collapsed(5, Vector3(0.5f, 0, 0));
    g.editor.editable.SetStrandPoints(1, 0, 5, collapsed.data(), CoordinateSpace_Object);
    g.Use(HirsuvelEditGuidesBrushType_GrowShrink);
    g.parameters.SetMinLimiter(6.0f);
    g.Press(Pixel(0, 0));
    g.Drag(Pixel(0, 0), Pixel(0, -0.8f)); // 10 px down: grow by 10 %
    EXPECT_NEAR(Length(g.Points(0)), 6.0f, 1e-4f);
    EXPECT_TRUE(AllFinite(g.Points(1)));
    g.Drag(Pixel(0, -0.8f), Pixel(0, 40));
    EXPECT_FLOAT_EQ(dynamic_cast<GrowShrink&>(g.Brush()).GetLengthScale(), 0.001f);
    g.Release();
}

TEST(BrushStrokes, SmoothLeavesTwoPointStrands)
{
    for (bool optimize : {true, false})
    {
        SCOPED_TRACE(optimize);
        BrushFixture f;
        BrushTestSupport::FillStrands(f.editor.editable,
                                      {{Vector3(0, -1, 0), Vector3(0, 0, 0)},
                                       {Vector3(0.4f, -2, 0), Vector3(0.8f, -1, 0), Vector3(0.4f, 0, 0),
                                        Vector3(0.8f, 1, 0), Vector3(0.4f, 2, 0)}});
        const std::vector<Vector3> pair = f.Points(0);
        const std::vector<Vector3> zigzag = f.Points(1);
        f.Use(HirsuvelEditGuidesBrushType_Smooth);
        f.parameters.SetOptimizeStrandGeometry(optimize);
        f.Stroke({Pixel(0, 0), Pixel(0.8f, 0), Pixel(0, 0)});
        EXPECT_EQ(f.Points(0), pair);
        const std::vector<Vector3> smoothed = f.Points(1);
        EXPECT_EQ(smoothed[0], zigzag[0]);
        // The middle kink is smaller.
        EXPECT_LT(std::abs(smoothed[2].x() - 0.6f), std::abs(zigzag[2].x() - 0.6f));
    }
}

TEST(BrushStrokes, PullKeepsLengthsAndRoot)
{
    BrushFixture f;
    // Strand 0 lies along +Y, strand 1 points straight away from its root normal (+Z).
    BrushTestSupport::FillStrands(f.editor.editable, {{Vector3(0, -1, 0), Vector3(0, 0, 0), Vector3(0, 1, 0)},
                                                      {Vector3(2, 0, 0), Vector3(2, 0, -1), Vector3(2, 0, -2)}});
    f.editor.editable.SetHasStrandToObjectTransforms(true);
    const std::vector<Vector3> before0 = f.Points(0);
    const std::vector<Vector3> before1 = f.Points(1);
    f.Use(HirsuvelEditGuidesBrushType_Pull);
    f.Stroke({Pixel(0, 0), Pixel(2, 0)});
    for (int s = 0; s < 2; ++s)
    {
        const std::vector<Vector3> before = s == 0 ? before0 : before1;
        const std::vector<Vector3> after = f.Points(s);
        EXPECT_EQ(after[0], before[0]);
        for (int i = 1; i < 3; ++i)
        {
            EXPECT_NEAR((after[std::size_t(i)] - after[std::size_t(i - 1)]).length(), 1.0f, 1e-5f) << s << i;
        }
        EXPECT_NE(after[2], before[2]) << s;
    }
    EXPECT_GT(f.Points(0)[2].z(), 0.0f);

    // Without strand transforms and surface positions there is no root normal: nothing moves.
    BrushFixture g;
    FillGuides(g.editor.editable, {0}, -1, 3);
    const std::vector<Vector3> straight = g.Points(0);
    g.Use(HirsuvelEditGuidesBrushType_Pull);
    g.Stroke({Pixel(0, 0), Pixel(2, 0)});
    EXPECT_EQ(g.Points(0), straight);
}

TEST(BrushStrokes, MirroredMoveAwayFromTheOriginMovesByTheMirroredDrag)
{
    BrushFixture f;
    // In object space strands at x = 2 and x = -2; the object sits at x = 5, so the world x are 7 and 3.
    FillGuides(f.editor.editable, {2, -2}, -2, 3);
    f.editor.objectTransform.setColumn(3, Vector3(5, 0, 0));
    f.parameters.SetMirrorEnabled(true);
    f.parameters.SetBrushMirrorAxis(Axis_X);
    f.Use(HirsuvelEditGuidesBrushType_Comb, 20.0f);
    f.Stroke({Pixel(7, 0), Pixel(8, 0)});
    const std::vector<Vector3> direct = f.Points(0);
    const std::vector<Vector3> mirrored = f.Points(1);
    EXPECT_GT(direct[2].x(), 2.05f);
    EXPECT_LT(direct[2].x(), 3.0f);
    EXPECT_LT(mirrored[2].x(), -2.05f);
    EXPECT_GT(mirrored[2].x(), -3.0f);
    EXPECT_NEAR(mirrored[2].x() + 2.0f, -(direct[2].x() - 2.0f), 1e-4f);
}

TEST(BrushStrokes, UserBrushRunsOnBothLists)
{
    BrushFixture f;
    FillGuides(f.editor.editable, {2, -2}, -1, 2);
    const auto script = std::make_shared<RecordingBrush>();
    f.parameters.SetUserBrush(script);
    f.parameters.SetMirrorEnabled(true);
    f.parameters.SetBrushMirrorAxis(Axis_X);
    f.parameters.mirrorInWorldSpace_ = true;
    f.Use(HirsuvelEditGuidesBrushType_User, 20.0f);
    f.Stroke({Pixel(2, 0), Pixel(2.8f, 0)});
    ASSERT_EQ(script->calls.size(), 2u);
    EXPECT_EQ(script->calls[0].strands, std::vector<int>{0});
    EXPECT_EQ(script->calls[1].strands, std::vector<int>{1});
    ExpectNear(script->calls[0].direction, Vector3(0.8f, 0, 0), 1e-5f);
    ExpectNear(script->calls[1].direction, Vector3(-0.8f, 0, 0), 1e-5f);
    EXPECT_NEAR(script->calls[0].amount, 0.4f, 1e-6f);
    EXPECT_EQ(script->calls[0].editor, static_cast<IGuidesEditor*>(&f.editor));
    EXPECT_EQ(script->calls[0].parameters, &f.parameters);

    // Without a scripted brush the stroke is still recorded and ended.
    BrushFixture g;
    FillGuides(g.editor.editable, {2}, -1, 2);
    g.Use(HirsuvelEditGuidesBrushType_User, 20.0f);
    g.Stroke({Pixel(2, 0), Pixel(2.8f, 0)});
    EXPECT_EQ(g.editor.committed.size(), 1u);
}

TEST(BrushStrokes, ElasticGrabHoldsRootsAndReturnsWithThePointer)
{
    for (bool flat : {false, true})
    {
        SCOPED_TRACE(flat);
        BrushFixture f;
        FillGuides(f.editor.editable, {0, 2}, -2, 5);
        const std::vector<Vector3> before0 = f.Points(0);
        f.parameters.SetUseElasticBrush(true);
        f.parameters.SetUse2dBrush(flat);
        f.Use(HirsuvelEditGuidesBrushType_Comb);
        ASSERT_TRUE(f.Press(Pixel(0, 0)));
        EXPECT_EQ(f.Brush().GetAffectedStrands(), (std::vector<int>{0, 1}));
        f.Drag(Pixel(0, 0), Pixel(1, 0));
        const std::vector<Vector3> moved = f.Points(0);
        ExpectNear(moved[0], before0[0], 1e-5f); // held up to the rounding of the solve
        EXPECT_GT(moved[4].x(), 0.01f);
        for (const Vector3& p : moved)
        {
            EXPECT_EQ(p.z(), 0.0f);
        }
        ExpectNear(f.Points(1)[0], Vector3(2, -2, 0), 1e-5f);
        // Back at the press point the press-time shape returns.
        f.Drag(Pixel(1, 0), Pixel(0, 0));
        for (int i = 0; i < 5; ++i)
        {
            ExpectNear(f.Points(0)[std::size_t(i)], before0[std::size_t(i)], 1e-5f);
        }
        f.Release();
        EXPECT_EQ(f.editor.committed.size(), 1u);
    }
}

TEST(BrushStrokes, RotateAndScaleCombBySign)
{
    // A short strand at the cursor anchors the brush; strand 1 runs from x = 3 toward the centre.
    const std::vector<std::vector<Vector3>> strands = {{Vector3(0, -0.4f, 0), Vector3(0, 0, 0)},
                                                       {Vector3(3, 0, 0), Vector3(2, 0, 0), Vector3(1, 0, 0)}};
    const auto tipAfter = [&](int type, bool up)
    {
        BrushFixture f;
        BrushTestSupport::FillStrands(f.editor.editable, strands);
        f.Use(type);
        f.Stroke({Pixel(0, 0), Pixel(0, up ? 0.8f : -0.8f)});
        return f.Points(1)[2];
    };
    // Rotate turns the strand one way for an upward drag, the other way for a downward one.
    const Vector3 up = tipAfter(HirsuvelEditGuidesBrushType_Rotate, true);
    const Vector3 down = tipAfter(HirsuvelEditGuidesBrushType_Rotate, false);
    EXPECT_LT(up.y() * down.y(), 0.0f);

    // Scale fans out (s = +1) or gathers in (s = -1): strand 1 along +Y at x = 2.
    const std::vector<std::vector<Vector3>> upright = {{Vector3(0, -0.4f, 0), Vector3(0, 0, 0)},
                                                       {Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(2, 2, 0)}};
    const auto scaled = [&](bool upward)
    {
        BrushFixture f;
        BrushTestSupport::FillStrands(f.editor.editable, upright);
        f.Use(HirsuvelEditGuidesBrushType_Scale);
        f.Stroke({Pixel(0, 0), Pixel(0, upward ? 0.8f : -0.8f)});
        return f.Points(1)[2];
    };
    EXPECT_GT(scaled(true).x(), 2.01f);
    EXPECT_LT(scaled(false).x(), 1.99f);
}

TEST(BrushStrokes, RevertMatchesStrandsById)
{
    BrushFixture f;
    FillGuides(f.editor.input, {0, 1}, -1, 3);    // ids 100, 101
    FillGuides(f.editor.editable, {1, 0}, -1, 3); // the same strands in the other order
    OperatorTestSupport::SetIds(f.editor.editable, {101u, 100u});
    const Vector3 bent(1.6f, 1, 0);
    f.editor.editable.SetStrandPoints(0, 2, 1, &bent, CoordinateSpace_Object);
    f.Use(HirsuvelEditGuidesBrushType_Revert, 30.0f);
    f.Stroke({Pixel(1, 0), Pixel(1, 0)});
    ExpectNear(f.Points(0)[2], Vector3(1, 1, 0), 1e-5f);
    ExpectNear(f.Points(1)[2], Vector3(0, 1, 0), 1e-5f);

    // A strand whose point count changed since the input is skipped.
    BrushFixture g;
    FillGuides(g.editor.input, {0}, -1, 3);
    FillGuides(g.editor.editable, {0}, -1, 4);
    const std::vector<Vector3> longer = g.Points(0);
    g.Use(HirsuvelEditGuidesBrushType_Revert, 30.0f);
    g.Stroke({Pixel(0, 0), Pixel(0, 0)});
    EXPECT_EQ(g.Points(0), longer);

    // Without a guides editor a press does nothing.
    Parameters parameters;
    BrushTestSupport::CameraView view = BrushTestSupport::ExactCamera();
    parameters.view3d_ = &view;
    parameters.SetBrushType(HirsuvelEditGuidesBrushType_Revert);
    EXPECT_FALSE(parameters.GetBrush()->BrushPressed(Pixel(0, 0)));
}

} // namespace BrushStrokeTests
