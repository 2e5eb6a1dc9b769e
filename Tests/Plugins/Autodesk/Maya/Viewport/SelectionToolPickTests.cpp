// The strand selection and isolate-hair tools picking strands in a panel's pick buffer, seen by the front camera:
// a click takes the front strand only and a marquee hidden ones too, the modifier keys, strand groups and the edit
// mode shape the component selection, and picks isolate strands by id with undo and a journal that replays.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFileIO.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MHostRenderer.h>
#include <maya/MHostViewport.h>
#include <maya/MItSelectionList.h>

#include <algorithm>
#include <string>
#include <vector>

namespace SelectionToolPickTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using HairTestSupport::Vector3;

/// One strand of the guides: where it stands, its id and its group.
struct StrandSpec
{
    float x;
    float z;
    unsigned id;
    int group;
};

/// Five vertical strands from y = 0 to 3: strand 1 hides behind strand 0 as the front camera sees them.
const StrandSpec Strands[] = {{0, 0, 10, 3}, {0, -5, 11, 0}, {4, 0, 4, 3}, {8, 0, 9, 0}, {-4, 0, 2, 5}};
constexpr int StrandCount = 5;

/// outputGuides: the first count strands above (all by default), with their ids and groups.
class PickSource : public MPxNode
{
public:
    static void* Create() { return new PickSource(); }
    static MStatus Initialize()
    {
        // The host computes an output only once an input affecting it is dirty: count is that input.
        MFnNumericAttribute numeric;
        count = numeric.create("count", "c", MFnNumericData::kInt, double(StrandCount));
        MFnTypedAttribute typed;
        outputGuides = typed.create("outputGuides", "outg", GuidesDataTypeId());
        typed.setWritable(false);
        typed.setStorable(false);
        addAttribute(count);
        addAttribute(outputGuides);
        return attributeAffects(count, outputGuides);
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != outputGuides)
        {
            return MS::kUnknownParameter;
        }
        SharedData<GuidesData> data = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
        Hair& hair = *data->GetHairPointer();
        std::vector<std::vector<Vector3>> points;
        std::vector<unsigned> ids;
        std::vector<int> groups;
        const int strands = std::clamp(block.inputValue(count).asInt(), 0, StrandCount);
        for (int i = 0; i < strands; ++i)
        {
            const StrandSpec& s = Strands[i];
            points.push_back({Vector3(s.x, 0, s.z), Vector3(s.x, 1.5f, s.z), Vector3(s.x, 3, s.z)});
            ids.push_back(s.id);
            groups.push_back(s.group);
        }
        HairTestSupport::FillHair(hair, points);
        hair.SetUsesStrandIds(true);
        hair.SetStrandIds(0, strands, ids.data());
        hair.SetHasStrandGroups(true);
        hair.SetStrandGroups(0, strands, groups.data());
        block.outputValue(outputGuides).set(data.get());
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject count, outputGuides;
};
inline MObject PickSource::count;
inline MObject PickSource::outputGuides;

/// The guides feed an edit-guides shape, which feeds a hair-from-guides node passing them on as hair to a hair
/// shape. The front panel is 100 by 100 pixels and takes the input.
class SelectionToolPicks : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!MHostViewportCanDraw(&reason))
        {
            GTEST_SKIP() << "no OpenGL here: " << reason;
        }
        PluginTest::SetUp();
        MHostSetRenderer(true);
        ASSERT_TRUE(Load());
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
        ASSERT_TRUE(Zantiv::Testing::RegisterTestNode<PickSource>("PickTestNodes", "pickSource", MTypeId(0x7f00, 62)));
        ASSERT_TRUE(Mel("createNode pickSource -n src; createNode EditGuidesShape -n eg; "
                        "connectAttr src.outputGuides eg.inputStrands"));
        ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; setAttr hfg.distribution 5; "
                        "connectAttr eg.outputStrands hfg.inputGuides"));
        ASSERT_TRUE(Mel("createNode HairShape -n hairShape; connectAttr hfg.outputHair hairShape.inputHair"));
        ASSERT_TRUE(Mel("hostPanelInput -resize 100 100 modelPanel3"));
        ASSERT_TRUE(M3dView::getM3dViewFromModelPanel("modelPanel3", view));
    }
    void TearDown() override
    {
        if (plugin_.isNull())
        {
            return;
        }
        MFileIO::newFile(true);
        Unload();
        PluginTest::TearDown();
    }
    static bool Mel(const std::string& text) { return bool(Zantiv::Testing::Mel(text)); }
    static std::string Text(const std::string& command)
    {
        MString value;
        MGlobal::executeCommand(MString(command.c_str()), value);
        return value.asChar();
    }
    /// The widget pixel (origin top left) of a strand's middle.
    void Pixel(int strand, int& x, int& y) const
    {
        short vx = 0, vy = 0;
        const StrandSpec& s = Strands[strand];
        view.worldToView(MPoint(s.x, 1.5, s.z), vx, vy);
        x = vx;
        y = view.portHeight() - vy;
    }
    static std::string Input(const std::string& kind, int x, int y, const std::string& modifiers)
    {
        return "hostPanelInput -" + kind + " " + std::to_string(x) + " " + std::to_string(y) +
               (modifiers.empty() ? "" : " -mod " + modifiers) + " modelPanel3";
    }
    bool Click(int strand, const std::string& modifiers = "") const
    {
        int x = 0, y = 0;
        Pixel(strand, x, y);
        return Mel(Input("press", x, y, modifiers)) && Mel(Input("release", x, y, modifiers));
    }
    /// A marquee around the strands from first to last (by their pixels, 6 pixels wide on each side).
    bool Marquee(int first, int last, const std::string& modifiers = "") const
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Pixel(first, x0, y0);
        Pixel(last, x1, y1);
        const int left = std::min(x0, x1) - 6, right = std::max(x0, x1) + 6;
        return Mel(Input("press", left, y0 - 6, modifiers)) && Mel(Input("drag", right, y0 + 6, modifiers)) &&
               Mel(Input("release", right, y0 + 6, modifiers));
    }
    /// A click where no strand is.
    bool ClickNothing() const { return Mel(Input("press", 5, 5, "")) && Mel(Input("release", 5, 5, "")); }
    /// The strand indices selected as components of the edit-guides shape, and their component type.
    static std::vector<int> SelectedStrands(MFn::Type* type = nullptr)
    {
        std::vector<int> strands;
        MSelectionList list;
        MGlobal::getActiveSelectionList(list);
        for (MItSelectionList it(list); !it.isDone(); it.next())
        {
            MDagPath path;
            MObject component;
            if (!it.getDagPath(path, component) || component.isNull())
                continue;
            if (type != nullptr)
                *type = component.apiType();
            MIntArray elements;
            MFnSingleIndexedComponent(component).getElements(elements);
            for (unsigned i = 0; i < elements.length(); ++i)
                strands.push_back(elements[i]);
        }
        std::sort(strands.begin(), strands.end());
        return strands;
    }
    static std::vector<int> IsolatedIds()
    {
        std::vector<int> ids;
        MObject data;
        GetPlugByName("hfg.isolatedStrandIds").getValue(data);
        if (data.isNull())
            return {-1};
        MIntArray values;
        MFnIntArrayData(data).copyTo(values);
        for (unsigned i = 0; i < values.length(); ++i)
            ids.push_back(values[i]);
        // The node keeps its ids as a set.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    M3dView view;
};

TEST_F(SelectionToolPicks, AClickSelectsTheFrontStrandAndAMarqueeHiddenOnesToo)
{
    ASSERT_TRUE(Mel("setToolTo `HvHairSelectionTool`; HvHairSelectionTool -e -tn eg `currentCtx`"));
    ASSERT_TRUE(Click(0));
    MFn::Type type = MFn::kInvalid;
    EXPECT_EQ(SelectedStrands(&type), std::vector<int>{0});
    EXPECT_EQ(int(type), 548) << "whole strands outside the Strand edit mode";
    ASSERT_TRUE(Mel("HvHairSelectionTool -e -m 1 `currentCtx`"));
    ASSERT_TRUE(Marquee(0, 0));
    EXPECT_EQ(SelectedStrands(), (std::vector<int>{0, 1}));
    ASSERT_TRUE(Mel("setAttr eg.editMode 2"));
    ASSERT_TRUE(Click(3));
    EXPECT_EQ(SelectedStrands(&type), std::vector<int>{3});
    EXPECT_EQ(int(type), 533) << "the Strand edit mode's components";
}

TEST_F(SelectionToolPicks, ModifierKeysAddRemoveAndToggleWithUndo)
{
    ASSERT_TRUE(Mel("setToolTo `HvHairSelectionTool`; HvHairSelectionTool -e -tn eg `currentCtx`"));
    const struct
    {
        int strand;
        const char* modifiers;
        std::vector<int> expected;
    } steps[] = {
        {2, "", {2}},              // none replaces
        {3, "shift", {2, 3}},      // Shift toggles on
        {3, "shift", {2}},         // and off
        {4, "ctrl+shift", {2, 4}}, // Shift and Control add
        {2, "ctrl", {4}},          // Control removes
    };
    for (const auto& step : steps)
    {
        ASSERT_TRUE(Click(step.strand, step.modifiers));
        EXPECT_EQ(SelectedStrands(), step.expected) << step.strand << " " << step.modifiers;
    }
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(SelectedStrands(), (std::vector<int>{2, 4}));
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(SelectedStrands(), std::vector<int>{4});
    ASSERT_TRUE(ClickNothing());
    EXPECT_TRUE(SelectedStrands().empty()) << "a pick of nothing replaces the selection by no strands";
}

TEST_F(SelectionToolPicks, AStrandOfAGroupBringsItsGroupOnceAndGroupZeroStandsAlone)
{
    ASSERT_TRUE(Mel("setAttr eg.selectByGroup 1"));
    ASSERT_TRUE(Mel("setToolTo `HvHairSelectionTool`; HvHairSelectionTool -e -tn eg `currentCtx`"));
    ASSERT_TRUE(Click(2));
    EXPECT_EQ(SelectedStrands(), (std::vector<int>{0, 2})) << "group 3";
    ASSERT_TRUE(Click(3, "shift"));
    EXPECT_EQ(SelectedStrands(), (std::vector<int>{0, 2, 3})) << "group 0 adds its strand alone";
    ASSERT_TRUE(Click(2, "shift"));
    EXPECT_EQ(SelectedStrands(), std::vector<int>{3}) << "Shift takes the whole group off again";
}

TEST_F(SelectionToolPicks, PicksIsolateStrandsByIdWithUndoAndAJournalThatReplays)
{
    ASSERT_TRUE(Mel("setAttr hfg.isolatedVisibilityRate 0.75; setAttr hfg.culledVisibilityRate 0.25"));
    ASSERT_TRUE(Mel("select -r hfg; setToolTo `HvIsolateHairTool`"));
    ASSERT_EQ(Text("HvIsolateHairTool -q -tn `currentCtx`"), "hfg");
    ASSERT_TRUE(Mel("HvIsolateHairTool -e -m 1 `currentCtx`"));
    ASSERT_TRUE(Marquee(2, 3));
    EXPECT_EQ(IsolatedIds(), (std::vector<int>{4, 9}));
    EXPECT_FLOAT_EQ(float(GetPlugByName("hfg.isolatedVisibilityRate").asFloat()), 0.75f);
    EXPECT_FLOAT_EQ(float(GetPlugByName("hfg.culledVisibilityRate").asFloat()), 0.25f);
    const std::string journal = Text("undoInfo -q -undoName");
    EXPECT_EQ(journal, "HvIsolateHair -ivr 0.75 -cvr 0.25 2 4 9 hfg");
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(IsolatedIds(), std::vector<int>{-1}) << "nothing was isolated before";
    EXPECT_FLOAT_EQ(float(GetPlugByName("hfg.isolatedVisibilityRate").asFloat()), 0.75f);
    ASSERT_TRUE(Mel(journal));
    EXPECT_EQ(IsolatedIds(), (std::vector<int>{4, 9})) << "the journal replays";
}

TEST_F(SelectionToolPicks, ControlPicksTakeStrandsOutOfTheIsolation)
{
    ASSERT_TRUE(Mel("setAttr hfg.culledVisibilityRate 1"));
    ASSERT_TRUE(Mel("select -r hfg; setToolTo `HvIsolateHairTool`"));
    const std::string before = Text("undoInfo -q -undoName");
    ASSERT_TRUE(Click(2, "ctrl"));
    EXPECT_EQ(IsolatedIds(), std::vector<int>{-1}) << "with nothing isolated a Control-pick changes nothing";
    EXPECT_EQ(Text("undoInfo -q -undoName"), before);

    ASSERT_TRUE(Mel("HvIsolateHair 3 2 4 9 hfg"));
    ASSERT_TRUE(Click(2, "ctrl"));
    EXPECT_EQ(IsolatedIds(), (std::vector<int>{2, 9}));
    ASSERT_TRUE(ClickNothing());
    EXPECT_EQ(IsolatedIds(), std::vector<int>{-1}) << "a pick of nothing isolates nothing";
}

} // namespace SelectionToolPickTests
