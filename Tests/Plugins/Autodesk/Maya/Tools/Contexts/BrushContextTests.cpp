// The brush tool driven through a panel as a user drives it: keyboard shortcuts, size and strength dragging on
// both renderers, the Shift-stroke, hover positions, leaving and entering the view, drawing only in the tool's
// panel, and scripted strokes (HvDragBrush) recorded as one undoable edit.
#include "Tests/Plugins/Autodesk/Maya/HairShapeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/BrushContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/BrushManipulatorNode.h"

#include <maya/MGlobal.h>
#include <maya/MHostContext.h>
#include <maya/MUIDrawManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QWidget>

namespace BrushContextTests
{
using namespace HairShapeTestSupport;

/// Counts the key presses a widget gets.
class KeyCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        keys += event->type() == QEvent::KeyPress ? 1 : 0;
        return false;
    }
    int keys = 0;
};

class BrushTool : public ShapeTest
{
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        // The brush picker procedures the plug-in sources from its scripts folder.
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
        // Guides grown on a plane at the origin, in the middle of the perspective view.
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
        ASSERT_TRUE(Mel("setAttr gfm.count 100; setAttr gfm.pointCount 5; setAttr gfm.length 2"));
        ASSERT_TRUE(Mel("createNode EditGuidesShape -n eg; connectAttr gfm.outputGuides eg.inputStrands"));
        ASSERT_TRUE(Mel("select -r eg"));
        ASSERT_TRUE(Mel("setToolTo `hirsuvelBrushTool`"));
        context = Zantiv::Plugins::Autodesk::Maya::Hirsuvel::BrushContext::CurrentInstance;
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override
    {
        Mel("setFocus modelPanel4; modelEditor -e -rnm vp2Renderer modelPanel4");
        Mel("hostPanelInput -resize 640 480 modelPanel4");
        ShapeTest::TearDown();
    }
    static double Number(const std::string& command)
    {
        double value = 0.0;
        MGlobal::executeCommand(MString(command.c_str()), value);
        return value;
    }
    static std::vector<double> Points()
    {
        MDoubleArray values;
        MGlobal::executeCommand("HvGetVertices eg.outputStrands", values);
        return std::vector<double>(values.begin(), values.end());
    }
    Zantiv::Plugins::Autodesk::Maya::Hirsuvel::BrushContext* context = nullptr;
};

TEST_F(BrushTool, ControlWithADigitPicksABrushWhileIdle)
{
    QWidget* widget = M3dView::active3dView().widget();
    ASSERT_NE(widget, nullptr);
    KeyCounter counter;
    widget->installEventFilter(&counter);
    ASSERT_TRUE(Mel("hostPanelInput -mod \"ctrl\" -kp 5"));
    EXPECT_EQ(Number("getAttr eg.brush"), 4);
    EXPECT_EQ(counter.keys, 0) << "the shortcut is consumed";
    ASSERT_TRUE(Mel("hostPanelInput -kp 5"));
    EXPECT_EQ(Number("getAttr eg.brush"), 4);
    EXPECT_EQ(counter.keys, 1) << "a digit alone passes on";
    ASSERT_TRUE(Mel("hostPanelInput -mod \"ctrl\" -kp 0"));
    EXPECT_EQ(Number("getAttr eg.brush"), 9);
    // While a stroke runs no shortcut acts.
    ASSERT_TRUE(Mel("setAttr eg.brush 1; hostPanelInput -press 320 240"));
    ASSERT_TRUE(context->IsStroking());
    ASSERT_TRUE(Mel("hostPanelInput -mod \"ctrl\" -kp 3"));
    EXPECT_EQ(Number("getAttr eg.brush"), 1);
    ASSERT_TRUE(Mel("hostPanelInput -release 320 240"));
    widget->removeEventFilter(&counter);
}

TEST_F(BrushTool, SizeAndStrengthFollowTheDragOnBothRenderers)
{
    const struct
    {
        const char* renderer;
        const char* key;
        const char* attribute;
        double start;
        double expected;
    } cases[] = {
        {"vp2Renderer", "b", "brushSize", 50, 80},
        {"base_OpenGL_Renderer", "b", "brushSize", 50, 80},
        {"vp2Renderer", "m", "brushStrength", 0.5, 0.6},
        {"base_OpenGL_Renderer", "m", "brushStrength", 0.5, 0.6},
    };
    for (const auto& c : cases)
    {
        const std::string key = c.key;
        const std::string attribute = std::string("eg.") + c.attribute;
        ASSERT_TRUE(Mel(std::string("modelEditor -e -rnm ") + c.renderer + " modelPanel4"));
        ASSERT_TRUE(Mel("setAttr " + attribute + " " + std::to_string(c.start)));
        ASSERT_TRUE(Mel("hostPanelInput -enter 100 100"));
        ASSERT_TRUE(Mel("hostPanelInput -kp " + key));
        // 30 (size) or 60 (strength) pixels to the right in three moves.
        const int step = key == "b" ? 10 : 20;
        ASSERT_TRUE(Mel("hostPanelInput -press 100 100"));
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(Mel("hostPanelInput -drag " + std::to_string(100 + i * step) + " 100"));
        ASSERT_TRUE(Mel("hostPanelInput -release " + std::to_string(100 + 3 * step) + " 100"));
        ASSERT_TRUE(Mel("hostPanelInput -kr " + key));
        EXPECT_NEAR(Number("getAttr " + attribute), c.expected, 1e-4) << c.renderer << " " << c.attribute;
        EXPECT_FALSE(context->IsStroking()) << "an adjustment drag is no stroke";
    }
    // The attribute's hard limits bound the value.
    ASSERT_TRUE(Mel("setAttr eg.brushStrength 0.05; hostPanelInput -enter 100 100; hostPanelInput -kp m"));
    ASSERT_TRUE(Mel("hostPanelInput -press 100 100; hostPanelInput -drag 0 100; hostPanelInput -release 0 100"));
    ASSERT_TRUE(Mel("hostPanelInput -kr m"));
    EXPECT_NEAR(Number("getAttr eg.brushStrength"), 0.01, 1e-6);
}

TEST_F(BrushTool, AShiftStrokeSelectsAndGivesTheBrushBack)
{
    ASSERT_TRUE(Mel("setAttr eg.brush 1"));
    ASSERT_TRUE(Mel("hostPanelInput -mod \"shift\" -press 320 240"));
    EXPECT_EQ(Number("getAttr eg.brush"), 0) << "the stroke runs with the Select brush";
    ASSERT_TRUE(Mel("hostPanelInput -mod \"shift\" -drag 330 240; hostPanelInput -mod \"shift\" -release 330 240"));
    EXPECT_EQ(Number("getAttr eg.brush"), 1);
}

TEST_F(BrushTool, HoverPutsTheBrushInViewPixelsUntilTheMouseLeaves)
{
    ASSERT_TRUE(Mel("hostPanelInput -resize 600 600"));
    ASSERT_TRUE(Mel("hostPanelInput -enter 50 50"));
    auto& parameters = context->GetBrushParameters();
    ASSERT_TRUE(Mel("hostPanelInput -move 10 0"));
    EXPECT_FLOAT_EQ(parameters.brushPosition_.x(), 10.0f);
    EXPECT_FLOAT_EQ(parameters.brushPosition_.y(), 600.0f) << "Qt's top row is the view's row 600";
    EXPECT_EQ(context->GetCurrentPosition().y, 600);
    ASSERT_NE(context->GetManipulator(), nullptr);
    EXPECT_TRUE(context->GetManipulator()->IsVisible());

    ASSERT_TRUE(Mel("hostPanelInput -leave"));
    EXPECT_FALSE(context->GetManipulator()->IsVisible());
    ASSERT_TRUE(Mel("hostPanelInput -move 200 200"));
    EXPECT_FLOAT_EQ(parameters.brushPosition_.x(), 10.0f) << "outside the view the brush stays";
    ASSERT_TRUE(Mel("hostPanelInput -enter 200 200; hostPanelInput -move 250 100"));
    EXPECT_FLOAT_EQ(parameters.brushPosition_.x(), 250.0f);
    EXPECT_FLOAT_EQ(parameters.brushPosition_.y(), 500.0f);
    EXPECT_TRUE(context->GetManipulator()->IsVisible());
}

TEST_F(BrushTool, HoverLeavesARunningStrokesPositionsAlone)
{
    ASSERT_TRUE(Mel("setAttr eg.brush 1; hostPanelInput -enter 300 240; hostPanelInput -press 300 240"));
    ASSERT_TRUE(context->IsStroking());
    ASSERT_TRUE(Mel("hostPanelInput -drag 310 240"));
    EXPECT_EQ(context->GetLastPosition().x, 310);
    // A hover event of the widget during the stroke moves neither the stroke's last nor its current position.
    ASSERT_TRUE(Mel("hostPanelInput -move 400 100"));
    EXPECT_EQ(context->GetLastPosition().x, 310);
    EXPECT_EQ(context->GetCurrentPosition().x, 310);
    ASSERT_TRUE(Mel("hostPanelInput -release 310 240"));
}

TEST_F(BrushTool, OnlyThePanelOfTheToolsCameraDrawsTheBrush)
{
    ASSERT_TRUE(Mel("setAttr eg.brush 1; hostPanelInput -enter 300 240"));
    MHWRender::MUIDrawManager persp, top;
    ASSERT_TRUE(MHostDrawManipulators("modelPanel4", persp));
    ASSERT_TRUE(MHostDrawManipulators("modelPanel1", top));
    EXPECT_FALSE(persp.hostPrimitives().empty());
    EXPECT_TRUE(top.hostPrimitives().empty());
}

TEST_F(BrushTool, ADraggedStrokeEndsOnItsEndAndIsOneUndoableEdit)
{
    ASSERT_TRUE(Mel("setAttr eg.brush 1; setAttr eg.brushSize 200"));
    const struct
    {
        int steps;
        short lastX;
    } cases[] = {{0, 280}, {1, 360}, {7, 360}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel("HvDragBrush 280 240 360 240 " + std::to_string(c.steps)));
        EXPECT_EQ(context->GetLastPosition().x, c.lastX) << c.steps << " steps";
        EXPECT_FALSE(context->IsStroking());
    }
    const std::vector<double> before = Points();
    ASSERT_TRUE(Mel("HvDragBrush 280 240 400 240 6"));
    const std::vector<double> after = Points();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before) << "the Move brush moved guides";
    MString undoName;
    MGlobal::executeCommand("undoInfo -q -undoName", undoName);
    EXPECT_EQ(std::string(undoName.asChar()).rfind("HvEditGuides -chunkId ", 0), 0u) << undoName.asChar();
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Points(), before);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(Points(), after);
}

TEST_F(BrushTool, DraggingFailsWithoutABrushToolOrWithBadArguments)
{
    EXPECT_FALSE(Mel("HvDragBrush 0 0 10 nothing 2"));
    EXPECT_FALSE(Mel("HvDragBrush 0 0 10 10"));
    // The context goes with its deletion, and so does the instance scripts stroke with.
    ASSERT_TRUE(Mel("deleteUI hirsuvelBrushTool1"));
    EXPECT_EQ(Zantiv::Plugins::Autodesk::Maya::Hirsuvel::BrushContext::CurrentInstance, nullptr);
    EXPECT_FALSE(Mel("HvDragBrush 0 0 10 10 2"));
}
} // namespace BrushContextTests
