// The direction-plane tools: a manipulator for each selected node of the tool's type (a warning for others), made
// anew when the selection changes; the handle's drag writing the node's "rotate" angles; the figure sized to the
// hair and turned as the handle turns; a "rotate" plug of another shape starting the handle at zero.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/DirectionPlaneManipContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/DirectionPlaneManip.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MCommandMessage.h>
#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnRotateManip.h>
#include <maya/MFrameContext.h>
#include <maya/MHostContext.h>
#include <maya/MHostManipulators.h>
#include <maya/MUIDrawManager.h>

#include <string>
#include <vector>

namespace DirectionPlaneManipTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::DirectionPlaneManip;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::DirectionPlaneManipContext;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::DirectionPlaneOperatorNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// Strands from (0, 0, 0) to (2, 4, 6): the hair's box is 2 x 4 x 6.
std::shared_ptr<Hair> Strands()
{
    auto hair = std::make_shared<Hair>();
    FillHair(*hair, {{Vector3(0, 0, 0), Vector3(2, 4, 6)}}, CoordinateSpace_Object);
    return hair;
}

class DirectionPlaneTool : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        for (const std::string name : {"gravityA", "gravityB"})
        {
            ASSERT_TRUE(Mel("createNode GravityNode -n " + name));
            ASSERT_TRUE(Mel("createNode transform -n " + name + "Place; createNode HairShape -n " + name + "Shape -p " +
                            name + "Place"));
            ASSERT_TRUE(Mel("connectAttr " + name + ".outputStrands " + name + "Shape.inputHair"));
            SetPlugHair(name + ".inputStrands", Strands());
        }
        ASSERT_TRUE(Mel("setAttr gravityBPlace.translate 3 2 1"));
        ASSERT_TRUE(Mel("createNode SymmetryNode -n symmetry"));
        // The nodes find their shapes and measure their hair when they evaluate.
        ASSERT_NE(GetPlugHair("gravityA.outputStrands"), nullptr);
        ASSERT_NE(GetPlugHair("gravityB.outputStrands"), nullptr);
        messages_ = MCommandMessage::addCommandOutputCallback(&DirectionPlaneTool::OnOutput, this);
    }
    void TearDown() override
    {
        MMessage::removeCallback(messages_);
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(Unload());
        PluginTest::TearDown();
    }

    static void OnOutput(const MString& message, MCommandMessage::MessageType type, void* client)
    {
        if (type == MCommandMessage::kWarning || type == MCommandMessage::kError)
        {
            static_cast<DirectionPlaneTool*>(client)->shown_.push_back(message.asChar());
        }
    }

    /// The gravity tool, made current.
    DirectionPlaneManipContext* GravityTool()
    {
        MString name;
        if (!MGlobal::executeCommand("HvGravityManipulationTool", name) ||
            !Mel("setToolTo " + std::string(name.asChar())))
        {
            return nullptr;
        }
        return dynamic_cast<DirectionPlaneManipContext*>(MHostFindContext(name));
    }

    static std::vector<DirectionPlaneManip*> Manipulators(DirectionPlaneManipContext& context)
    {
        std::vector<DirectionPlaneManip*> manips;
        for (const MObject& object : context.hostManipulators())
        {
            manips.push_back(dynamic_cast<DirectionPlaneManip*>(MFnDependencyNode(object).userNode()));
        }
        return manips;
    }

    bool Shown(const std::string& text) const
    {
        for (const std::string& line : shown_)
        {
            if (line.find(text) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    MCallbackId messages_ = 0;
    std::vector<std::string> shown_;
};

TEST_F(DirectionPlaneTool, EachSelectedNodeOfItsTypeGetsAManipulator)
{
    ASSERT_TRUE(Mel("select -r gravityA gravityB"));
    DirectionPlaneManipContext* tool = GravityTool();
    ASSERT_NE(tool, nullptr);
    std::vector<DirectionPlaneManip*> manips = Manipulators(*tool);
    ASSERT_EQ(manips.size(), 2u);
    EXPECT_EQ(MFnDependencyNode(manips[0]->GetTarget()).name(), "gravityA");
    EXPECT_EQ(MFnDependencyNode(manips[1]->GetTarget()).name(), "gravityB");
    EXPECT_FALSE(Shown("Please select a correct operator node!"));

    // A change of the selection makes them anew; a node of another type is refused with a warning.
    ASSERT_TRUE(Mel("select -r symmetry gravityB"));
    manips = Manipulators(*tool);
    ASSERT_EQ(manips.size(), 1u);
    EXPECT_EQ(MFnDependencyNode(manips[0]->GetTarget()).name(), "gravityB");
    EXPECT_TRUE(Shown("Please select a correct operator node!"));

    // Leaving the tool takes them away, and the selection no longer makes any.
    ASSERT_TRUE(Mel("setToolTo `HvSymmetryManipulationTool`"));
    EXPECT_TRUE(tool->hostManipulators().empty());
    ASSERT_TRUE(Mel("select -r gravityA"));
    EXPECT_TRUE(tool->hostManipulators().empty());
}

TEST_F(DirectionPlaneTool, DraggingTheHandleWritesTheRotateAngles)
{
    ASSERT_TRUE(Mel("setAttr gravityB.rotate 0.1 0.2 0.3; setAttr gravityB.rotatePivot 1 2 3"));
    ASSERT_TRUE(Mel("select -r gravityB"));
    DirectionPlaneManipContext* tool = GravityTool();
    ASSERT_NE(tool, nullptr);
    const std::vector<DirectionPlaneManip*> manips = Manipulators(*tool);
    ASSERT_EQ(manips.size(), 1u);
    MFnRotateManip handle(manips[0]->GetRotateManip());
    const MEulerRotation start = handle.rotation();
    EXPECT_NEAR(start.x, 0.1, 1e-9);
    EXPECT_NEAR(start.y, 0.2, 1e-9);
    EXPECT_NEAR(start.z, 0.3, 1e-9);
    EXPECT_TRUE(handle.rotationCenter().isEquivalent(MPoint(1, 2, 3), 1e-9)) << "the centre follows rotatePivot";

    ASSERT_TRUE(MHostDragRotateManip(manips[0]->GetRotateManip(), MEulerRotation(0.5, -0.25, 1.0)));
    double angles[3];
    for (unsigned i = 0; i < 3; ++i)
    {
        angles[i] = GetPlugByName("gravityB.rotate").child(i).asDouble();
    }
    EXPECT_NEAR(angles[0], 0.5, 1e-9);
    EXPECT_NEAR(angles[1], -0.25, 1e-9);
    EXPECT_NEAR(angles[2], 1.0, 1e-9);
    // The figure follows: it turns as the handle does.
    const MMatrix handleMatrix = MEulerRotation(0.5, -0.25, 1.0).asMatrix();
    const auto figure = manips[0]->GetFigureTransform();
    const double scale[3] = {0.6 * 2.0, 0.6 * 4.0, 0.6 * 6.0};
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(figure(k, axis), handleMatrix(axis, k) * scale[axis], 1e-4) << axis << " " << k;
        }
    }
}

TEST_F(DirectionPlaneTool, TheFigureIsSizedToTheHairAndPlacedAtItsShape)
{
    // Without a turn about y the handle's rotation (z after x) is also the operator's.
    ASSERT_TRUE(Mel("setAttr gravityB.rotate 0.4 0 0.2"));
    ASSERT_TRUE(Mel("select -r gravityB"));
    DirectionPlaneManipContext* tool = GravityTool();
    ASSERT_NE(tool, nullptr);
    const std::vector<DirectionPlaneManip*> manips = Manipulators(*tool);
    ASSERT_EQ(manips.size(), 1u);
    const auto figure = manips[0]->GetFigureTransform();
    const auto rotation = DirectionPlaneOperatorNode::GetDirectionPlaneRotation(0.4, 0.0, 0.2);
    const float scale[3] = {0.6f * 2.0f, 0.6f * 4.0f, 0.6f * 6.0f};
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(figure(k, axis), rotation(k, axis) * scale[axis], 1e-4) << axis << " " << k;
        }
    }
    EXPECT_NEAR(figure(0, 3), 3.0f, 1e-6f) << "at the hair shape's world position";
    EXPECT_NEAR(figure(1, 3), 2.0f, 1e-6f);
    EXPECT_NEAR(figure(2, 3), 1.0f, 1e-6f);

    // Viewport 2.0 draws the square and the arrow through that transform, in the template colour.
    const M3dView view;
    MHWRender::MUIDrawManager drawManager;
    manips[0]->preDrawUI(view);
    manips[0]->drawUI(drawManager, MHWRender::MFrameContext(view));
    const auto& lines = drawManager.hostPrimitives();
    ASSERT_EQ(lines.size(), 9u);
    const auto& points = DirectionPlaneManip::GetFigureLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        ASSERT_EQ(lines[i].points.size(), 2u);
        for (std::size_t end = 0; end < 2; ++end)
        {
            const Vector3 expected = figure.transformPoint(points[2 * i + end]);
            const MPoint& drawn = lines[i].points[end];
            EXPECT_NEAR((Vector3(float(drawn.x), float(drawn.y), float(drawn.z)) - expected).length(), 0.0f, 1e-5f);
        }
        EXPECT_EQ(lines[i].color, view.templateColor());
    }
}

TEST_F(DirectionPlaneTool, ARotatePlugWithoutThreeChildrenStartsTheHandleAtZero)
{
    // A node whose "rotate" has two children.
    ASSERT_TRUE(Mel("createNode file -n odd; addAttr -ln rotate -at double2 odd; "
                    "addAttr -ln rotateA -at double -p rotate odd; addAttr -ln rotateB -at double -p rotate odd; "
                    "addAttr -ln rotatePivot -at double3 odd; addAttr -ln rotatePivotX -at double -p rotatePivot odd; "
                    "addAttr -ln rotatePivotY -at double -p rotatePivot odd; "
                    "addAttr -ln rotatePivotZ -at double -p rotatePivot odd; setAttr odd.rotate 0.5 0.25"));
    MObject object;
    auto* manip =
        dynamic_cast<DirectionPlaneManip*>(MPxManipContainer::newManipulator(DirectionPlaneManip::TypeName, object));
    ASSERT_NE(manip, nullptr);
    EXPECT_TRUE(manip->connectToDependNode(GetDepNodeByName("odd")));
    EXPECT_TRUE(Shown("Expected 3 children for plug odd.rotate"));
    const MEulerRotation start = MFnRotateManip(manip->GetRotateManip()).rotation();
    EXPECT_EQ(start.x, 0.0);
    EXPECT_EQ(start.y, 0.0);
    EXPECT_EQ(start.z, 0.0);
    ASSERT_TRUE(Mel("delete " + std::string(MFnDependencyNode(object).name().asChar())));
}

} // namespace DirectionPlaneManipTests
