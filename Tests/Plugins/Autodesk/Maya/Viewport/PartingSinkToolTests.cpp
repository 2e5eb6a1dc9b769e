// The parting and sink tools and their manipulators in the top panel over a plane's groom, in Viewport 2.0 and in
// the legacy viewport: the manipulators follow the selection; add clicks and drags make one journalled command
// each; partings are picked by clicks and edited by their bars and triad; sinks by their triad (their direction
// kept on the surface) and state handles, each click one undo step; the sink tool's intersector lasts one gesture;
// the tool's mirror setting adds copies.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SinkEditCommand.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SurfaceCombNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/PartingManipulatorContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/SinkManipulatorContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/PartingManipulatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/PartingThresholdManipulatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SinkManipulatorNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/M3dView.h>
#include <maya/MEulerRotation.h>
#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnFreePointTriadManip.h>
#include <maya/MFnManip3D.h>
#include <maya/MFrameContext.h>
#include <maya/MHostContext.h>
#include <maya/MHostManipulators.h>
#include <maya/MHostViewport.h>
#include <maya/MUIDrawManager.h>

#include <cmath>
#include <string>

namespace PartingSinkToolTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using SurfaceComber = Zantiv::Hirsuvel::SurfaceComber;

constexpr const char* Panel = "modelPanel1"; // the top camera, looking down on the plane

class PartingSinkTools : public Zantiv::Testing::PluginTest, public ::testing::WithParamInterface<const char*>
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
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel(std::string("hostPanelInput -resize 400 400 ") + Panel));
        ASSERT_TRUE(Mel(std::string("modelEditor -e -rnm ") + GetParam() + " " + Panel));
        ASSERT_TRUE(Mel(std::string("setFocus ") + Panel));
        ASSERT_TRUE(M3dView::getM3dViewFromModelPanel(Panel, view));
        // A 10 x 10 plane of 32 triangles at y = 0 with hair from guides, combed.
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
        ASSERT_TRUE(Mel("setAttr gfm.count 8"));
        ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; setAttr hfg.renderCount 50"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh hfg.distributionMesh"));
        ASSERT_TRUE(Mel("connectAttr gfm.outputGuides hfg.inputGuides"));
        ASSERT_TRUE(Mel("createNode SurfaceCombNode -n comb; connectAttr hfg.outputHair comb.inputStrands"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh comb.distributionMesh"));
        hfg = Node<HairFromGuidesNode>("hfg");
        comb = Node<SurfaceCombNode>("comb");
        ASSERT_NE(hfg, nullptr);
        ASSERT_NE(comb, nullptr);
    }
    void TearDown() override
    {
        if (plugin_.isNull())
        {
            return;
        }
        Mel("setToolTo selectSuperContext");
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(Unload());
        PluginTest::TearDown();
    }
    static bool Mel(const std::string& text) { return bool(Zantiv::Testing::Mel(text)); }
    static std::string Text(const std::string& command)
    {
        return MGlobal::executeCommandStringResult(MString(command.c_str())).asChar();
    }
    template <class T>
    static T* Node(const char* name)
    {
        return dynamic_cast<T*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
    }
    /// The tool of the context command, made current.
    template <class TContext>
    TContext* Tool(const char* contextCommand, const std::string& flags = "")
    {
        const std::string name = Text(contextCommand);
        if (name.empty() || !Mel(std::string(contextCommand) + " -e " + flags + " " + name) ||
            !Mel("setToolTo " + name))
        {
            return nullptr;
        }
        toolName = name;
        return dynamic_cast<TContext*>(MHostFindContext(MString(name.c_str())));
    }
    /// The panel input of the kind at the widget pixel of a world point.
    bool Input(const char* kind, const MPoint& world) const
    {
        short x = 0, y = 0;
        view.worldToView(world, x, y);
        return Mel(std::string("hostPanelInput -") + kind + " " + std::to_string(x) + " " +
                   std::to_string(view.portHeight() - y) + " " + Panel);
    }
    bool Click(const MPoint& world) const { return Input("press", world) && Input("release", world); }
    bool Drag(const MPoint& from, const MPoint& to) const
    {
        return Input("press", from) && Input("drag", (from + to) / 2.0) && Input("drag", to) && Input("release", to);
    }
    static MVector Row(const MVector& angles, int row)
    {
        const MMatrix m = MEulerRotation(angles.x, angles.y, angles.z).asMatrix();
        return MVector(m[row][0], m[row][1], m[row][2]);
    }

    M3dView view;
    HairFromGuidesNode* hfg = nullptr;
    SurfaceCombNode* comb = nullptr;
    std::string toolName;
};

TEST_P(PartingSinkTools, PartingManipulatorsFollowTheSelection)
{
    ASSERT_TRUE(Mel("select -r plane hfg"));
    auto* tool = Tool<PartingManipulatorContext>("HvPartingManipulationTool");
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(Shown(1, "Please select a HairFromGuidesNode!"));
    ASSERT_NE(tool->GetManipulator(), nullptr);
    EXPECT_EQ(tool->GetManipulator()->GetNode(), hfg);
    EXPECT_EQ(tool->hostManipulators().size(), 1u);
    ASSERT_TRUE(Mel("select -r comb"));
    EXPECT_EQ(tool->GetManipulator(), nullptr) << "a surface-comb node is no parting target";
    EXPECT_TRUE(tool->hostManipulators().empty());
    EXPECT_TRUE(Text("HvPartingManipulationTool -q -a " + toolName) == "1");
    ASSERT_TRUE(Mel("HvPartingManipulationTool -e -a -m " + toolName));
    EXPECT_TRUE(Text("HvPartingManipulationTool -q -m " + toolName) == "1") << "-m is read after -a";
}

TEST_P(PartingSinkTools, AnAddClickMakesOneJournalledPartingAndAMissNone)
{
    ASSERT_TRUE(Mel("select -r hfg"));
    ASSERT_NE(Tool<PartingManipulatorContext>("HvPartingManipulationTool"), nullptr);
    ASSERT_TRUE(Click(MPoint(1.3, 0.0, 1.6)));
    ASSERT_EQ(hfg->GetPartingCount(), 1);
    EXPECT_NEAR(hfg->GetPartingThreshold(0), 0.0, 1e-3);
    EXPECT_TRUE(MPoint(hfg->GetPartingPosition(0)).isEquivalent(MPoint(1.3, 0.0, 1.6), 0.05));
    // A drag of no length keeps the plane the press gave: standing up along the normal, right-handed.
    const MVector angles = hfg->GetPartingObjectRotation(0);
    ASSERT_TRUE(std::isfinite(angles.x) && std::isfinite(angles.y) && std::isfinite(angles.z)) << angles;
    EXPECT_TRUE(Row(angles, 1).isEquivalent(MVector(0, 1, 0), 1e-6)) << Row(angles, 1);
    EXPECT_NEAR(Row(angles, 0) * MVector(0, 1, 0), 0.0, 1e-6) << "the plane's x axis lies on the surface";
    EXPECT_TRUE((Row(angles, 0) ^ Row(angles, 1)).isEquivalent(Row(angles, 2), 1e-6));
    const std::string journal = Text("undoInfo -q -undoName");
    EXPECT_EQ(journal.rfind("HvEditHairFromGuidesParting -a ", 0), 0u) << journal;
    EXPECT_NE(journal.find(" hfg"), std::string::npos) << "the journal names the node";
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(hfg->GetPartingCount(), 0);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(hfg->GetPartingCount(), 1);
    // Off the mesh: no parting command; the click selects as Maya's selection tool does.
    ASSERT_TRUE(Click(MPoint(9.0, 0.0, 9.0)));
    EXPECT_EQ(hfg->GetPartingCount(), 1);
    EXPECT_EQ(Text("undoInfo -q -undoName").rfind("HvEditHairFromGuidesParting", 0), std::string::npos);
}

TEST_P(PartingSinkTools, ADragStandsThePlaneOnTheDragAndTheNormal)
{
    ASSERT_TRUE(Mel("select -r hfg"));
    ASSERT_NE(Tool<PartingManipulatorContext>("HvPartingManipulationTool"), nullptr);
    ASSERT_TRUE(Drag(MPoint(0.6, 0.0, 0.6), MPoint(0.6, 0.0, 3.6)));
    ASSERT_EQ(hfg->GetPartingCount(), 1);
    EXPECT_NEAR(hfg->GetPartingThreshold(0), 3.0, 0.1);
    // Rows: the drag direction, the normal and their cross product, a right-handed frame.
    const MVector angles = hfg->GetPartingObjectRotation(0);
    EXPECT_TRUE(Row(angles, 0).isEquivalent(MVector(0, 0, 1), 0.03)) << Row(angles, 0);
    EXPECT_TRUE(Row(angles, 1).isEquivalent(MVector(0, 1, 0), 0.03)) << Row(angles, 1);
    EXPECT_TRUE(Row(angles, 2).isEquivalent(MVector(-1, 0, 0), 0.03)) << Row(angles, 2);
    EXPECT_TRUE((Row(angles, 0) ^ Row(angles, 1)).isEquivalent(Row(angles, 2), 1e-6)) << "right-handed";
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(hfg->GetPartingCount(), 0) << "the gesture is one step";
}

TEST_P(PartingSinkTools, AClickedPartingTurnsYellowWithItsHandlesAtItsRoot)
{
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -a -f 3 -c 0.2 0.3 0.5 -r 0 0 0 -th 2 hfg"));
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -a -f 20 -c 0.3 0.3 0.4 -r 1.5707963 0 0 -th 1.5 hfg"));
    ASSERT_TRUE(Mel("select -r hfg"));
    auto* tool = Tool<PartingManipulatorContext>("HvPartingManipulationTool", "-m");
    ASSERT_NE(tool, nullptr);
    PartingManipulatorNode* manip = tool->GetManipulator();
    ASSERT_NE(manip, nullptr);
    ASSERT_EQ(manip->GetPartings().size(), 2u);
    EXPECT_FALSE(MFnManip3D(manip->GetPositionManip()).isVisible()) << "nothing selected, no handles";
    const std::string before = Text("undoInfo -q -undoName");

    const MPoint root(hfg->GetPartingPosition(1));
    ASSERT_TRUE(Click(root));
    ASSERT_EQ(manip->GetSelectedParting(), 1);
    EXPECT_TRUE(MFnManip3D(manip->GetPositionManip()).isVisible());
    ASSERT_TRUE(MHostRefreshManipulators(manip->thisMObject()));
    MPoint triad;
    ASSERT_TRUE(manip->getConverterManipValue(MFnFreePointTriadManip(manip->GetPositionManip()).pointIndex(), triad));
    EXPECT_TRUE(triad.isEquivalent(root, 1e-6));
    PartingThresholdManipulatorNode* bars = manip->GetThresholdManip();
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->GetParting(), &manip->GetPartings()[1]);
    EXPECT_FLOAT_EQ(bars->GetThreshold(), 1.5f);
    EXPECT_EQ(hfg->GetPartingCount(), 2) << "modify mode adds nothing";
    EXPECT_EQ(Text("undoInfo -q -undoName"), before) << "a pick changes nothing";

    // Viewport 2.0 picture: the selected parting yellow and not pickable, the other red.
    MHWRender::MUIDrawManager drawManager;
    manip->DrawComponents(*manip, drawManager, MHWRender::MFrameContext(view));
    ASSERT_EQ(drawManager.hostDrawables().size(), 2u);
    EXPECT_TRUE(drawManager.hostDrawables()[0].pickable);
    EXPECT_FALSE(drawManager.hostDrawables()[1].pickable);
    for (const auto& primitive : drawManager.hostPrimitives())
    {
        EXPECT_EQ(primitive.color, PartingManipulatorNode::GetPartingColor(primitive.drawable == 1));
    }

    // The yellow parting cannot be picked again.
    ASSERT_TRUE(Click(root));
    EXPECT_EQ(manip->GetSelectedParting(), 1);
}

TEST_P(PartingSinkTools, ABarDraggedAcrossTheRootKeepsTheThresholdPositive)
{
    // The parting plane faces the top camera: normal along z, plane x axis along x.
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -a -f 20 -c 0.3 0.3 0.4 -r 1.5707963 0 0 -th 2 hfg"));
    ASSERT_TRUE(Mel("select -r hfg"));
    auto* tool = Tool<PartingManipulatorContext>("HvPartingManipulationTool", "-m");
    ASSERT_NE(tool, nullptr);
    PartingManipulatorNode* manip = tool->GetManipulator();
    manip->SetSelectedParting(0);
    const MPoint root(hfg->GetPartingPosition(0));
    ASSERT_TRUE(Input("press", root + MVector(2.0, 0.0, 1.0)));
    ASSERT_TRUE(Input("drag", root + MVector(0.5, 0.0, 1.0)));
    EXPECT_NEAR(hfg->GetPartingThreshold(0), 0.5, 0.1);
    ASSERT_TRUE(Input("drag", root + MVector(-1.5, 0.0, 1.0)));
    EXPECT_NEAR(hfg->GetPartingThreshold(0), 1.5, 0.1) << "across the root the width stays positive";
    ASSERT_TRUE(Input("release", root + MVector(-1.5, 0.0, 1.0)));
    EXPECT_NEAR(hfg->GetPartingThreshold(0), 1.5, 0.1);
    EXPECT_EQ(Text("undoInfo -q -undoName").rfind("HvEditHairFromGuidesParting -m 0 ", 0), 0u);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_FLOAT_EQ(hfg->GetPartingThreshold(0), 2.0f);
}

TEST_P(PartingSinkTools, ATriadDraggedOffTheMeshSnapsToItAndUndoRestores)
{
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -a -f 3 -c 0.2 0.3 0.5 -r 0 0.4 0 -th 2 hfg"));
    ASSERT_TRUE(Mel("select -r hfg"));
    auto* tool = Tool<PartingManipulatorContext>("HvPartingManipulationTool", "-m");
    ASSERT_NE(tool, nullptr);
    PartingManipulatorNode* manip = tool->GetManipulator();
    manip->SetSelectedParting(0);
    const MVector root = hfg->GetPartingPosition(0);
    const int face = hfg->GetPartingFaceIndex(0);
    MPointArray steps;
    steps.append(MPoint(3.0, 2.0, 3.0));
    steps.append(MPoint(20.0, 3.0, 20.0));
    ASSERT_TRUE(MHostDragFreePointTriadManip(manip->GetPositionManip(), steps));
    EXPECT_TRUE(MPoint(hfg->GetPartingPosition(0)).isEquivalent(MPoint(5.0, 0.0, 5.0), 1e-4))
        << "the closest point of the mesh";
    EXPECT_TRUE(hfg->GetPartingObjectRotation(0).isEquivalent(MVector(0, 0.4, 0), 1e-4)) << "the turn stays";
    EXPECT_FLOAT_EQ(hfg->GetPartingThreshold(0), 2.0f);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_TRUE(hfg->GetPartingPosition(0).isEquivalent(root, 1e-6));
    EXPECT_EQ(hfg->GetPartingFaceIndex(0), face);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_TRUE(MPoint(hfg->GetPartingPosition(0)).isEquivalent(MPoint(5.0, 0.0, 5.0), 1e-4));

    // A press that moves nothing leaves no undo step.
    const std::string journal = Text("undoInfo -q -undoName");
    ASSERT_TRUE(MHostDragFreePointTriadManip(manip->GetPositionManip(), MPointArray()));
    EXPECT_EQ(Text("undoInfo -q -undoName"), journal);
}

TEST_P(PartingSinkTools, DeleteRemovesTheSelectedPartingInOneStep)
{
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -a -f 3 -c 0.2 0.3 0.5 -r 0 0 0 -th 2 hfg"));
    ASSERT_TRUE(Mel("HvEditHairFromGuidesParting -a -f 9 -c 0.2 0.3 0.5 -r 0 0 0 -th 3 hfg"));
    ASSERT_TRUE(Mel("select -r hfg"));
    auto* tool = Tool<PartingManipulatorContext>("HvPartingManipulationTool");
    ASSERT_NE(tool, nullptr);
    tool->deleteAction();
    EXPECT_EQ(hfg->GetPartingCount(), 2) << "nothing selected, nothing deleted";
    PartingManipulatorNode* manip = tool->GetManipulator();
    manip->SetSelectedParting(0);
    tool->deleteAction();
    ASSERT_EQ(hfg->GetPartingCount(), 1);
    EXPECT_FLOAT_EQ(hfg->GetPartingThreshold(0), 3.0f);
    EXPECT_EQ(manip->GetSelectedParting(), -1);
    EXPECT_FALSE(MFnManip3D(manip->GetPositionManip()).isVisible());
    ASSERT_TRUE(Mel("undo"));
    ASSERT_EQ(hfg->GetPartingCount(), 2);
    EXPECT_FLOAT_EQ(hfg->GetPartingThreshold(0), 2.0f);
}

TEST_P(PartingSinkTools, SinkClicksRepelAndDragsDirect)
{
    ASSERT_TRUE(Mel("select -r plane comb"));
    auto* tool = Tool<SinkManipulatorContext>("HvSinkManipulationTool");
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(Shown(1, "Selected object needs to be a SurfaceCombNode!"));
    ASSERT_TRUE(Click(MPoint(1.3, 0.0, 1.6)));
    SurfaceComber& comber = comb->GetSurfaceComber();
    ASSERT_EQ(comber.GetSinkCount(), 1);
    EXPECT_EQ(comber.GetSinkType(0), SurfaceComber::Repel);
    const auto click = Commands::SinkEditCommand::ReadSinkValues(*comb, 0);
    EXPECT_GT(click.direction.length(), 0.0);
    EXPECT_LE(click.direction.length(), 5.0 + 1e-6);
    EXPECT_TRUE(click.position.isEquivalent(MPoint(1.3, 0.0, 1.6), 0.05));
    EXPECT_EQ(Text("undoInfo -q -undoName").rfind("HvEditSurfaceCombSink -a ", 0), 0u);

    ASSERT_TRUE(Drag(MPoint(-2.4, 0.0, -1.4), MPoint(-0.4, 0.0, -1.4)));
    ASSERT_EQ(comber.GetSinkCount(), 2);
    EXPECT_EQ(comber.GetSinkType(1), SurfaceComber::Direct);
    const auto drag = Commands::SinkEditCommand::ReadSinkValues(*comb, 1);
    EXPECT_TRUE(drag.direction.isEquivalent(MVector(2.0, 0.0, 0.0), 0.1)) << drag.direction;
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(comber.GetSinkCount(), 1);
}

TEST_P(PartingSinkTools, TheSinkToolsIntersectorLastsOneGestureOnEveryPath)
{
    ASSERT_TRUE(Mel("select -r comb"));
    auto* tool = Tool<SinkManipulatorContext>("HvSinkManipulationTool");
    ASSERT_NE(tool, nullptr);
    SinkManipulatorNode* manip = tool->GetManipulator();
    ASSERT_NE(manip, nullptr);
    struct Case
    {
        const char* what;
        MPoint press;
        MPoint release;
        int sinksAfter;
    };
    const Case cases[] = {
        {"a click on the mesh", MPoint(1.3, 0, 1.6), MPoint(1.3, 0, 1.6), 1},
        {"a drag on the mesh", MPoint(-2.4, 0, -1.4), MPoint(-0.4, 0, -1.4), 2},
        {"a click off the mesh", MPoint(9, 0, 9), MPoint(9, 0, 9), 2},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Input("press", c.press)) << c.what;
        EXPECT_TRUE(manip->HasIntersector()) << c.what << ": the press starts one";
        ASSERT_TRUE(Input("drag", c.release)) << c.what;
        ASSERT_TRUE(Input("release", c.release)) << c.what;
        // The release selects, which makes the tool's manipulators anew: the one of the press is gone.
        manip = tool->GetManipulator();
        EXPECT_TRUE(manip == nullptr || !manip->HasIntersector()) << c.what << ": the release drops it";
        EXPECT_EQ(comb->GetSurfaceComber().GetSinkCount(), c.sinksAfter) << c.what;
        // The off-mesh click selected as Maya's tool does: select the node again.
        ASSERT_TRUE(Mel("select -r comb"));
        manip = tool->GetManipulator();
        ASSERT_NE(manip, nullptr);
    }
    // A handle gesture of the manipulator.
    manip->SetSelectedSink(0);
    MPointArray steps;
    steps.append(MPoint(2.0, 1.0, 2.0));
    ASSERT_TRUE(MHostDragFreePointTriadManip(manip->GetPositionManip(), steps));
    EXPECT_FALSE(manip->HasIntersector()) << "the handle release drops it";
}

TEST_P(PartingSinkTools, ASinkMovedByItsTriadKeepsItsDirectionOnTheSurface)
{
    struct Case
    {
        const char* what;
        const char* direction;
        const char* type;
        MVector expected;
    };
    // The plane's normal is +y: a direction is laid into it with its length kept.
    const Case cases[] = {
        {"along the surface", "1 0 0", "2", MVector(1, 0, 0)},
        {"partly along the normal", "1 1 0", "2", MVector(std::sqrt(2.0), 0, 0)},
        {"along the normal, direct", "0 2 0", "2", MVector()},
        {"along the normal, repel", "0 2 0", "0", MVector()},
    };
    ASSERT_TRUE(Mel("select -r comb"));
    auto* tool = Tool<SinkManipulatorContext>("HvSinkManipulationTool", "-m");
    ASSERT_NE(tool, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Mel(std::string("HvEditSurfaceCombSink -a -p 0.5 0 0.5 -d ") + c.direction +
                        " -f 5 -c 0.2 0.3 0.5 -typ " + c.type + " comb"));
        const int sink = comb->GetSurfaceComber().GetSinkCount() - 1;
        const double length = Commands::SinkEditCommand::ReadSinkValues(*comb, sink).direction.length();
        SinkManipulatorNode* manip = tool->GetManipulator();
        ASSERT_NE(manip, nullptr);
        manip->UpdateSinks();
        manip->SetSelectedSink(sink);
        MPointArray steps;
        steps.append(MPoint(-2.0, 1.0, 3.0));
        ASSERT_TRUE(MHostDragFreePointTriadManip(manip->GetPositionManip(), steps));
        const auto moved = Commands::SinkEditCommand::ReadSinkValues(*comb, sink);
        EXPECT_TRUE(moved.position.isEquivalent(MPoint(-2.0, 0.0, 3.0), 1e-4)) << moved.position;
        const MVector& d = moved.direction;
        ASSERT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z)) << d;
        EXPECT_NEAR(d.y, 0.0, 1e-5) << d << ": on the tangent plane";
        EXPECT_NEAR(d.length(), c.expected.length() > 0.0 ? c.expected.length() : length, 1e-4) << d;
        if (c.expected.length() > 0.0)
        {
            EXPECT_TRUE(d.isEquivalent(c.expected, 1e-4)) << d;
        }
    }
}

TEST_P(PartingSinkTools, PickingASinkTellsTheInterfaceScriptsItsIndex)
{
    ASSERT_TRUE(Mel("global string $sinkGuiCalls = \"\"; global proc HvUpdateSelectedSinkGui(string $node, int $sink) "
                    "{ global string $sinkGuiCalls; $sinkGuiCalls += $node + \":\" + $sink + \" \"; }"));
    ASSERT_TRUE(Mel("HvEditSurfaceCombSink -a -p 0.5 0 0.5 -d 1 0 0 -f 5 -c 0.2 0.3 0.5 -typ 0 comb"));
    ASSERT_TRUE(Mel("select -r comb"));
    auto* tool = Tool<SinkManipulatorContext>("HvSinkManipulationTool", "-m");
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(Mel("$sinkGuiCalls = \"\""));
    ASSERT_TRUE(Click(Commands::SinkEditCommand::ReadSinkValues(*comb, 0).position));
    EXPECT_EQ(tool->GetSelectedSink(), 0);
    tool->GetManipulator()->SetSelectedSink(-1);
    EXPECT_EQ(Text("global string $sinkGuiCalls; $sinkGuiCalls = $sinkGuiCalls"), "comb:0 comb:-1 ");
}

TEST_P(PartingSinkTools, TheMirrorSettingAddsCopiesThatUndoRemoves)
{
    ASSERT_TRUE(Mel("select -r comb"));
    auto* tool = Tool<SinkManipulatorContext>("HvSinkManipulationTool", "-ms 2");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(Text("HvSinkManipulationTool -q -ms " + toolName), "2");
    EXPECT_FALSE(Mel("HvSinkManipulationTool -e -ms 7 " + toolName)) << "mirror types are 0 to 3";
    EXPECT_EQ(tool->GetNewSinkMirrorType(), 2);
    ASSERT_TRUE(Click(MPoint(1.3, 0.0, 1.6)));
    SurfaceComber& comber = comb->GetSurfaceComber();
    ASSERT_EQ(comber.GetSinkCount(), 2);
    EXPECT_EQ(comber.GetSinkMirrorType(1), SurfaceComber::Y);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(comber.GetSinkCount(), 0);

    // -ss answers the manipulator's selection.
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(Text("HvSinkManipulationTool -q -ss " + toolName), "-1");
    tool->GetManipulator()->SetSelectedSink(0);
    EXPECT_EQ(Text("HvSinkManipulationTool -q -ss " + toolName), "0");
    // A copy shows no handles.
    tool->GetManipulator()->SetSelectedSink(1);
    EXPECT_FALSE(MFnManip3D(tool->GetManipulator()->GetPositionManip()).isVisible());
    EXPECT_FALSE(MFnManip3D(tool->GetManipulator()->GetTypeManip()).isVisible());
}

TEST_P(PartingSinkTools, TypeAndSymmetryClicksAreOneUndoStepEach)
{
    ASSERT_TRUE(Mel("HvEditSurfaceCombSink -a -p 0.5 0 0.5 -d 1 0 0 -f 5 -c 0.2 0.3 0.5 -typ 0 comb"));
    ASSERT_TRUE(Mel("select -r comb"));
    auto* tool = Tool<SinkManipulatorContext>("HvSinkManipulationTool", "-m");
    ASSERT_NE(tool, nullptr);
    SinkManipulatorNode* manip = tool->GetManipulator();
    manip->SetSelectedSink(0);
    SurfaceComber& comber = comb->GetSurfaceComber();
    EXPECT_FALSE(MFnManip3D(manip->GetDirectionManip()).isVisible()) << "a repel sink has no direction handle";
    const int types[] = {SurfaceComber::Attract, SurfaceComber::Direct, SurfaceComber::Repel};
    for (int type : types)
    {
        ASSERT_TRUE(MHostClickStateManip(manip->GetTypeManip()));
        EXPECT_EQ(comber.GetSinkType(0), type);
        EXPECT_EQ(MFnManip3D(manip->GetDirectionManip()).isVisible(), type == SurfaceComber::Direct);
    }
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(comber.GetSinkType(0), SurfaceComber::Direct) << "one step per click";

    const int axes[] = {SurfaceComber::X, SurfaceComber::Y, SurfaceComber::Z, SurfaceComber::None};
    for (int axis : axes)
    {
        ASSERT_TRUE(MHostClickStateManip(manip->GetSymmetryManip()));
        ASSERT_EQ(comber.GetSinkCount(), axis == SurfaceComber::None ? 1 : 2);
        EXPECT_EQ(comber.GetSinkMirroring(0), axis);
        ASSERT_EQ(manip->GetSinks().size(), std::size_t(comber.GetSinkCount()));
    }
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(comber.GetSinkMirroring(0), SurfaceComber::Z);
}

TEST(PartingThresholdBars, TheThresholdIsTheSignedDistanceAlongThePlane)
{
    // A plane facing +y through (1, 0, 2): its x axis along +x.
    const PartingDisplay parting = PartingDisplay::Make(MPoint(1, 0, 2), MVector(-M_PI / 2.0, 0, 0), 2.0f);
    struct Case
    {
        const char* what;
        MPoint source;
        MVector ray;
        bool reached;
        float threshold;
    };
    const Case cases[] = {
        {"beside the root on +x", MPoint(2.5, 5, 3), MVector(0, -1, 0), true, 1.5f},
        {"across the root", MPoint(-0.5, 5, 3), MVector(0, -1, 0), true, -1.5f},
        {"a ray parallel to the plane", MPoint(2.5, 5, 3), MVector(1, 0, 0), false, 0.0f},
        {"the plane behind the source", MPoint(2.5, -5, 3), MVector(0, -1, 0), false, 0.0f},
    };
    for (const Case& c : cases)
    {
        float threshold = 0.0f;
        EXPECT_EQ(PartingThresholdManipulatorNode::ThresholdAlongRay(parting, c.source, c.ray, threshold), c.reached)
            << c.what;
        if (c.reached)
        {
            EXPECT_NEAR(threshold, c.threshold, 1e-5) << c.what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, PartingSinkTools, ::testing::Values("vp2Renderer", "base_OpenGL_Renderer"));

} // namespace PartingSinkToolTests
