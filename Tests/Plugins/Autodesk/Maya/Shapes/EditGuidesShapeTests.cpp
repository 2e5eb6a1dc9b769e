// The edit-guides shape: its attributes, the guide edit it computes from its input and recorded delta, its
// components and selection, and the parameter container groom templates use.
#include "Tests/Plugins/Autodesk/Maya/EditGuidesShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesDeltaData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/MArgListValueReader.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/ListDirectoryMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/GuideChannelCode.h"
#include "Private/GuideEditing/GuidesDelta.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MArgList.h>
#include <maya/MAttributeSpec.h>
#include <maya/MAttributeSpecArray.h>
#include <maya/MFileIO.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MHostRenderer.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace EditGuidesShapeTests
{
using namespace EditGuidesShapeTestSupport;
using Zantiv::Hirsuvel::GuidesChangeTypes;
using Zantiv::Hirsuvel::GuidesDelta;

TEST_F(EditGuidesShapes, ANewShapeHasTheDocumentedDefaults)
{
    ASSERT_NE(MakeShape(2), nullptr);
    const struct
    {
        const char* attribute;
        double value;
    } defaults[] = {
        {"em", 0},    {"b", 1},     {"bs", 0},  {"bma", 3},    {"ub", -1}, {"ccid", 0}, {"ssnc", 5},
        {"ssd", 99},  {"bsz", 100}, {"bst", 1}, {"bmxl", 999}, {"aa", 1},  {"gw", 1},   {"iki", 2},
        {"por", 0.2}, {"scg", 1},   {"mr", 1},  {"uik", 1},    {"ccv", 1}, {"cpp", 1},  {"cpi", 1},
    };
    for (const auto& entry : defaults)
    {
        EXPECT_NEAR(MelNumber(std::string("getAttr eg.") + entry.attribute), entry.value, 1e-6) << entry.attribute;
    }
    EXPECT_EQ(MelNumber("attributeQuery -n eg -max bsz"), 500.0) << "at a display scale of 1";
    EXPECT_EQ(MelString("attributeQuery -n eg -le bma"), "None=3:X=0:Y:Z") << "None is listed first";
    EXPECT_EQ(MelString("attributeQuery -n eg -le b"),
              "Select:Move:Rotate:Scale:Cut:Grow/Shrink:Paint:Grab:Smooth:Revert:Pull:User");
    const std::map<std::int32_t, MObject>& map = EditGuidesShape::GetParameterAttributeMapOfClass();
    ASSERT_EQ(map.size(), 5u);
    EXPECT_EQ(map.at(0), EditGuidesShape::InputGuidesDeltaAttribute);
    EXPECT_EQ(map.at(2), EditGuidesShape::ApplyRampAttribute);
    EXPECT_EQ(MelNumber("getAttr -size eg.armp"), 2.0) << "the apply ramp starts as the constant curve 1";
    EXPECT_EQ(MelNumber("getAttr -size eg.bsa"), 3.0);
}

TEST_F(EditGuidesShapes, AReopenedSceneResetsWhatIsNotSaved)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    shape->SetGuidesDelta(TipMove(*shape, 2.0f), false);
    ASSERT_TRUE(Mel("setAttr eg.em 2; setAttr eg.b 4; setAttr eg.ccid 256; setAttr eg.sgi 7"));
    ASSERT_TRUE(Mel("disconnectAttr source.outputGuides eg.inputStrands"));
    for (const char* extension : {"ma", "mb"})
    {
        const std::string file = scratch_.File(std::string("eg.") + extension);
        ASSERT_TRUE(MFileIO::saveAs(file.c_str(), nullptr, true)) << extension;
        ASSERT_TRUE(MFileIO::open(file.c_str(), nullptr, true)) << extension;
        EXPECT_EQ(MelNumber("getAttr eg.em"), 0.0) << extension;
        EXPECT_EQ(MelNumber("getAttr eg.b"), 1.0) << extension;
        EXPECT_EQ(MelNumber("getAttr eg.sgi"), 0.0) << extension;
        EXPECT_EQ(MelNumber("getAttr eg.ccid"), 256.0) << extension;
        EditGuidesShape* reopened = Shape<EditGuidesShape>("eg");
        ASSERT_NE(reopened, nullptr);
        const GuidesDeltaData* delta = Delta(*reopened);
        ASSERT_NE(delta, nullptr) << extension;
        EXPECT_EQ(delta->GetDelta().GetShapeChanges().size(), 1u) << extension;
        ASSERT_NE(reopened->GetOutputHair(), nullptr) << extension;
        EXPECT_EQ(reopened->GetOutputHair()->GetStrandCount(), 3) << extension << ": the cached guides come back";
    }
}

TEST_F(EditGuidesShapes, TheFirstComputationRecordsAFreshDeltaThatOnlyGrows)
{
    EditGuidesShape* shape = MakeShape(4);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    GuidesDeltaData* delta = Delta(*shape);
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->GetDelta().GetInitialStrandCount(), 4);
    EXPECT_EQ(delta->GetDelta().GetInitialVertexCount(), 16);

    ASSERT_TRUE(Mel("setAttr source.count 6"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    EXPECT_EQ(Delta(*shape)->GetDelta().GetInitialStrandCount(), 6) << "grown with the guides";
    ASSERT_TRUE(Mel("setAttr source.count 2"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    EXPECT_EQ(Delta(*shape)->GetDelta().GetInitialStrandCount(), 6) << "never shrunk";
    EXPECT_EQ(Delta(*shape)->GetDelta().GetInitialVertexCount(), 24);

    // A delta recorded for no strands is replaced by a fresh one.
    shape->SetGuidesDelta(GuidesDelta(), false);
    ASSERT_TRUE(Mel("setAttr source.count 3"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    EXPECT_EQ(Delta(*shape)->GetDelta().GetInitialStrandCount(), 3);
}

TEST_F(EditGuidesShapes, TheRecordedDeltaIsAppliedToTheInput)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    shape->SetGuidesDelta(TipMove(*shape, 2.0f), false);
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 2.0f, 1e-4f);
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 1), 0.0f, 1e-6f);

    ASSERT_TRUE(Mel("setAttr eg.aa 0.5"));
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 1.0f, 1e-4f) << "scaled by the apply amount";

    ASSERT_TRUE(Mel("setAttr eg.nodeState 1"));
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 0.0f, 1e-6f) << "a shape without effect outputs its input";
}

TEST_F(EditGuidesShapes, CachedGuidesAreOutputWithoutApplyingTheDeltaAgain)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    shape->SetGuidesDelta(TipMove(*shape, 2.0f), false);
    ASSERT_NE(shape->GetOutputHair(), nullptr);

    // What a transform writes: the edited guides, the delta already in them.
    SharedData<GuidesData> cached = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
    cached->GetHairPointer()->Assign(*shape->GetOutputHair());
    shape->SetDataAttributeValue(EditGuidesShape::GuidesAttributes.CachedHairAttribute, cached.get());
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 2.0f, 1e-4f) << "not 4: the delta is not applied twice";

    // Empty cached guides leave the delta to the input as usual.
    ASSERT_TRUE(shape->ClearCachedGuides());
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 2.0f, 1e-4f);
}

TEST_F(EditGuidesShapes, TheInputDeltaIsMergedExactlyOnce)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    const unsigned draws = MHostRendererRedrawRequests();
    shape->SetGuidesDelta(TipMove(*shape, 1.0f), true);
    EXPECT_EQ(MHostRendererRedrawRequests(), draws) << "the input delta alone asks for no redraw";
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 1.0f, 1e-4f);
    ASSERT_TRUE(Mel("setAttr source.count 3; dgdirty eg"));
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 1.0f, 1e-4f) << "a second computation merges nothing";
    EXPECT_EQ(Delta(*shape)->GetDelta().GetShapeChanges().size(), 1u);
}

TEST_F(EditGuidesShapes, StrandGroupsOfOlderDeltasUseAGroupsChannel)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    // An older recording (format version 3) that records no strand groups.
    MArgList arguments;
    arguments.addArg(MString("v"));
    arguments.addArg(3);
    arguments.addArg(MString("init"));
    arguments.addArg(3);
    arguments.addArg(0);
    GuidesDelta older;
    MArgListValueReader reader(arguments);
    ASSERT_TRUE(older.Load(reader));
    ASSERT_EQ(older.GetVersion(), 3);
    ASSERT_TRUE(Mel("setAttr eg.usg 1"));
    shape->SetGuidesDelta(older, false);
    ASSERT_TRUE(Mel("dgdirty eg"));
    const Hair* guides = shape->GetOutputHair();
    ASSERT_NE(guides, nullptr);
    EXPECT_TRUE(guides->HasStrandGroups()) << "the groups channel became strand groups";

    ASSERT_TRUE(Mel("setAttr eg.usg 0"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    EXPECT_FALSE(shape->GetOutputHair()->HasStrandGroups());
}

TEST_F(EditGuidesShapes, AChannelPastTheGuidesIsForgotten)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    const int channels =
        shape->GetOutputHair()->GetStrandChannelCount(Zantiv::Hirsuvel::IHair::StrandDataType::PerStrand);
    shape->SetCurrentChannel(0, channels + 3);
    EXPECT_EQ(shape->GetCurrentChannelIndex(), channels + 3);
    ASSERT_TRUE(Mel("dgdirty eg"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    EXPECT_EQ(MelNumber("getAttr eg.ccid"), 0.0);
}

TEST(GuideChannelCodes, PackAndUnpack)
{
    const struct
    {
        int type;
        int index;
        std::int32_t code;
    } cases[] = {
        {0, 0, 1}, {0, 4, 5}, {1, 0, 256}, {1, 2, 768}, {2, 0, 65536}, {3, 0, 0}, {-1, 0, 0}, {0, 255, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(EncodeGuideChannel(c.type, c.index), c.code) << c.type << " " << c.index;
        if (c.code != 0)
        {
            const GuideChannel decoded = DecodeGuideChannel(c.code);
            EXPECT_EQ(decoded.type, c.type);
            EXPECT_EQ(decoded.index, c.index);
        }
    }
    EXPECT_EQ(DecodeGuideChannel(0).type, -1);
    EXPECT_EQ(DecodeGuideChannel(0).index, -1);
    EXPECT_EQ(DecodeGuideChannel(std::int16_t(0x8000)).type, 1) << "a code read back as a signed short";
}

TEST_F(EditGuidesShapes, ChannelsThatDoNotFitAreRefused)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    shape->SetCurrentChannel(1, 0);
    EXPECT_EQ(MelNumber("getAttr eg.ccid"), 256.0);
    EXPECT_EQ(shape->GetCurrentChannelType(), 1);
    shape->SetCurrentChannel(2, 0);
    EXPECT_EQ(MelNumber("getAttr eg.ccid"), 256.0) << "65536 does not fit the attribute";
    EXPECT_TRUE(Shown(1, "does not fit"));
    shape->SetCurrentChannel(3, 0);
    EXPECT_EQ(MelNumber("getAttr eg.ccid"), 0.0);
    EXPECT_EQ(shape->GetCurrentChannelIndex(), -1);
}

TEST_F(EditGuidesShapes, TheDeltaParameterRoundTrips)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    shape->SetGuidesDelta(TipMove(*shape, 2.0f), false);
    std::vector<float> saved;
    shape->GetFloatArray(0, saved);
    ASSERT_FALSE(saved.empty());

    shape->SetGuidesDelta(GuidesDelta(), false);
    shape->SetFloatArray(0, Zantiv::MakeSpan(saved));
    std::vector<float> again;
    shape->GetFloatArray(0, again);
    EXPECT_EQ(again, saved);
    EXPECT_NEAR(TipZ(shape->GetOutputHair(), 0), 2.0f, 1e-4f);

    const std::vector<float> damaged = {5.0f, -7.0f};
    shape->SetFloatArray(0, Zantiv::MakeSpan(damaged));
    std::vector<float> kept;
    shape->GetFloatArray(0, kept);
    EXPECT_EQ(kept, saved) << "values that do not load change nothing";

    const std::vector<float> ramp = {0.0f, 0.25f, 1.0f, 0.75f};
    shape->SetFloatArray(2, Zantiv::MakeSpan(ramp));
    std::vector<float> rampBack;
    shape->GetFloatArray(2, rampBack);
    EXPECT_EQ(rampBack, ramp);
}

// Components and selection ----------------------------------------------------------------------------------

TEST_F(EditGuidesShapes, ControlPointRangesMatchTheGuides)
{
    EditGuidesShape* shape = MakeShape(4);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    const struct
    {
        int lower;
        int upper;
        MPxSurfaceShape::MatchResult result;
    } cases[] = {
        {1, 3, MPxSurfaceShape::kMatchOk},
        {2, 5, MPxSurfaceShape::kMatchInvalidAttributeRange},
        {3, 1, MPxSurfaceShape::kMatchInvalidAttributeRange},
        {-1, 2, MPxSurfaceShape::kMatchInvalidAttributeRange},
    };
    for (const auto& c : cases)
    {
        MSelectionList item, list;
        ASSERT_TRUE(item.add("eg"));
        MAttributeSpec componentName("ep");
        MAttributeIndex index;
        index.setLower(c.lower);
        index.setUpper(c.upper);
        componentName.addIndex(index);
        MAttributeSpecArray componentPath;
        componentPath.append(componentName);
        ASSERT_EQ(shape->matchComponent(item, componentPath, list), c.result) << c.lower << ":" << c.upper;
        if (c.result == MPxSurfaceShape::kMatchOk)
        {
            MDagPath path;
            MObject component;
            ASSERT_TRUE(list.getDagPath(0, path, component));
            MFnSingleIndexedComponent fn(component);
            EXPECT_EQ(component.apiType(), MFn::kCurveEPComponent);
            ASSERT_EQ(fn.elementCount(), 3);
            EXPECT_EQ(fn.element(0), 1);
            EXPECT_EQ(fn.element(2), 3);
        }
    }
}

TEST_F(EditGuidesShapes, DeletingComponentsChangesNothing)
{
    EditGuidesShape* shape = MakeShape(4);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    MObjectArray components;
    MDoubleArray undo;
    EXPECT_FALSE(shape->deleteComponents(components, undo));
    MFnSingleIndexedComponent fn;
    components.append(fn.create(MFn::kMeshPolygonComponent));
    fn.addElement(1);
    components.append(fn.create(MFn::kCurveEPComponent));
    EXPECT_TRUE(shape->deleteComponents(components, undo));
    EXPECT_TRUE(shape->undeleteComponents(components, undo));
    EXPECT_EQ(shape->GetOutputHair()->GetStrandCount(), 4);
}

TEST_F(EditGuidesShapes, OffsetDirectionsFollowTheGuides)
{
    EditGuidesShape* shape = MakeShape(2);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    MFnSingleIndexedComponent fn;
    MObject component = fn.create(MFn::kCurveEPComponent);
    fn.addElement(1);
    MVectorArray directions;
    ASSERT_TRUE(shape->vertexOffsetDirection(component, directions, MPxSurfaceShape::kNormal, true, nullptr));
    ASSERT_EQ(directions.length(), 1u);
    EXPECT_NEAR(directions[0].y, 1.0, 1e-6) << "the guides grow along +Y";
    directions.clear();
    ASSERT_TRUE(shape->vertexOffsetDirection(component, directions, MPxSurfaceShape::kUVNTriad, true, nullptr));
    ASSERT_EQ(directions.length(), 3u);
    EXPECT_NEAR(directions[0] * directions[2], 0.0, 1e-6);
    EXPECT_NEAR(directions[1] * directions[2], 0.0, 1e-6);
    EXPECT_NEAR(directions[0].length(), 1.0, 1e-6);
    MObject guides = fn.create(MFn::kMeshPolygonComponent);
    EXPECT_FALSE(shape->vertexOffsetDirection(guides, directions, MPxSurfaceShape::kNormal, true, nullptr));
}

TEST_F(EditGuidesShapes, SelectionFromGuidesSelectsStrandsOrTheShape)
{
    EditGuidesShape* shape = MakeShape(5);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    Hair guides;
    guides.Assign(*shape->GetOutputHair());
    ASSERT_TRUE(shape->SetMayaSelectionFromGuides(guides));
    MSelectionList active, hilite;
    MGlobal::getActiveSelectionList(active);
    MGlobal::getHiliteList(hilite);
    ASSERT_EQ(active.length(), 1u);
    MDagPath path;
    MObject component;
    active.getDagPath(0, path, component);
    EXPECT_TRUE(component.isNull()) << "no selected strand: the shape itself";
    EXPECT_EQ(hilite.length(), 1u);

    const unsigned ids[] = {1, 3};
    guides.SetSelectedStrandIds(ids, 2);
    ASSERT_TRUE(shape->SetMayaSelectionFromGuides(guides));
    MGlobal::getActiveSelectionList(active);
    ASSERT_TRUE(active.getDagPath(0, path, component));
    MFnSingleIndexedComponent fn(component);
    EXPECT_EQ(component.apiType(), MFn::kMeshPolygonComponent);
    ASSERT_EQ(fn.elementCount(), 2);
    EXPECT_EQ(fn.element(0), 1);
    EXPECT_EQ(fn.element(1), 3);
}

TEST_F(EditGuidesShapes, SelectingByGroupTakesTheWholeGroup)
{
    EditGuidesShape* shape = MakeShape(6);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    ASSERT_TRUE(Mel("setAttr eg.sbg 1"));
    Hair guides;
    guides.Assign(*shape->GetOutputHair());
    guides.SetHasStrandGroups(true);
    const int groups[] = {0, 3, 0, 3, 3, 0};
    ASSERT_TRUE(guides.SetStrandGroups(0, 6, groups));
    const struct
    {
        unsigned selected;
        std::set<int> expected;
    } cases[] = {{1, {1, 3, 4}}, {2, {2}}};
    for (const auto& c : cases)
    {
        guides.SetSelectedStrandIds(&c.selected, 1);
        ASSERT_TRUE(shape->SetMayaSelectionFromGuides(guides));
        MSelectionList active;
        MGlobal::getActiveSelectionList(active);
        MDagPath path;
        MObject component;
        ASSERT_TRUE(active.getDagPath(0, path, component));
        MFnSingleIndexedComponent fn(component);
        std::set<int> selected;
        for (int e = 0; e < fn.elementCount(); ++e)
        {
            selected.insert(fn.element(e));
        }
        EXPECT_EQ(selected, c.expected) << "strand " << c.selected;
    }
}

TEST_F(EditGuidesShapes, ASelectionChangeIsRecordedOnce)
{
    EditGuidesShape* shape = MakeShape(4);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    ASSERT_TRUE(Mel("select -r eg.f[1:2]"));
    const GuidesDeltaData* first = Delta(*shape);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDelta().GetSelectedStrandIds(), (GuidesDelta::IdSet{1, 2}));
    EXPECT_TRUE(first->GetDelta().IsSelectionChanged());
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    EXPECT_EQ(shape->GetEditableStrandIndices(), (std::vector<int>{1, 2})) << "the recorded selection applies";

    ASSERT_TRUE(Mel("select -r eg.f[1:2]"));
    EXPECT_EQ(Delta(*shape), first) << "the same strands again leave the delta alone";

    shape->SetIgnoreSelectionChanges(true);
    ASSERT_TRUE(Mel("select -r eg.f[3]"));
    EXPECT_EQ(Delta(*shape), first) << "ignored while a tool runs";
    EXPECT_EQ(Delta(*shape)->GetDelta().GetSelectedStrandIds(), (GuidesDelta::IdSet{1, 2}));
    shape->SetIgnoreSelectionChanges(false);
    ASSERT_TRUE(Mel("select -r eg.f[3]"));
    EXPECT_EQ(Delta(*shape)->GetDelta().GetSelectedStrandIds(), (GuidesDelta::IdSet{3}));
}

TEST_F(EditGuidesShapes, ASelectionChangeRecordsTheControlPointFalloffOfEveryGuide)
{
    EditGuidesShape* shape = MakeShape(4);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    // Guides of 4 points; vertex j lies at j / 4 along its guide, its value 0.5 + 0.5 cos(pi e / influence) for its
    // distance e from the control point (the root keeps 0).
    const struct
    {
        const char* position;
        const char* selection;
        std::vector<float> values;
    } cases[] = {
        {"0.5", "eg.f[1]", {0.0f, 0.853553f, 1.0f, 0.853553f}},
        {"1", "eg.f[2:3]", {0.0f, 0.146447f, 0.5f, 0.853553f}},
        // The same strands again: nothing is recorded, so the falloff of the earlier position stays.
        {"0.5", "eg.f[2:3]", {0.0f, 0.146447f, 0.5f, 0.853553f}},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel(std::string("setAttr eg.cpp ") + c.position) && Mel(std::string("select -r ") + c.selection));
        const auto& changes = Delta(*shape)->GetDelta().GetVertexDataChanges();
        ASSERT_EQ(changes.size(), 4u) << "one change per guide, replaced by the next selection";
        for (const auto& change : changes)
        {
            const std::vector<float>& values = change.channels.at(0);
            ASSERT_EQ(values.size(), c.values.size()) << c.selection;
            for (std::size_t j = 0; j < values.size(); ++j)
            {
                EXPECT_NEAR(values[j], c.values[j], 1e-5f)
                    << c.selection << ", strand " << change.strandId << ", vertex " << j;
            }
        }
    }
}

TEST_F(EditGuidesShapes, HiddenStrandsAreNotEditable)
{
    EditGuidesShape* shape = MakeShape(4);
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    Hair guides;
    guides.Assign(*shape->GetOutputHair());
    const unsigned selected[] = {0, 1, 2};
    const unsigned hidden[] = {1};
    const unsigned frozen[] = {2};
    guides.SetSelectedStrandIds(selected, 3);
    guides.SetHiddenStrandIds(hidden, 1);
    guides.SetFrozenStrandIds(frozen, 1);
    MDataBlock block = shape->forceCache();
    shape->UpdateEditableStrandIndices(guides, block);
    EXPECT_EQ(shape->GetEditableStrandIndices(), (std::vector<int>{0}));
}

TEST_F(EditGuidesShapes, ToolsFindTheShapeInTheHiliteOrSelection)
{
    ASSERT_NE(MakeShape(2), nullptr);
    MObject node;
    ASSERT_TRUE(Mel("select -cl"));
    EXPECT_FALSE(GetSelectedGuidesShapeForManipulation(node));
    EXPECT_TRUE(Shown(0, "Select the strands object to brush."));
    ASSERT_TRUE(Mel("select -r eg"));
    ASSERT_TRUE(GetSelectedGuidesShapeForManipulation(node));
    EXPECT_EQ(node, Node("eg"));
}

TEST_F(EditGuidesShapes, AShapeOutsideAStackIsDrawnWhileItsGuidesAreEdited)
{
    ASSERT_NE(MakeShape(2), nullptr);
    ASSERT_TRUE(Mel("createNode EditGuidesShape -n loose") && Mel("createNode HairShape -n looseHair"));
    ASSERT_TRUE(Mel("select -cl"));
    const struct
    {
        const char* shape;
        int editMode;
        bool drawn;
    } cases[] = {
        {"loose", 0, false}, {"loose", 1, true},      {"loose", 3, true},
        {"eg", 0, true},     {"looseHair", 0, false}, {"loose", 0, false},
    };
    for (const auto& c : cases)
    {
        if (std::string(c.shape) != "looseHair")
        {
            ASSERT_TRUE(Mel(std::string("setAttr ") + c.shape + ".em " + std::to_string(c.editMode)));
        }
        EXPECT_EQ(IsStackNodeDisplayed(Node(c.shape)), c.drawn) << c.shape << " in edit mode " << c.editMode;
    }
}

TEST_F(EditGuidesShapes, UserBrushFolderIsListedWithoutRunningAnything)
{
    const std::filesystem::path folder = scratch_.File("brushes");
    std::filesystem::create_directories(folder);
    for (const char* name : {"b.py", "a.py", "notes.txt"})
    {
        std::ofstream(folder / name) << "open('" << scratch_.File("ran") << "', 'w')\n";
    }
    std::vector<std::wstring> files = {L"kept"};
    ASSERT_TRUE(ListDirectoryMaya::Get().ListFiles(folder.wstring(), L"*.py", files));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], L"kept");
    EXPECT_EQ(files[1], (folder / "a.py").wstring()) << "folder and name joined by a separator";
    EXPECT_EQ(files[2], (folder / "b.py").wstring());
    std::vector<std::wstring> none;
    EXPECT_TRUE(ListDirectoryMaya::Get().ListFiles(folder.wstring(), L"*.mel", none));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("ran")));

    ASSERT_NE(MakeShape(1), nullptr);
    EXPECT_EQ(MelString("getAttr eg.ubl"), "") << "no brush scripts beside the plug-in";
    EXPECT_EQ(MelNumber("getAttr eg.ub"), -1.0);
}

TEST_F(EditGuidesShapes, ADeleteNodeOnTheInputIsTakenOutWithoutAnUndo)
{
    EditGuidesShape* shape = MakeShape(3);
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Mel("createNode transform -n unrelated"));
    ASSERT_TRUE(Mel("createNode deleteComponent -n dc; connectAttr source.outputGuides dc.inputGeometry"));
    ASSERT_TRUE(Mel("connectAttr -f dc.outputGeometry eg.inputStrands"));
    messages.clear();
    EXPECT_GE(MHostProcessIdleEvents(), 1);
    EXPECT_FALSE(NodeExists("dc")) << "the delete node is taken out";
    EXPECT_EQ(MelString("listConnections -source true -destination false -plugs true eg.inputStrands"),
              "source.outputGuides")
        << "what fed it feeds the shape again";
    EXPECT_TRUE(NodeExists("unrelated")) << "no unrelated step was undone";
    EXPECT_TRUE(Shown(1, "Cannot delete hair strands with Delete command"));
    ASSERT_NE(shape->GetOutputHair(), nullptr);
    EXPECT_EQ(shape->GetOutputHair()->GetStrandCount(), 3);
}

} // namespace EditGuidesShapeTests
