// Guide control points: selection to vertex weights, control-point placement and spans, editing one guide by a
// weighted displacement or elastically, and the selection operations.
#include "Private/GuideEditing/GuideControlPointsData.h"

#include "Tests/Private/GuidesEditorTestSupport.h"
#include "Tests/Private/Operators/OperatorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace GuideControlPointsDataTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestGuidesEditor;
using HairTestSupport::TestHair;

// count straight strands of n points along +Y at x = 0, 1, ..., ids 10, 11, ...
void FillGuides(IHair& guides, int count, int n)
{
    std::vector<std::vector<Vector3>> strands;
    std::vector<unsigned> ids;
    for (int s = 0; s < count; ++s)
    {
        strands.push_back(OperatorTestSupport::StraightStrand(Vector3(float(s), 0, 0), Vector3(0, 1, 0), n));
        ids.push_back(unsigned(10 + s));
    }
    HairTestSupport::FillHair(guides, strands);
    OperatorTestSupport::SetIds(guides, ids);
}

std::vector<float> Weights(TestGuidesEditor& editor, int strand, int n)
{
    std::vector<float> weights(static_cast<std::size_t>(n), -1.0f);
    EXPECT_TRUE(editor.GetVertexWeights(strand, 0, n, weights.data()));
    return weights;
}

struct Fixture
{
    explicit Fixture(int strands = 2, int n = 5)
        : pointCount(n)
    {
        FillGuides(editor.editable, strands, n);
        data.SetControlPointPosition(0.5f);
        data.SetControlPointInfluence(1.0f);
    }
    IHair& Guides() { return editor.editable; }

    int pointCount;
    TestGuidesEditor editor;
    GuideControlPointsData data;
};

TEST(GuideControlPointsData, SelectedControlPointBecomesARaisedCosineOfWeights)
{
    Fixture f(1, 5);
    f.data.Initialize(f.Guides(), f.editor);
    ASSERT_EQ(f.data.GetControlPointCount(), 1);
    EXPECT_TRUE(f.data.IsStrandSelected(0));
    const std::vector<float> expected = {0.0f, 0.7938926f, 1.0f, 1.0f, 0.7938926f};
    const std::vector<float> weights = Weights(f.editor, 0, 5);
    for (std::size_t j = 0; j < expected.size(); ++j)
    {
        EXPECT_NEAR(weights[j], expected[j], 1e-6f) << j;
    }
    // The control point sits on point 2; the span is the weighted vertices widened by one.
    EXPECT_EQ(f.data.GetControlPoint(0), Vector3(0, 2, 0));
    Vector3 first(9, 9, 9);
    Vector3 last(9, 9, 9);
    int firstIndex = -1;
    int lastIndex = -1;
    f.data.ComputeStrandControlPoints(f.Guides(), f.editor, 0, first, last, firstIndex, lastIndex);
    EXPECT_EQ(first, Vector3(0, 0, 0));
    EXPECT_EQ(last, Vector3(0, 4, 0));
    EXPECT_EQ(firstIndex, 0);
    EXPECT_EQ(lastIndex, 4);
    Vector3 storedFirst;
    Vector3 storedLast;
    int storedFirstIndex = -1;
    int storedLastIndex = -1;
    f.data.GetStrandEndControlPoints(0, storedFirst, storedLast, storedFirstIndex, storedLastIndex);
    EXPECT_EQ(storedFirst, first);
    EXPECT_EQ(storedLast, last);
    EXPECT_EQ(storedLastIndex, 4);
    EXPECT_EQ(f.data.GetControlPoint(1), Vector3(0, 0, 0));
    EXPECT_EQ(f.data.GetControlPoint(-1), Vector3(0, 0, 0));
}

TEST(GuideControlPointsData, WeightsByInfluenceSelectionAndOverlap)
{
    struct Case
    {
        const char* name;
        int countPerStrand;
        float influence;
        std::vector<bool> selection; // per control point of strand 0 (strand 1 always unselected)
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {"influence 0: only the vertices within 1/n", 1, 0.0f, {true}, {0, 0, 1, 1, 0}},
        {"no selected control point", 1, 1.0f, {false}, {0, 0, 0, 0, 0}},
        {"two overlapping bumps stay within 1", 2, 1.0f, {true, true}, {0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture f(2, 5);
        f.data.SetControlPointInfluence(c.influence);
        f.data.Initialize(f.Guides(), f.editor, c.countPerStrand);
        f.data.ClearSelection();
        for (std::size_t k = 0; k < c.selection.size(); ++k)
        {
            f.data.SetControlPointSelected(int(k), c.selection[k]);
        }
        f.data.Update(f.Guides(), f.editor);
        const std::vector<float> weights = Weights(f.editor, 0, 5);
        for (std::size_t j = 0; j < c.expected.size(); ++j)
        {
            EXPECT_NEAR(weights[j], c.expected[j], 1e-6f) << j;
        }
        for (float w : Weights(f.editor, 1, 5))
        {
            EXPECT_EQ(w, 0.0f);
        }
    }
}

TEST(GuideControlPointsData, CountChangesCarryTheSelection)
{
    Fixture f(2, 5);
    f.data.Initialize(f.Guides(), f.editor, 0);
    EXPECT_EQ(f.data.GetCountPerStrand(), 1);
    f.data.Initialize(f.Guides(), f.editor, 2);
    ASSERT_EQ(f.data.GetControlPointCount(), 4);
    EXPECT_EQ(f.data.GetSelection(), (std::vector<bool>{true, false, true, false}));
    f.data.SetControlPointSelected(1, true);
    f.data.SetControlPointSelected(2, false);
    f.data.Initialize(f.Guides(), f.editor, 3);
    const std::vector<bool> expected = {true, true, false, false, false, false};
    EXPECT_EQ(f.data.GetSelection(), expected);
    // A selection of another count is converted strand by strand.
    f.data.SetSelection({false, true, true, false});
    EXPECT_EQ(f.data.GetSelection(), (std::vector<bool>{false, true, false, true, false, false}));

    // Strands that appear start selected; an empty selection stays empty when inverted.
    FillGuides(f.Guides(), 3, 5);
    f.data.Initialize(f.Guides(), f.editor);
    EXPECT_TRUE(f.data.IsStrandSelected(2));
    EXPECT_FALSE(f.data.IsStrandSelected(3));
    f.data.InvertSelection();
    EXPECT_FALSE(f.data.IsStrandSelected(2));
    GuideControlPointsData empty;
    empty.InvertSelection();
    EXPECT_TRUE(empty.GetSelection().empty());
}

TEST(GuideControlPointsData, CentroidAndSegmentLength)
{
    Fixture f(2, 5);
    f.data.Initialize(f.Guides(), f.editor);
    // Control points (0, 2, 0) and (1, 2, 0); spans from the root to the tip.
    ExpectNear(f.data.GetCentroid(true), Vector3(0.5f, 2.0f, 0.0f), 1e-6f);
    EXPECT_NEAR(f.data.GetAverageSegmentLength(true), 2.0f, 1e-6f);
    f.data.SetControlPointSelected(1, false);
    ExpectNear(f.data.GetCentroid(false), Vector3(0.0f, 2.0f, 0.0f), 1e-6f);
    f.data.ClearSelection();
    EXPECT_EQ(f.data.GetCentroid(false), Vector3(0, 0, 0));
    EXPECT_EQ(f.data.GetAverageSegmentLength(false), 0.0f);
}

TEST(GuideControlPointsData, MismatchesAreReported)
{
    ReportCapture capture;
    Fixture f(3, 5);
    f.data.Initialize(f.Guides(), f.editor);
    TestHair fewer;
    FillGuides(fewer, 2, 5);
    EXPECT_THROW(f.data.Update(fewer, f.editor), std::logic_error);
    EXPECT_EQ(capture.LastCondition(), "controlPointCount == countPerStrand_ * strandCount");

    const Vector3 before = f.data.GetControlPoint(2);
    f.data.UpdateControlPointPosition(2, fewer, f.editor);
    EXPECT_EQ(capture.log.Count(L"Invalid strand index 2 in UpdateControlPointPosition"), 1);
    EXPECT_EQ(f.data.GetControlPoint(2), before);
}

TEST(GuideControlPointsData, ApplyToStrandsDeformsByTheWeights)
{
    // Without control points: the strand moves by its weights, nothing else changes.
    Fixture f(2, 5);
    f.editor.ResetVertexWeights();
    const std::vector<float> weights = {0.0f, 0.0f, 0.0f, 0.5f, 1.0f};
    f.editor.SetVertexWeights(0, 0, 5, weights.data());
    GuideControlPointsData bare;
    bare.ApplyToStrands(f.Guides(), f.editor, 0, Vector3(1, 0, 0), false, 1, 1.0f, false, false, false);
    const std::vector<Vector3> moved = HairTestSupport::ReadStrand(f.Guides(), 0, CoordinateSpace_Object);
    ExpectNear(moved[2], Vector3(0, 2, 0), 1e-6f);
    ExpectNear(moved[3], Vector3(0.5f, 3, 0), 1e-6f);
    ExpectNear(moved[4], Vector3(1, 4, 0), 1e-6f);
    EXPECT_EQ(bare.GetControlPointCount(), 0);
    ExpectNear(HairTestSupport::ReadStrand(f.Guides(), 1, CoordinateSpace_Object)[4], Vector3(1, 4, 0), 0.0f);

    // Every control point of the moved strand follows it.
    Fixture g(2, 5);
    g.data.SetControlPointPosition(0.0f);
    g.data.Initialize(g.Guides(), g.editor, 2);
    g.data.SelectAll();
    g.data.Update(g.Guides(), g.editor);
    g.data.ApplyToStrands(g.Guides(), g.editor, 0, Vector3(0, 0, 2), false, 1, 1.0f, false, false, false);
    const std::vector<Vector3> points = HairTestSupport::ReadStrand(g.Guides(), 0, CoordinateSpace_Object);
    // t = 0 and 0.5 on five points: points 0 and 2.
    EXPECT_EQ(g.data.GetControlPoint(0), points[0]);
    EXPECT_EQ(g.data.GetControlPoint(1), points[2]);
    EXPECT_NE(points[2].z(), 0.0f);
}

TEST(GuideControlPointsData, MoveElasticKeepsTheRoot)
{
    Fixture f(1, 5);
    f.data.Initialize(f.Guides(), f.editor);
    f.data.kelvinlet_.radius_ = 2.0f;
    f.data.MoveElastic(f.Guides(), 0, Vector3(0, 4, 0), Vector3(0, 0, 1), 0.0f, false, false);
    const std::vector<Vector3> points = HairTestSupport::ReadStrand(f.Guides(), 0, CoordinateSpace_Object);
    EXPECT_EQ(points[0], Vector3(0, 0, 0));
    EXPECT_GT(points[4].z(), points[2].z());
    EXPECT_GT(points[2].z(), 0.0f);
    EXPECT_EQ(f.data.GetControlPoint(0), points[2]);

    // With length keeping the points stay at their distances along the strand.
    Fixture g(1, 5);
    g.data.Initialize(g.Guides(), g.editor);
    g.data.kelvinlet_.radius_ = 2.0f;
    g.data.MoveElastic(g.Guides(), 0, Vector3(0, 4, 0), Vector3(0, 0, 3), 0.0f, true, false);
    const std::vector<Vector3> kept = HairTestSupport::ReadStrand(g.Guides(), 0, CoordinateSpace_Object);
    for (int i = 1; i < 5; ++i)
    {
        EXPECT_NEAR((kept[std::size_t(i)] - kept[std::size_t(i - 1)]).length(), 1.0f, 1e-4f) << i;
    }
}

TEST(GuideControlPointsData, SelectionFollowsTheHairAndBack)
{
    Fixture f(4, 3);
    f.data.Initialize(f.Guides(), f.editor, 2);
    f.data.ClearSelection();
    f.data.SetControlPointSelected(3, true); // strand 1
    f.data.ApplySelectionToHair(f.Guides());
    EXPECT_EQ(f.Guides().GetSelectedStrandCount(), 1);
    unsigned id = 0;
    f.Guides().GetSelectedStrandIds(0, 1, &id);
    EXPECT_EQ(id, 11u);

    // Strands 1 and 3 selected on the hair: strand 3 gets both control points, strand 1 keeps its own.
    const unsigned ids[] = {11u, 13u};
    f.Guides().SetSelectedStrandIds(ids, 2);
    f.data.SelectFromHair(f.Guides());
    EXPECT_EQ(f.data.GetSelection(), (std::vector<bool>{false, false, false, true, false, false, true, true}));
    const int strands[] = {0, 7, -1};
    f.data.SelectStrands(Zantiv::Span<const int>(strands, 3));
    EXPECT_TRUE(f.data.IsStrandSelected(0));
    EXPECT_FALSE(f.data.IsStrandSelected(7));
}

TEST(GuideControlPointsData, StrandMappingDrivesWeightsFromAnotherStrand)
{
    Fixture f(2, 5);
    f.data.Initialize(f.Guides(), f.editor);
    f.data.SetControlPointSelected(1, false);
    f.data.SetStrandMapping(true, {{1, 0}});
    f.data.Update(f.Guides(), f.editor);
    EXPECT_NEAR(Weights(f.editor, 1, 5)[2], 1.0f, 1e-6f);
    f.data.SetStrandMapping(false, {});
    f.data.Update(f.Guides(), f.editor);
    EXPECT_EQ(Weights(f.editor, 1, 5)[2], 0.0f);
}

} // namespace GuideControlPointsDataTests
