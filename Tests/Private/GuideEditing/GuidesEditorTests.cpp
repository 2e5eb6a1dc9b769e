#include "Tests/Private/GuidesEditorTestSupport.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"
#include "Tests/Private/Operators/OperatorTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include "Private/GuideEditing/GuidesEditor.h"

#include <gtest/gtest.h>

namespace GuidesEditorTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestGuidesEditor;
using HairTestSupport::TestHair;

GuidesChangeTypes Only(bool shape, bool selection)
{
    GuidesChangeTypes types;
    types.shape = shape;
    types.selection = selection;
    return types;
}

// Guides of count straight strands of n points along +Y at x = 0, 1, ..., ids 100, 101, ...
void FillEditor(TestGuidesEditor& editor, int count, int n = 4)
{
    std::vector<std::vector<Vector3>> strands;
    std::vector<unsigned> ids;
    for (int s = 0; s < count; ++s)
    {
        strands.push_back(OperatorTestSupport::StraightStrand(Vector3(float(s), 0, 0), Vector3(0, 1, 0), n));
        ids.push_back(unsigned(100 + s));
    }
    HairTestSupport::FillHair(editor.editable, strands);
    OperatorTestSupport::SetIds(editor.editable, ids);
}

std::vector<unsigned> Selected(const IHair& guides)
{
    std::vector<unsigned> ids(std::size_t(guides.GetSelectedStrandCount()));
    if (!ids.empty())
    {
        guides.GetSelectedStrandIds(0, int(ids.size()), ids.data());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(GuidesEditor, DefinitionOfTheEditGuidesParameters)
{
    const Zantiv::Core::OperatorDefinition& definition = GuidesEditor::GetDefinition();
    EXPECT_EQ(&definition, &GuidesEditor::GetDefinition());
    EXPECT_STREQ(definition.GetName(), "EditGuides");
    EXPECT_EQ(definition.type, 2);
    ASSERT_EQ(definition.GetParameterCount(), 3);
    EXPECT_STREQ(definition.GetParameterDefinition(0).name, "delta");
    EXPECT_STREQ(definition.GetParameterDefinition(1).name, "applyAmount");
    EXPECT_EQ(definition.GetParameterDefinition(1).kind, Zantiv::Core::ParameterKind_Amount);
    EXPECT_STREQ(definition.GetParameterDefinition(2).name, "applyRamp");
}

TEST(GuidesEditor, TrackedEditsBecomeOneDeltaOfTheirKinds)
{
    TestGuidesEditor editor;
    FillEditor(editor, 3);
    const auto before = OperatorTestSupport::ReadAll(editor.editable, CoordinateSpace_Strand);

    // End without a begin: nothing.
    editor.EndTrackingChanges();
    EXPECT_TRUE(editor.committed.empty());

    // Selection only: the moved point is not recorded; the guides are reverted afterwards.
    editor.BeginTrackingChanges(Only(true, false));
    editor.BeginTrackingChanges(Only(false, true));
    const unsigned pick[] = {101};
    editor.GetEditableGuides()->SetSelectedStrandIds(pick, 1);
    const Vector3 moved(5, 5, 5);
    editor.GetEditableGuides()->SetStrandPoints(0, 2, 1, &moved, CoordinateSpace_Strand);
    editor.EndTrackingChanges();
    ASSERT_EQ(editor.committed.size(), 1u);
    EXPECT_TRUE(editor.committed[0].IsSelectionChanged());
    EXPECT_EQ(editor.committed[0].GetSelectedStrandIds(), (GuidesDelta::IdSet{101}));
    EXPECT_TRUE(editor.committed[0].GetShapeChanges().empty());
    EXPECT_FALSE(editor.GetChangeTypes().Any());
    OperatorTestSupport::ExpectSameStrands(OperatorTestSupport::ReadAll(editor.editable, CoordinateSpace_Strand),
                                           before);
    EXPECT_EQ(editor.editable.GetSelectedStrandCount(), 0);

    // Begin, change nothing, end: an empty delta is still committed.
    editor.BeginTrackingChanges(Only(true, true));
    editor.EndTrackingChanges();
    EXPECT_EQ(editor.committed.size(), 2u);
    EXPECT_TRUE(editor.committed[1].GetShapeChanges().empty());
}

TEST(GuidesEditor, VertexWeightsCoverTheGuidesVertices)
{
    TestGuidesEditor editor;
    FillEditor(editor, 10, 4);
    editor.BeginTrackingChanges(Only(true, false));
    float values[4] = {-1, -1, -1, -1};
    EXPECT_TRUE(editor.GetVertexWeights(9, 0, 4, values));
    EXPECT_EQ(values[3], 0.0f);
    EXPECT_FALSE(editor.GetVertexWeights(9, 1, 4, values));
    EXPECT_FALSE(editor.GetVertexWeights(0, 0, -1, values));
    const float set[2] = {0.5f, 0.75f};
    EXPECT_TRUE(editor.SetVertexWeights(2, 2, 2, set));
    EXPECT_TRUE(editor.GetVertexWeights(2, 3, 1, values));
    EXPECT_EQ(values[0], 0.75f);
    EXPECT_FALSE(editor.SetVertexWeights(2, 2, -3, set));
}

TEST(GuidesEditor, PlantingAGuide)
{
    const InMemoryPolygonMeshSA plane = HairTestSupport::MakePlaneMesh(4.0f, 4.0f, 2, 2);
    TestGuidesEditor editor;
    TestHair& g = editor.editable;
    g.SetUsesStrandTopology(true);
    g.SetHasStrandToObjectTransforms(true);
    OperatorHairBuilders::EnableSurfaceDependency(g);
    std::vector<MeshSurfacePosition> surface;
    plane.GetSurfaceDependenciesFromPositions({Vector3(0.5f, 0.0f, 0.5f)}, surface, nullptr);
    ASSERT_TRUE(editor.PlantGuide(surface[0].faceIndex, surface[0].barycentricCoordinate, &plane, false, 2.0f, 5));
    ASSERT_EQ(editor.committed.size(), 1u);
    editor.ApplyLastDelta(&plane);
    ASSERT_EQ(g.GetStrandCount(), 1);
    const std::vector<Vector3> points = HairTestSupport::ReadStrand(g, 0, CoordinateSpace_Object);
    ASSERT_EQ(points.size(), 5u);
    for (int k = 0; k < 5; ++k)
    {
        ExpectNear(points[std::size_t(k)], Vector3(0.5f, 0.5f * float(k), 0.5f), 1e-5f);
    }
    EXPECT_EQ(Selected(g), OperatorHairBuilders::ReadIds(g));

    // A plant that cannot happen drops the edit it opened and commits nothing.
    ReportCapture capture;
    EXPECT_FALSE(editor.PlantGuide(0, Vector3(1, 0, 0), nullptr, true, 1.0f, 5));
    EXPECT_EQ(capture.LastCondition(), "distributionMesh != nullptr");
    EXPECT_FALSE(editor.PlantGuide(0, Vector3(1, 0, 0), &plane, false, 1.0f, 1));
    EXPECT_FALSE(editor.GetChangeTypes().Any());
    EXPECT_EQ(editor.committed.size(), 1u);
}

TEST(GuidesEditor, AdoptingAnotherHairResamplesSelectedGuides)
{
    TestGuidesEditor editor;
    FillEditor(editor, 1, 10);
    const unsigned pick[] = {100};
    editor.editable.SetSelectedStrandIds(pick, 1);
    TestHair source;
    HairTestSupport::FillHair(source, {{Vector3(0, 0, 0), Vector3(0, 0, 3), Vector3(0, 0, 6), Vector3(0, 0, 9)}});
    editor.AdoptHair(source);
    ASSERT_EQ(editor.committed.size(), 1u);
    editor.ApplyLastDelta();
    const std::vector<Vector3> points = HairTestSupport::ReadStrand(editor.editable, 0, CoordinateSpace_Object);
    ASSERT_EQ(points.size(), 10u);
    for (int k = 0; k < 10; ++k)
    {
        ExpectNear(points[std::size_t(k)], Vector3(0, 0, float(k)), 1e-4f);
    }
    // Another strand count changes nothing and records nothing.
    TestHair two;
    HairTestSupport::FillHair(two, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}, {Vector3(1, 0, 0), Vector3(1, 1, 0)}});
    editor.AdoptHair(two);
    EXPECT_EQ(editor.committed.size(), 1u);
    EXPECT_FALSE(editor.GetChangeTypes().Any());
}

TEST(GuidesEditor, StrandGroupsAreSelectedAndNumbered)
{
    TestGuidesEditor editor;
    FillEditor(editor, 4);
    OperatorTestSupport::SetGroups(editor.editable, {3, 3, 5, 7});
    OperatorHairBuilders::AddChannel(editor.editable, IHair::StrandDataType::PerStrand, u"Weight", {0, 0, 0, 0});
    const struct
    {
        unsigned selected;
        bool next;
        std::vector<unsigned> expected;
    } cases[] = {{102, true, {103}}, {102, false, {100, 101}}, {103, true, {100, 101}}};
    for (const auto& c : cases)
    {
        editor.editable.SetSelectedStrandIds(&c.selected, 1);
        editor.SelectAdjacentStrandGroup(c.next);
        TestHair shown;
        shown.CopyFrom(editor.editable, true, true, true, true, true);
        editor.committed.back().Apply(shown, nullptr);
        EXPECT_EQ(Selected(shown), c.expected) << c.selected << " " << c.next;
        editor.editable.SetSelectedStrandIds(nullptr, 0);
    }
    EXPECT_EQ(editor.GetUnusedStrandGroup(), 1);
    OperatorTestSupport::SetGroups(editor.editable, {1, 2, 4, 4});
    EXPECT_EQ(editor.GetUnusedStrandGroup(), 3);
    OperatorTestSupport::SetGroups(editor.editable, {0, 0, 0, 0});
    EXPECT_EQ(editor.GetUnusedStrandGroup(), 1);
    EXPECT_TRUE(editor.HasStrandGroup(0));
    EXPECT_FALSE(editor.HasStrandGroup(5));

    const int channel = GetOrCreateStrandGroupsChannel(editor.editable);
    EXPECT_EQ(GetOrCreateStrandGroupsChannel(editor.editable), channel);
    EXPECT_EQ(FindStrandGroupsChannel(editor.editable), channel);
}

TEST(GuidesEditor, SoftSelectionGrowsInRings)
{
    TestHair guides;
    HairTestSupport::FillHair(guides, {{Vector3(0, 0, 0), Vector3(0, 1, 0)},
                                       {Vector3(1, 0, 0), Vector3(1, 1, 0)},
                                       {Vector3(2, 0, 0), Vector3(2, 1, 0)},
                                       {Vector3(3, 0, 0), Vector3(3, 1, 0)}});
    OperatorHairBuilders::AddChannel(guides, IHair::StrandDataType::PerStrand, u"Weight", {1, -1, -1, -1});
    const unsigned first = 0;
    guides.SetSelectedStrandIds(&first, 1);
    std::map<int, int> reachedFrom;
    ApplySoftSelection(guides, 2, 1.5f, &reachedFrom);
    EXPECT_EQ(OperatorHairBuilders::ReadChannel(guides, IHair::StrandDataType::PerStrand, 0),
              (std::vector<float>{1, 0.5f, 0, -1}));
    EXPECT_EQ(Selected(guides), (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(reachedFrom, (std::map<int, int>{{1, 0}, {2, 1}}));
}

TEST(GuidesEditor, HidingAndFillingTrackTheirOwnKinds)
{
    TestGuidesEditor editor;
    FillEditor(editor, 3);
    OperatorHairBuilders::AddChannel(editor.editable, IHair::StrandDataType::PerStrand, u"Weight", {0, 0, 0});
    const unsigned pick[] = {101, 102};
    editor.editable.SetSelectedStrandIds(pick, 2);
    editor.HideSelectedGuides();
    ASSERT_EQ(editor.committed.size(), 1u);
    EXPECT_TRUE(editor.committed[0].IsHiddenChanged());
    EXPECT_EQ(editor.committed[0].GetHiddenStrandIds(), (GuidesDelta::IdSet{101, 102}));
    editor.FillStrandChannel(false, 0, 0.25f);
    ASSERT_EQ(editor.committed.size(), 2u);
    EXPECT_EQ(editor.committed[1].GetStrandData().at(102).at(0), 0.25f);
    EXPECT_EQ(editor.committed[1].GetStrandData().count(100), 0u);
}

} // namespace GuidesEditorTests
