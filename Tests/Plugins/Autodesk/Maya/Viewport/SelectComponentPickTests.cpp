// Picking components through the select-component manipulator in a panel, in Viewport 2.0 and in the legacy
// viewport: a test container owns three squares facing the front camera (square 1 in front of square 0 and
// overlapping its right half, square 2 apart) and adds the select-component child; a test tool keeps the
// container. A click on a square goes to the child (which tells the container which square) and the gesture to the
// container; a click on nothing goes to the tool.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Catalogue.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/BrushManipulatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/ISlectableComponent.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SelectComponentManipulatorNode.h"

#include <maya/M3dView.h>
#include <maya/MFileIO.h>
#include <maya/MFnPlugin.h>
#include <maya/MFrameContext.h>
#include <maya/MHostContext.h>
#include <maya/MHostMel.h>
#include <maya/MHostViewport.h>
#include <maya/MPxContext.h>
#include <maya/MPxContextCommand.h>
#include <maya/MPxManipContainer.h>
#include <maya/MUIDrawManager.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace SelectComponentPickTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

struct Square
{
    double x;
    double y;
    double z;
};
/// Half the side of every square.
constexpr double HalfSide = 2.0;
/// Square 0 is in front of square 1 and drawn before it; square 2 is in front of square 1 and drawn after it.
const Square Squares[3] = {{0.0, 0.0, 5.0}, {2.0, 0.0, 0.0}, {4.0, 0.0, 8.0}};

/// What the container and the tool were told.
struct Record
{
    int selected = -1;
    std::vector<std::pair<unsigned, int>> picks;
    int containerPresses = 0;
    int containerDrags = 0;
    int containerReleases = 0;
    int toolPresses = 0;
    unsigned firstHandle = 0;
};
Record record;

class SquaresManip : public MPxManipContainer, public ISlectableComponent
{
public:
    static void* Create() { return new SquaresManip(); }

    MStatus createChildren() override
    {
        MPxManipulatorNode* child = nullptr;
        const MStatus status =
            addMPxManipulatorNode(SelectComponentManipulatorNode::TypeName, "squaresSelectManip", child);
        selector_ = dynamic_cast<SelectComponentManipulatorNode*>(child);
        if (selector_ == nullptr)
        {
            return MS::kFailure;
        }
        selector_->SetOwner(this);
        record.firstHandle = selector_->GetFirstHandle();
        return status;
    }
    MStatus doPress() override
    {
        ++record.containerPresses;
        return MS::kSuccess;
    }
    MStatus doDrag() override
    {
        ++record.containerDrags;
        return MS::kSuccess;
    }
    MStatus doRelease() override
    {
        ++record.containerReleases;
        return MS::kSuccess;
    }

    int GetComponentCount() const override { return 3; }
    void DrawComponents(const MPxManipulatorNode& caller, MHWRender::MUIDrawManager& drawManager,
                        const MHWRender::MFrameContext&) override
    {
        MGLuint first = 0;
        caller.glFirstHandle(first);
        for (int i = 0; i < 3; ++i)
        {
            drawManager.beginDrawable(first + unsigned(i), i != record.selected);
            drawManager.rect(MPoint(Squares[i].x, Squares[i].y, Squares[i].z), MVector(0, 1, 0), MVector(0, 0, 1),
                             HalfSide, HalfSide, true);
            drawManager.endDrawable();
        }
    }
    void DrawComponentsLegacy(const MPxManipulatorNode& caller, M3dView& view, const MDagPath&, M3dView::DisplayStyle,
                              M3dView::DisplayStatus) override
    {
        MGLuint first = 0;
        caller.glFirstHandle(first);
        view.beginGL();
        for (int i = 0; i < 3; ++i)
        {
            caller.colorAndName(view, first + unsigned(i), i != record.selected, caller.mainColor());
            const Square& s = Squares[i];
            glBegin(GL_QUADS);
            glVertex3d(s.x - HalfSide, s.y - HalfSide, s.z);
            glVertex3d(s.x + HalfSide, s.y - HalfSide, s.z);
            glVertex3d(s.x + HalfSide, s.y + HalfSide, s.z);
            glVertex3d(s.x - HalfSide, s.y + HalfSide, s.z);
            glEnd();
        }
        view.endGL();
    }
    void SelectComponent(M3dView&, unsigned name, int index) override
    {
        record.picks.emplace_back(name, index);
        record.selected = index;
    }

private:
    SelectComponentManipulatorNode* selector_ = nullptr;
};

class SquaresContext : public MPxContext
{
public:
    void toolOnSetup(MEvent&) override
    {
        MObject object;
        if (MPxManipContainer::newManipulator("squaresManip", object) != nullptr)
        {
            addManipulator(object);
        }
    }
    void toolOffCleanup() override { deleteManipulators(); }
    MStatus doPress(MEvent&) override { return Pressed(); }
    MStatus doPress(MEvent&, MHWRender::MUIDrawManager&, const MHWRender::MFrameContext&) override { return Pressed(); }

private:
    static MStatus Pressed()
    {
        ++record.toolPresses;
        return MS::kSuccess;
    }
};

class SquaresContextCommand : public MPxContextCommand
{
public:
    static void* Create() { return new SquaresContextCommand(); }
    MPxContext* makeObj() override { return new SquaresContext(); }
};

void RegisterTestTypes()
{
    static bool done = false;
    if (done)
    {
        return;
    }
    done = true;
    MObject pluginObject = MHostCreatePlugin("SelectComponentTestTypes", "tests", "1.0");
    MFnPlugin plugin(pluginObject);
    ASSERT_TRUE(plugin.registerNode("squaresManip", MTypeId(0x0012a3e1), SquaresManip::Create,
                                    MPxManipContainer::initialize, MPxNode::kManipContainer));
    ASSERT_TRUE(plugin.registerContextCommand("squaresCtx", SquaresContextCommand::Create));
}

class SelectComponentPicks : public Zantiv::Testing::PluginTest, public ::testing::WithParamInterface<const char*>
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
        RegisterTestTypes();
        record = Record();
        ASSERT_TRUE(Mel("hostPanelInput -resize 200 200 modelPanel3"));
        ASSERT_TRUE(Mel(std::string("modelEditor -e -rnm ") + GetParam() + " modelPanel3"));
        ASSERT_TRUE(M3dView::getM3dViewFromModelPanel("modelPanel3", view));
        if (MHostFindContext("squares") == nullptr)
        {
            ASSERT_TRUE(Mel("squaresCtx squares"));
        }
        ASSERT_TRUE(Mel("setToolTo squares"));
    }
    void TearDown() override
    {
        if (plugin_.isNull())
        {
            return;
        }
        // The host has no tool of its own to switch to: a new scene takes the manipulators away, so the plug-in's
        // types can go.
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(Unload());
        PluginTest::TearDown();
    }
    static bool Mel(const std::string& text) { return bool(Zantiv::Testing::Mel(text)); }

    /// A click (press, drag by one pixel, release) at the widget pixel of a world point in the plane z = 0.
    bool Click(double x, double y) const
    {
        short vx = 0, vy = 0;
        view.worldToView(MPoint(x, y, 0.0), vx, vy);
        const std::string at = std::to_string(vx) + " " + std::to_string(view.portHeight() - vy) + " ";
        const std::string next = std::to_string(vx + 1) + " " + std::to_string(view.portHeight() - vy) + " ";
        return Mel("hostPanelInput -press " + at + "modelPanel3") &&
               Mel("hostPanelInput -drag " + next + "modelPanel3") &&
               Mel("hostPanelInput -release " + next + "modelPanel3");
    }

    M3dView view;
};

TEST_P(SelectComponentPicks, AClickPicksTheFrontComponentUnderIt)
{
    struct Case
    {
        const char* where;
        double x;
        double y;
        int picked;
    };
    // Where two squares overlap the nearer one is picked, whether drawn first or last; the picked square is drawn
    // not pickable afterwards, so the next click on it takes the square behind it.
    const Case cases[] = {
        {"squares 1 and 2: 2 in front", 3.0, 0.5, 2},
        {"squares 0 and 1: 0 in front", 1.0, 0.5, 0},
        {"squares 0 and 1 again: 0 selected, 1 behind it", 1.0, -0.5, 1},
        {"square 2 alone", 5.0, 1.0, 2},
        {"square 0 alone", -1.5, 0.5, 0},
    };
    std::size_t picks = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(Click(c.x, c.y));
        ASSERT_EQ(record.picks.size(), ++picks);
        EXPECT_EQ(record.picks.back().second, c.picked);
        EXPECT_EQ(record.picks.back().first, record.firstHandle + unsigned(c.picked));
    }
    EXPECT_EQ(record.toolPresses, 0) << "every gesture began on a handle";
    EXPECT_EQ(record.containerPresses, 5);
    EXPECT_EQ(record.containerDrags, 5);
    EXPECT_EQ(record.containerReleases, 5);
}

TEST_P(SelectComponentPicks, AClickOnNoHandleGoesToTheTool)
{
    ASSERT_TRUE(Click(-1.5, 0.5));
    ASSERT_EQ(record.selected, 0);
    ASSERT_TRUE(Click(9.0, 6.0));
    EXPECT_EQ(record.toolPresses, 1);
    EXPECT_EQ(record.picks.size(), 1u) << "the owner is told nothing";
    EXPECT_EQ(record.selected, 0);
    EXPECT_EQ(record.containerPresses, 1);
    EXPECT_EQ(record.containerReleases, 1) << "the tool's gesture does not reach the container";
    // The only square under the click is the selected one, which cannot be picked.
    ASSERT_TRUE(Click(-1.5, 0.5));
    EXPECT_EQ(record.toolPresses, 2);
    EXPECT_EQ(record.picks.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SelectComponentPicks, ::testing::Values("vp2Renderer", "base_OpenGL_Renderer"));

class SelectComponentNode : public Zantiv::Testing::PluginTest
{
protected:
    static bool Mel(const std::string& text) { return bool(Zantiv::Testing::Mel(text)); }
};

TEST_F(SelectComponentNode, ForwardsNothingWithoutAnOwnerOrAnActiveHandle)
{
    ASSERT_TRUE(Load());
    auto* node = static_cast<SelectComponentManipulatorNode*>(SelectComponentManipulatorNode::Create());
    EXPECT_EQ(node->GetOwner(), nullptr);
    EXPECT_EQ(node->GetFirstHandle(), 0u) << "taken in postConstructor";
    node->postConstructor();
    MGLuint first = 0;
    ASSERT_TRUE(node->glFirstHandle(first));
    EXPECT_EQ(node->GetFirstHandle(), first);
    EXPECT_NE(first, 0u);
    M3dView view;
    EXPECT_TRUE(node->doPress(view)) << "no owner";
    MGLuint active = 0;
    EXPECT_FALSE(node->glActiveName(active)) << "no press met a handle";
    delete node;
    EXPECT_TRUE(Unload());
}

TEST_F(SelectComponentNode, IsRegisteredInItsRowAsAManipulatorNode)
{
    const auto& rows = GetNodeRows();
    const auto at = [&](const std::string& name)
    { return std::find_if(rows.begin(), rows.end(), [&](const TypeRow& row) { return row.typeName == name; }); };
    const auto row = at(SelectComponentManipulatorNode::TypeName);
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->number, 62u);
    EXPECT_EQ(row - at("AdoptExternalGuidesNode"), 1);
    EXPECT_EQ(at("OscillatorNode") - row, 1);

    ASSERT_TRUE(Load());
    MObject object;
    MPxManipulatorNode* made = MPxManipulatorNode::newManipulator(SelectComponentManipulatorNode::TypeName, object);
    ASSERT_NE(dynamic_cast<SelectComponentManipulatorNode*>(made), nullptr);
    MFnDependencyNode fn(object);
    EXPECT_EQ(fn.typeId(), MTypeId(TypeIdBlock, 62));
    MObject plain;
    ASSERT_NE(MPxManipulatorNode::newManipulator(BrushManipulatorNode::TypeName, plain), nullptr);
    EXPECT_EQ(fn.attributeCount(), MFnDependencyNode(plain).attributeCount()) << "no attributes of its own";
    ASSERT_TRUE(Mel("delete " + std::string(fn.name().asChar()) + " " + MFnDependencyNode(plain).name().asChar()));
    EXPECT_TRUE(Unload());
}

} // namespace SelectComponentPickTests
