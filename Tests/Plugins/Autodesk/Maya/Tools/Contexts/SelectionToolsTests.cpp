// The strand selection and isolate-hair tools without picking: their context commands' defaults, targets and
// rate flags, and HvIsolateHair as scripts call it, with undo and redo. Picks are tested under a virtual display
// (Viewport/SelectionToolPickTests.cpp).
#include "Tests/Plugins/Autodesk/Maya/HairShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/IsolateHairManipulatorContext.h"

#include <maya/MFnIntArrayData.h>
#include <maya/MHostContext.h>

namespace SelectionToolsTests
{
using namespace HairShapeTestSupport;

class SelectionTools : public ShapeTest
{
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
        ASSERT_TRUE(Mel("createNode hairSource -n src; setAttr src.count 12"));
        ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; connectAttr src.outputGuides hfg.inputGuides"));
        ASSERT_TRUE(Mel("createNode EditGuidesShape -n eg; createNode transform -n plain"));
        ASSERT_TRUE(Mel("setAttr hfg.isolatedVisibilityRate 0.75; setAttr hfg.culledVisibilityRate 0.25"));
    }
    static std::string Text(const std::string& command)
    {
        MString value;
        MGlobal::executeCommand(MString(command.c_str()), value);
        return value.asChar();
    }
    static double Number(const std::string& command)
    {
        double value = -100.0;
        MGlobal::executeCommand(MString(command.c_str()), value);
        return value;
    }
    /// The node's isolated strand ids; {-1} for a null value.
    static std::vector<int> Ids(const std::string& node = "hfg")
    {
        MObject data;
        GetPlugByName(node + ".isolatedStrandIds").getValue(data);
        if (data.isNull())
            return {-1};
        MIntArray values;
        MFnIntArrayData(data).copyTo(values);
        std::vector<int> ids;
        for (unsigned i = 0; i < values.length(); ++i)
            ids.push_back(values[i]);
        // The node keeps its ids as a set.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static float Rate(const char* plug) { return GetPlugByName(std::string("hfg.") + plug).asFloat(); }
};

TEST_F(SelectionTools, ContextsStartWithTheirTitlesHelpAndMode)
{
    const struct
    {
        const char* command;
        const char* title;
        const char* help;
        const char* image;
        const char* className;
    } tools[] = {
        {"HvHairSelectionTool", "Select Hair", "Select hair", "HvHairSelectionContext.xpm", "HvHairSelectionContext"},
        {"HvIsolateHairTool", "Isolate Hair", "Select hair strands to isolate in the viewport",
         "HvIsolateHairContext.xpm", "HvIsolateHairContext"},
    };
    for (const auto& tool : tools)
    {
        const std::string name = Text(tool.command);
        MPxContext* context = MHostFindContext(name.c_str());
        ASSERT_NE(context, nullptr) << tool.command;
        EXPECT_EQ(context->hostTitle(), tool.title);
        EXPECT_EQ(context->hostHelp(), tool.help);
        EXPECT_EQ(context->getImage(MPxContext::kImage1), tool.image);
        MString className;
        context->getClassName(className);
        EXPECT_EQ(className, tool.className);
        EXPECT_EQ(Number(std::string(tool.command) + " -q -m " + name), 0.0) << "lasso";
        EXPECT_EQ(Text(std::string(tool.command) + " -q -h " + name), tool.help);
        ASSERT_TRUE(Mel(std::string(tool.command) + " -e -mode 4 " + name));
        EXPECT_EQ(Number(std::string(tool.command) + " -q -mode " + name), 1.0) << "4 modulo 3";
    }
}

TEST_F(SelectionTools, EachToolTakesOnlyItsOwnKindOfTarget)
{
    const struct
    {
        const char* command;
        const char* good;
        const char* wrong;
    } tools[] = {{"HvHairSelectionTool", "eg", "hfg"}, {"HvIsolateHairTool", "hfg", "eg"}};
    for (const auto& tool : tools)
    {
        const std::string name = Text(tool.command);
        const std::string edit = std::string(tool.command) + " -e -tn ";
        EXPECT_FALSE(Mel(edit + tool.wrong + " " + name)) << tool.command;
        EXPECT_EQ(MHostFindContext(name.c_str())->hostHelp(), HvSelectionContext::InvalidTargetHelp);
        EXPECT_FALSE(Mel(edit + "plain " + name));
        ASSERT_TRUE(Mel(edit + tool.good + " " + name));
        EXPECT_EQ(Text(std::string(tool.command) + " -q -tn " + name), tool.good);
        EXPECT_NE(MHostFindContext(name.c_str())->hostHelp(), HvSelectionContext::InvalidTargetHelp);
    }
}

TEST_F(SelectionTools, TheIsolateToolReadsAndSetsTheTargetsRates)
{
    const std::string name = Text("HvIsolateHairTool");
    EXPECT_DOUBLE_EQ(Number("HvIsolateHairTool -q -ivr " + name), 1.0) << "no target";
    EXPECT_DOUBLE_EQ(Number("HvIsolateHairTool -q -cvr " + name), 0.0);
    ASSERT_TRUE(Mel("HvIsolateHairTool -e -ivr 0.5 " + name)) << "no target: nothing to set";
    ASSERT_TRUE(Mel("HvIsolateHairTool -e -tn hfg " + name));
    EXPECT_DOUBLE_EQ(Number("HvIsolateHairTool -q -ivr " + name), 0.75);
    EXPECT_DOUBLE_EQ(Number("HvIsolateHairTool -q -cvr " + name), 0.25);
    ASSERT_TRUE(Mel("HvIsolateHairTool -e -ivr 0.5 -cvr 0.125 " + name));
    EXPECT_FLOAT_EQ(Rate("isolatedVisibilityRate"), 0.5f);
    EXPECT_FLOAT_EQ(Rate("culledVisibilityRate"), 0.125f);
}

TEST_F(SelectionTools, EnteringTheIsolateToolFindsTheGeneratorInTheSelectedStack)
{
    ASSERT_TRUE(Mel("createNode HairShape -n hairShape; connectAttr hfg.outputHair hairShape.inputHair"));
    ASSERT_TRUE(Mel("select -r hairShape; setToolTo `HvIsolateHairTool`"));
    EXPECT_EQ(Text("HvIsolateHairTool -q -tn `currentCtx`"), "hfg");
    auto* context = dynamic_cast<IsolateHairManipulatorContext*>(MHostFindContext(Text("currentCtx").c_str()));
    ASSERT_NE(context, nullptr);
    EXPECT_FLOAT_EQ(context->GetIsolatedVisibilityRate(), 0.75f);
}

TEST_F(SelectionTools, IsolateHairWritesIdsAndGivenRatesAndUndoRestoresThem)
{
    const struct
    {
        const char* command;
        std::vector<int> ids;
        float isolated;
        float culled;
    } steps[] = {
        {"HvIsolateHair 2 4 9 hfg", {4, 9}, 0.75f, 0.25f},                          // no flags: rates stay
        {"HvIsolateHair -ivr 0.5 -cvr 0.125 3 2 4 9 hfg", {2, 4, 9}, 0.5f, 0.125f}, // rates given
        {"HvIsolateHair -cvr 0 0 hfg", {-1}, 0.5f, 0.0f},                           // no ids: a null value
    };
    for (const auto& step : steps)
    {
        ASSERT_TRUE(Mel(step.command)) << step.command;
        EXPECT_EQ(Ids(), step.ids) << step.command;
        EXPECT_FLOAT_EQ(Rate("isolatedVisibilityRate"), step.isolated) << step.command;
        EXPECT_FLOAT_EQ(Rate("culledVisibilityRate"), step.culled) << step.command;
    }
    for (int i = 2; i >= 0; --i)
    {
        ASSERT_TRUE(Mel("undo"));
        const bool first = i == 0;
        EXPECT_EQ(Ids(), first ? std::vector<int>{-1} : steps[i - 1].ids) << i;
        EXPECT_FLOAT_EQ(Rate("isolatedVisibilityRate"), first ? 0.75f : steps[i - 1].isolated) << i;
        EXPECT_FLOAT_EQ(Rate("culledVisibilityRate"), first ? 0.25f : steps[i - 1].culled) << i;
    }
    ASSERT_TRUE(Mel("redo; redo"));
    EXPECT_EQ(Ids(), (std::vector<int>{2, 4, 9}));
    EXPECT_FLOAT_EQ(Rate("culledVisibilityRate"), 0.125f);
}

TEST_F(SelectionTools, IsolateHairRefusesArgumentsThatDoNotAddUp)
{
    for (const char* command :
         {"HvIsolateHair", "HvIsolateHair 2 4 hfg", "HvIsolateHair 1 4 5 hfg", "HvIsolateHair x hfg",
          "HvIsolateHair 1 four hfg", "HvIsolateHair 1 4 nothing", "HvIsolateHair -ivr high 1 4 hfg"})
    {
        EXPECT_FALSE(Mel(command)) << command;
        EXPECT_EQ(Ids(), std::vector<int>{-1}) << command;
    }
    EXPECT_FLOAT_EQ(Rate("isolatedVisibilityRate"), 0.75f);
}

TEST_F(SelectionTools, UndoPutsBackOnlyTheRatesItRead)
{
    ASSERT_TRUE(Mel("createNode transform -n bare; addAttr -ln isolatedStrandIds -dt Int32Array bare"));
    ASSERT_TRUE(Mel("HvIsolateHair -ivr 0.5 2 1 2 bare"));
    EXPECT_EQ(Ids("bare"), (std::vector<int>{1, 2}));
    EXPECT_NO_THROW(ASSERT_TRUE(Mel("undo")));
    EXPECT_EQ(Ids("bare"), std::vector<int>{-1});
}

} // namespace SelectionToolsTests
