// The selection context base with a recording tool: which nodes it takes as target, the regions it records from
// the mouse (lasso, marquee, circle) and hands over on release, what it draws in Viewport 2.0 while dragging, and
// the context command's flags.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContextCommand.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MEvent.h>
#include <maya/MFrameContext.h>
#include <maya/MHostContext.h>
#include <maya/MUIDrawManager.h>

namespace HvSelectionContextTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Testing::Mel;

/// Accepts the node types and attributes it is given and keeps every region handed over on release.
class RecordingContext : public HvSelectionContext
{
public:
    void GetTargetNodeTypes(MStringArray& result) const override { result = types; }
    void GetRequiredAttributes(MStringArray& result) const override { result = attributes; }
    MStatus FinalizeSelection(MEvent&) override
    {
        regions.push_back(GetContour());
        clicks.push_back(IsClick());
        return MS::kSuccess;
    }

    MStringArray types;
    MStringArray attributes;
    std::vector<MPointArray> regions;
    std::vector<bool> clicks;
};

class RecordingContextCommand : public HvSelectionContextCommand
{
public:
    static void* Create() { return new RecordingContextCommand(); }
    MPxContext* makeObj() override
    {
        auto* context = new RecordingContext();
        context->types.append("transform");
        context->SetHelpString("Pick parts");
        context_ = context;
        return context;
    }
};

class SelectionContextBase : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Mel("createNode transform -n first; createNode transform -n second; createNode time -n clock"));
        context.SetHelpString("Pick parts");
    }
    static MString Name(const MObject& node) { return node.isNull() ? MString() : GetObjectName(node, false); }
    /// Press, drags and release at the points, with the legacy handlers.
    MStatus Gesture(const std::vector<MPoint>& points)
    {
        MEvent press(short(points.front().x), short(points.front().y));
        context.doPress(press);
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
        {
            MEvent drag(short(points[i].x), short(points[i].y));
            context.doDrag(drag);
        }
        MEvent release(short(points.back().x), short(points.back().y));
        return context.doRelease(release);
    }

    RecordingContext context;
};

TEST_F(SelectionContextBase, TakesOnlyNodesOfItsTypesWithItsAttributes)
{
    const struct
    {
        const char* node;
        std::vector<const char*> types;
        std::vector<const char*> attributes;
        bool accepted;
    } cases[] = {
        {"first", {}, {}, true},                                 // no types: every type
        {"first", {"time", "transform"}, {}, true},              // one of the types
        {"clock", {"transform"}, {}, false},                     // another type
        {"first", {"transform"}, {"translateX"}, true},          // with the attribute
        {"first", {"transform"}, {"translateX", "nope"}, false}, // one attribute missing
        {"missing", {}, {}, false},                              // no node at all
    };
    for (const auto& c : cases)
    {
        RecordingContext tool;
        tool.SetHelpString("Pick parts");
        for (const char* type : c.types)
            tool.types.append(type);
        for (const char* attribute : c.attributes)
            tool.attributes.append(attribute);
        const MStatus status = tool.SetTargetNode(GetDepNodeByName(c.node));
        EXPECT_EQ(bool(status), c.accepted) << c.node;
        EXPECT_EQ(tool.HasTargetNode(), c.accepted) << c.node;
        EXPECT_EQ(tool.hostHelp(), c.accepted ? MString("Pick parts") : MString(HvSelectionContext::InvalidTargetHelp))
            << c.node;
        if (!c.accepted)
        {
            EXPECT_EQ(status.errorString(), MString(HvSelectionContext::InvalidTargetHelp));
        }
    }
}

TEST_F(SelectionContextBase, ARefusedNodeDropsTheTargetAndSettingTheSameOneKeepsIt)
{
    context.types.append("transform");
    ASSERT_TRUE(context.SetTargetNode(GetDepNodeByName("first")));
    ASSERT_TRUE(context.SetTargetNode(GetDepNodeByName("first")));
    EXPECT_EQ(Name(context.GetTargetNode()), "first");
    EXPECT_FALSE(context.SetTargetNode(GetDepNodeByName("clock")));
    EXPECT_FALSE(context.HasTargetNode());
}

TEST_F(SelectionContextBase, EnteringTakesTheFirstFittingSelectedNodeAndLeavingForgetsIt)
{
    context.types.append("transform");
    ASSERT_TRUE(Mel("select -r clock second first"));
    MEvent event;
    context.toolOnSetup(event);
    EXPECT_EQ(Name(context.GetTargetNode()), "second");
    context.toolOffCleanup();
    EXPECT_FALSE(context.HasTargetNode());
    ASSERT_TRUE(Mel("select -r first"));
    context.toolOnSetup(event);
    EXPECT_EQ(Name(context.GetTargetNode()), "first");
    ASSERT_TRUE(Mel("select -r second"));
    context.toolOnSetup(event);
    EXPECT_EQ(Name(context.GetTargetNode()), "first") << "a tool with a target keeps it";
}

TEST_F(SelectionContextBase, RecordsTheRegionOfEachModeAndHandsItOver)
{
    ASSERT_TRUE(context.SetTargetNode(GetDepNodeByName("first")));

    context.SetSelectionMode(HvSelectionContext::Lasso);
    ASSERT_TRUE(Gesture({{100, 100}, {102, 103}, {103, 101}, {104, 104}}));
    ASSERT_EQ(context.regions.back().length(), 1u) << "a mouse standing still within 5 pixels adds no points";
    EXPECT_TRUE(context.clicks.back());
    ASSERT_TRUE(Gesture({{100, 100}, {120, 100}, {120, 130}, {90, 130}}));
    ASSERT_EQ(context.regions.back().length(), 4u);
    EXPECT_TRUE(context.regions.back()[3].isEquivalent(MPoint(90, 130)));
    EXPECT_FALSE(context.clicks.back());

    context.SetSelectionMode(HvSelectionContext::Marquee);
    ASSERT_TRUE(Gesture({{40, 10}, {30, 20}, {20, 50}}));
    const MPointArray& marquee = context.regions.back();
    ASSERT_EQ(marquee.length(), 2u);
    EXPECT_TRUE(marquee[0].isEquivalent(MPoint(20, 50))) << "(left, top)";
    EXPECT_TRUE(marquee[1].isEquivalent(MPoint(40, 10))) << "(right, bottom)";

    context.SetSelectionMode(HvSelectionContext::Circle);
    ASSERT_TRUE(Gesture({{100, 100}, {150, 170}, {110, 100}}));
    const MPointArray& circle = context.regions.back();
    ASSERT_EQ(circle.length(), 8u);
    EXPECT_TRUE(circle[0].isEquivalent(MPoint(110, 100), 1e-9));
    EXPECT_TRUE(circle[2].isEquivalent(MPoint(100, 90), 1e-9)) << "a quarter turn on";
    for (unsigned i = 0; i < circle.length(); ++i)
        EXPECT_NEAR((circle[i] - MPoint(100, 100)).length(), 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(context.GetContourBounds().width(), 20.0);
    EXPECT_EQ(context.regions.size(), 4u);
}

TEST_F(SelectionContextBase, DrawsTheRegionWhileDraggingInViewport2)
{
    ASSERT_TRUE(context.SetTargetNode(GetDepNodeByName("first")));
    MPxContext& tool = context;
    MHWRender::MFrameContext frame;
    const struct
    {
        HvSelectionContext::SelectionMode mode;
        std::size_t primitives;
        std::size_t lastPointCount;
    } cases[] = {
        {HvSelectionContext::Lasso, 2, 2},   // the strip, then the closing line
        {HvSelectionContext::Marquee, 1, 5}, // a closed rectangle
        {HvSelectionContext::Circle, 2, 33}, // the centre point, then the circle
    };
    for (const auto& c : cases)
    {
        context.SetSelectionMode(c.mode);
        MHWRender::MUIDrawManager drawManager;
        MEvent press(10, 10), drag(40, 30);
        tool.doPress(press, drawManager, frame);
        ASSERT_TRUE(tool.doDrag(drag, drawManager, frame));
        const auto& drawn = drawManager.hostPrimitives();
        ASSERT_EQ(drawn.size(), c.primitives) << c.mode;
        EXPECT_EQ(drawn.back().points.size(), c.lastPointCount) << c.mode;
        EXPECT_EQ(drawn.back().lineStyle, MHWRender::MUIDrawManager::kDashed);
        EXPECT_EQ(drawn.back().color, MColor(1.0f, 1.0f, 1.0f, 1.0f));
        EXPECT_EQ(drawManager.drawableCount(), 1u);
        tool.doRelease(drag, drawManager, frame);
    }
}

TEST_F(SelectionContextBase, ADragOrReleaseWithoutAPressDrawsAndPicksNothing)
{
    ASSERT_TRUE(context.SetTargetNode(GetDepNodeByName("first")));
    MPxContext& tool = context;
    MHWRender::MFrameContext frame;
    for (int mode : {HvSelectionContext::Lasso, HvSelectionContext::Marquee, HvSelectionContext::Circle})
    {
        context.SetSelectionMode(unsigned(mode));
        MHWRender::MUIDrawManager drawManager;
        MEvent drag(40, 30);
        EXPECT_NO_THROW(EXPECT_TRUE(tool.doDrag(drag, drawManager, frame)));
        EXPECT_NO_THROW(EXPECT_TRUE(tool.doRelease(drag, drawManager, frame)));
        EXPECT_TRUE(drawManager.hostPrimitives().empty()) << mode;
    }
    EXPECT_TRUE(context.regions.empty());
}

TEST_F(SelectionContextBase, WithoutATargetTheToolSelectsAsMayaDoes)
{
    ASSERT_TRUE(Mel("select -r first"));
    ASSERT_TRUE(Gesture({{300, 300}, {301, 301}}));
    EXPECT_TRUE(context.regions.empty());
    MSelectionList active;
    MGlobal::getActiveSelectionList(active);
    EXPECT_EQ(active.length(), 0u) << "a click on nothing clears the selection";
}

class SelectionContextCommand : public SelectionContextBase
{
protected:
    void SetUp() override
    {
        SelectionContextBase::SetUp();
        MObject pluginObject = MHostCreatePlugin("SelectionContextTest");
        MFnPlugin plugin(pluginObject);
        ASSERT_TRUE(plugin.registerContextCommand("recordingSelectionTool", &RecordingContextCommand::Create));
        MString name;
        ASSERT_TRUE(MGlobal::executeCommand("recordingSelectionTool", name));
        tool = name.asChar();
    }
    std::string Query(const std::string& flag) const
    {
        MString result;
        MGlobal::executeCommand(MString(("recordingSelectionTool -q " + flag + " " + tool).c_str()), result);
        return result.asChar();
    }
    std::string tool;
};

TEST_F(SelectionContextCommand, SetsAndQueriesTitleHelpModeAndTarget)
{
    EXPECT_EQ(Query("-m"), "1") << "a new base context draws marquees";
    const struct
    {
        const char* mode;
        const char* expected;
    } modes[] = {{"0", "0"}, {"2", "2"}, {"4", "1"}, {"3", "0"}};
    for (const auto& m : modes)
    {
        ASSERT_TRUE(Mel(std::string("recordingSelectionTool -e -mode ") + m.mode + " " + tool));
        EXPECT_EQ(Query("-mode"), m.expected) << m.mode;
    }
    ASSERT_TRUE(Mel("recordingSelectionTool -e -t \"Pick\" -h \"Pick some parts\" " + tool));
    EXPECT_EQ(MHostFindContext(tool.c_str())->hostTitle(), "Pick");
    EXPECT_EQ(Query("-h"), "Pick some parts");

    ASSERT_TRUE(Mel("recordingSelectionTool -e -tn second " + tool));
    EXPECT_EQ(Query("-tn"), "second");
    EXPECT_EQ(MHostFindContext(tool.c_str())->hostHelp(), "Pick some parts");
    EXPECT_FALSE(Mel("recordingSelectionTool -e -targetNode clock " + tool));
    EXPECT_EQ(MHostFindContext(tool.c_str())->hostHelp(), HvSelectionContext::InvalidTargetHelp);
    EXPECT_FALSE(Mel("recordingSelectionTool -q -tn " + tool)) << "no target to name";
}

} // namespace HvSelectionContextTests
