// The sub-selection tools on clump nodes over hair grown from a plane and on a hair-from-mesh-strips node over a
// strip: how a pick combines with the old selection, the journaled edit a script runs (with its undo, redo and GUI
// procedure), what the edit refuses, the tool's one manipulator per target and the selection level it gives back,
// and what the clump and mesh-strip manipulators draw and pick.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromMeshStripsNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/SubSelectionTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/ClumpManipulatorNodes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/MeshStripManipulatorNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/M3dView.h>
#include <maya/MHostContext.h>
#include <maya/MUIDrawManager.h>

#include <string>
#include <vector>

namespace SubSelectionToolsTests
{
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Testing::Mel;
using Modifiers = SubSelectionManipulatorContext::Modifiers;

template <class T>
T& Node(const char* name)
{
    return *dynamic_cast<T*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
}

std::string Text(const std::string& command)
{
    MString value;
    MGlobal::executeCommand(MString(command.c_str()), value);
    return value.asChar();
}

TEST(SubSelectionCombination, ModifiersCombineTheRegionWithTheOldSelection)
{
    const std::vector<bool> region = {true, true, false, false};
    const std::vector<bool> old = {true, false, true, false};
    struct Case
    {
        const char* name;
        Modifiers modifiers;
        std::vector<bool> old;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"none replaces", {false, false, false}, old, region},
        {"Shift toggles", {true, true, false}, old, {false, true, true, false}},
        {"Control removes", {true, false, true}, old, {false, false, true, false}},
        {"Control+Shift adds", {true, true, true}, old, {true, true, true, false}},
        {"another modifier replaces", {true, false, false}, old, region},
        {"another size replaces", {true, true, false}, {true}, region},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SubSelectionManipulatorContext::CombineSelection(region, c.old, c.modifiers), c.expected) << c.name;
    }
}

class SubSelectionTools : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0;"
                        "createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh;"
                        "setAttr gfm.count 20;"
                        "createNode HairFromGuidesNode -n hfg; setAttr hfg.renderCount 60;"
                        "connectAttr planeShape.outMesh hfg.distributionMesh;"
                        "connectAttr gfm.outputGuides hfg.inputGuides"));
        AddClumpNode("clump");
        // Records the calls of the GUI procedure.
        ASSERT_TRUE(Mel("global string $guiCalls = \"\";"
                        "global proc HvUpdateSelectedClumpHairGui(string $node) "
                        "{ global string $guiCalls; $guiCalls += $node + \" \"; }"));
    }

    static void AddClumpNode(const std::string& name)
    {
        ASSERT_TRUE(Mel("createNode ClumpNode -n " + name + "; connectAttr hfg.outputHair " + name +
                        ".inputStrands; connectAttr planeShape.outMesh " + name + ".distributionMesh; getAttr -type " +
                        name + ".outputStrands"));
    }

    /// Makes a new context of the tool current and answers it.
    template <class TContext>
    static TContext* StartTool(const std::string& contextCommand)
    {
        const std::string name = Text(contextCommand);
        if (!Mel("setToolTo " + name))
        {
            return nullptr;
        }
        return dynamic_cast<TContext*>(MHostFindContext(name.c_str()));
    }
};

TEST_F(SubSelectionTools, AJournaledEditSelectsWithoutAManipulatorAndUndoes)
{
    ClumpNode& clump = Node<ClumpNode>("clump");
    clump.SetSubSelection(ClumpNode::ClumpHairLevel, {true});
    ASSERT_TRUE(Mel("HvEditClumpHair 3 1 0 1 clump"));
    EXPECT_EQ(clump.GetSubSelection(ClumpNode::ClumpHairLevel), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Text("undoInfo -q -undoName").rfind("HvEditClumpHair", 0), 0u);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(clump.GetSubSelection(ClumpNode::ClumpHairLevel), (std::vector<bool>{true}));
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(clump.GetSubSelection(ClumpNode::ClumpHairLevel), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Text("global string $guiCalls; $guiCalls = $guiCalls"), "clump clump clump ");
    // Values other than 1 leave a part unselected; the clump level is a selection of its own.
    ASSERT_TRUE(Mel("HvEditClump 2 2 1 clump"));
    EXPECT_EQ(clump.GetSubSelection(ClumpNode::ClumpLevel), (std::vector<bool>{false, true}));
    EXPECT_EQ(clump.GetSubSelection(ClumpNode::ClumpHairLevel), (std::vector<bool>{true, false, true}));
}

TEST_F(SubSelectionTools, EditsOfNodesWithoutPartsAreRefused)
{
    ASSERT_TRUE(Mel("createNode HairShape -n hairShape1"));
    const std::string undoBefore = Text("undoInfo -q -undoName");
    for (const char* command : {"HvEditClumpHair 2 1 1 hairShape1", "HvEditClumpHair 2 1 1 noSuchNode",
                                "HvEditClumpHair 2 1 1", "HvEditClumpHair two 1 1 clump"})
    {
        messages.clear();
        EXPECT_FALSE(Mel(command)) << command;
        EXPECT_TRUE(Shown(2, "")) << command;
        EXPECT_EQ(Text("undoInfo -q -undoName"), undoBefore) << command;
    }
    messages.clear();
    EXPECT_FALSE(Mel("HvEditClumpHair 2 1 1 hairShape1"));
    EXPECT_TRUE(Shown(2, "hairShape1 has no parts to select"));
}

TEST_F(SubSelectionTools, OneManipulatorPerTargetAndTheLevelGoesBackWhereItCameFrom)
{
    AddClumpNode("clump2");
    ClumpNode& first = Node<ClumpNode>("clump");
    ClumpNode& second = Node<ClumpNode>("clump2");
    first.SetSelectionLevel(ClumpNode::ClumpLevel);
    ASSERT_TRUE(Mel("select -r clump"));
    auto* context = StartTool<ClumpHairManipulatorContext>("HvClumpHairManipulationTool");
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->HasTargetNode());
    EXPECT_EQ(first.GetSelectionLevel(), ClumpNode::ClumpHairLevel);
    EXPECT_EQ(context->hostManipulators().size(), 1u);
    // The same target again keeps its manipulator.
    ASSERT_TRUE(context->SetTargetNode(GetDepNodeByName("clump")));
    EXPECT_EQ(context->hostManipulators().size(), 1u);
    // Another clump node selected: the tool follows it with a manipulator of its own.
    ASSERT_TRUE(Mel("select -r clump2"));
    ASSERT_NE(context->GetManipulator(), nullptr);
    EXPECT_EQ(context->GetManipulator()->GetTarget(), static_cast<ISubSelectableNode*>(&second));
    EXPECT_EQ(context->hostManipulators().size(), 1u);
    // Leaving the tool (for a tool without a target) gives the level back to the node it was taken from.
    ASSERT_TRUE(Mel("select -cl; setToolTo `HvMeshStripManipulationTool`"));
    EXPECT_EQ(first.GetSelectionLevel(), ClumpNode::ClumpLevel);
    EXPECT_EQ(second.GetSelectionLevel(), 0);
    EXPECT_FALSE(context->HasTargetNode());
    // A node of another type is no target.
    EXPECT_FALSE(context->SetTargetNode(GetDepNodeByName("hfg")));
}

TEST_F(SubSelectionTools, ClumpManipulatorsDrawAndPickTheSameCurves)
{
    // The hair shape gives the clump node's curves their world transform.
    ASSERT_TRUE(Mel("createNode HairShape -n clumpHair; connectAttr clump.outputStrands clumpHair.inputHair"));
    ASSERT_TRUE(Mel("HvEditClumps -c 0 5 3 clump; getAttr -type clump.outputStrands; select -r clump"));
    ClumpNode& clump = Node<ClumpNode>("clump");
    struct Case
    {
        const char* contextCommand;
        const char* edit;
        int level;
    };
    const Case cases[] = {
        {"HvClumpHairManipulationTool", "HvEditClumpHair 2 0 1 clump", ClumpNode::ClumpHairLevel},
        {"HvClumpManipulationTool", "HvEditClump 2 0 1 clump", ClumpNode::ClumpLevel},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.contextCommand);
        auto* context = StartTool<SubSelectionManipulatorContext>(c.contextCommand);
        ASSERT_NE(context, nullptr);
        SubSelectionManipulatorNode* manipulator = context->GetManipulator();
        ASSERT_NE(manipulator, nullptr);
        const std::vector<MPointArray>* points = nullptr;
        const std::vector<std::vector<float>>* coordinates = nullptr;
        if (c.level == ClumpNode::ClumpHairLevel)
        {
            clump.GetStrandDrawData(points, coordinates);
        }
        else
        {
            clump.GetClumpDrawData(points, coordinates);
        }
        ASSERT_GT(coordinates->size(), 1u);
        EXPECT_EQ(manipulator->GetSubObjectCount(), std::int32_t(coordinates->size()));
        ASSERT_TRUE(Mel(c.edit));
        MHWRender::MUIDrawManager drawManager;
        ASSERT_TRUE(MHostDrawManipulators("modelPanel4", drawManager));
        const auto& primitives = drawManager.hostPrimitives();
        ASSERT_EQ(primitives.size(), points->size());
        EXPECT_EQ(primitives[0].color, SubSelectionManipulatorNode::GetPartColor(false));
        EXPECT_EQ(primitives[1].color, SubSelectionManipulatorNode::GetPartColor(true));
        for (std::size_t i = 2; i < primitives.size(); ++i)
        {
            EXPECT_EQ(primitives[i].color, SubSelectionManipulatorNode::GetPartColor(false)) << i;
        }
    }
    // More clumps than the drawn curves until the next evaluation: the parts are still the drawn curves.
    auto* context = StartTool<SubSelectionManipulatorContext>("HvClumpManipulationTool");
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(Mel("HvEditClumps -c 0 12 5 clump"));
    const std::vector<MPointArray>* points = nullptr;
    const std::vector<std::vector<float>>* coordinates = nullptr;
    clump.GetClumpDrawData(points, coordinates);
    // The pick draws parts 0 .. count - 1 by these curves.
    EXPECT_EQ(context->GetManipulator()->GetSubObjectCount(), std::int32_t(coordinates->size()));
}

class MeshStripTool : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
        // One strip: a card of 1 x 4 faces.
        ASSERT_TRUE(Mel("polyPlane -n card -w 1 -h 4 -sx 1 -sy 4 -ch 0;"
                        "createNode HairFromMeshStripsNode -n strips;"
                        "connectAttr cardShape.outMesh strips.inputMesh[0];"
                        "getAttr -type strips.outputHair; select -r strips"));
        const std::string name = Text("HvMeshStripManipulationTool");
        ASSERT_TRUE(Mel("setToolTo " + name));
        context = dynamic_cast<MeshStripManipulatorContext*>(MHostFindContext(name.c_str()));
        ASSERT_NE(context, nullptr);
        manipulator = dynamic_cast<MeshStripManipulatorNode*>(context->GetManipulator());
        ASSERT_NE(manipulator, nullptr);
    }

    MeshStripManipulatorContext* context = nullptr;
    MeshStripManipulatorNode* manipulator = nullptr;
};

TEST_F(MeshStripTool, TheManipulatorKeepsTheSidesOfTheLastNotification)
{
    const auto& sides = Node<HairFromMeshStripsNode>("strips").GetStripSides();
    ASSERT_EQ(sides.size(), 1u);
    ASSERT_EQ(manipulator->GetSubObjectCount(), 1);
    const std::vector<float> first = manipulator->GetStripDisplays()[0]->GetFirstSide();
    EXPECT_EQ(first, sides[0].first);
    EXPECT_EQ(first.size(), 15u) << "five rows";
    // The node traces its strips again; the manipulator draws what it was told of until the next change.
    ASSERT_TRUE(Mel("move -r 0 0 3 card.vtx[0:9]; getAttr -type strips.outputHair"));
    EXPECT_NE(Node<HairFromMeshStripsNode>("strips").GetStripSides()[0].first, first);
    EXPECT_EQ(manipulator->GetStripDisplays()[0]->GetFirstSide(), first);
    // A script's edit tells no manipulator; the tool's own edits do.
    ASSERT_TRUE(Mel("HvEditMeshStrip 1 1 strips"));
    EXPECT_EQ(manipulator->GetStripDisplays()[0]->GetFirstSide(), first);
    manipulator->OnSubSelectionChanged(0);
    EXPECT_EQ(manipulator->GetStripDisplays()[0]->GetFirstSide(),
              Node<HairFromMeshStripsNode>("strips").GetStripSides()[0].first);
}

TEST_F(MeshStripTool, StripsAreDrawnWithTheirArrowInTheDrawnView)
{
    ASSERT_TRUE(Mel("HvEditMeshStrip 1 1 strips"));
    manipulator->OnSubSelectionChanged(0);
    MHWRender::MUIDrawManager drawManager;
    ASSERT_TRUE(MHostDrawManipulators("modelPanel1", drawManager));
    const auto& primitives = drawManager.hostPrimitives();
    // Four segments on each side, then the two strokes of the arrowhead.
    ASSERT_EQ(primitives.size(), 10u);
    for (const auto& primitive : primitives)
    {
        EXPECT_EQ(primitive.color, SubSelectionManipulatorNode::GetPartColor(true));
    }
    const std::vector<float>& side = manipulator->GetStripDisplays()[0]->GetFirstSide();
    const MPoint last(side[side.size() - 3], side[side.size() - 2], side[side.size() - 1]);
    M3dView top;
    ASSERT_TRUE(M3dView::getM3dViewFromModelPanel("modelPanel1", top));
    short x = 0;
    short y = 0;
    top.worldToView(last, x, y);
    for (std::size_t i = 8; i < 10; ++i)
    {
        ASSERT_TRUE(primitives[i].draw2D);
        EXPECT_NEAR(primitives[i].points.front().x, x, 1.0);
        EXPECT_NEAR(primitives[i].points.front().y, y, 1.0);
    }
}

} // namespace SubSelectionToolsTests
