// Model panels and tools driven through them: panels with cameras of their own, the renderer that decides which
// handlers a tool gets, synthetic input reaching the panel's widget (and the application's event filters and
// keyboard state) and the tool, tool commands journaled onto the undo queue, manipulators drawn per panel, cursors.
#include <maya/M3dView.h>
#include <maya/MCommandMessage.h>
#include <maya/MHostContext.h>
#include <maya/MMessage.h>
#include <maya/MUIDrawManager.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTabletEvent>
#include <QWidget>

#include "MayaTestSupport.h"

namespace PanelTests
{
using namespace MayaTest;

/// Records the Qt events a watched object gets (type, and for keys the key with its modifiers).
class EventLog : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Enter:
        case QEvent::Leave:
            types.push_back(event->type());
            break;
        case QEvent::KeyPress:
            types.push_back(event->type());
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
            autoRepeats.push_back(static_cast<QKeyEvent*>(event)->isAutoRepeat());
            break;
        case QEvent::TabletMove:
            types.push_back(event->type());
            pressure = static_cast<QTabletEvent*>(event)->pressure();
            break;
        default:
            break;
        }
        return false;
    }
    std::vector<QEvent::Type> types;
    std::vector<int> keys;
    std::vector<bool> autoRepeats;
    double pressure = 0.0;
};

class MayaPanels : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_TOOL_PLUGIN + "\""));
        ASSERT_TRUE(Mel("optionVar -iv strokeTotal 0"));
    }
    void TearDown() override
    {
        Mel("setFocus modelPanel4; modelEditor -e -rnm vp2Renderer modelPanel4; modelEditor -e -cam persp modelPanel4");
        Mel("hostPanelInput -resize 640 480 modelPanel4");
        Mel("unloadPlugin ToolPlugin");
        SceneTest::TearDown();
    }
    static std::vector<int> Ints(const std::string& text)
    {
        std::vector<int> out;
        for (const auto& s : MelStrings(text))
            out.push_back(std::stoi(s));
        return out;
    }
};

TEST_F(MayaPanels, PanelsLookThroughCamerasOfTheirOwn)
{
    EXPECT_EQ(MelString("getPanel -wf"), "modelPanel4");
    EXPECT_EQ(MelStrings("getPanel -typ modelPanel"),
              (std::vector<std::string>{"modelPanel1", "modelPanel2", "modelPanel3", "modelPanel4"}));
    EXPECT_EQ(MelString("modelPanel -q -cam modelPanel1"), "top");
    MDagPath camera;
    ASSERT_TRUE(M3dView::active3dView().getCamera(camera));
    EXPECT_EQ(camera.partialPathName(), MString("perspShape"));

    ASSERT_TRUE(Mel("setFocus modelPanel1"));
    ASSERT_TRUE(M3dView::active3dView().getCamera(camera));
    EXPECT_EQ(camera.partialPathName(), MString("topShape")) << "the active view is the focused panel's";

    M3dView side;
    ASSERT_TRUE(M3dView::getM3dViewFromModelPanel("modelPanel2", side));
    ASSERT_TRUE(side.getCamera(camera));
    EXPECT_EQ(camera.partialPathName(), MString("sideShape"));
    EXPECT_EQ(M3dView::getM3dViewFromModelPanel("noPanel", side), MS::kNotFound);
    EXPECT_FALSE(Mel("setFocus noPanel"));
}

TEST_F(MayaPanels, TheRendererOfThePanelChoosesTheHandlers)
{
    ASSERT_EQ(MelString("countingTool"), "countingTool1");
    ASSERT_TRUE(Mel("setToolTo countingTool1"));
    ASSERT_TRUE(Mel("hostPanelInput -press 5 5 modelPanel4"));
    ASSERT_TRUE(Mel("modelEditor -e -rnm base_OpenGL_Renderer modelPanel4"));
    EXPECT_EQ(MelString("modelEditor -q -rnm modelPanel4"), "base_OpenGL_Renderer");
    ASSERT_TRUE(Mel("hostPanelInput -press 5 5 modelPanel4"));
    ASSERT_TRUE(Mel("hostPanelInput -press 5 5 modelPanel4"));
    EXPECT_EQ(MelDouble("countingTool -q countingTool1"), 201) << "two legacy presses and one Viewport 2.0 press";
    M3dView view = M3dView::active3dView();
    EXPECT_EQ(view.getRendererName(), M3dView::kDefaultQualityRenderer);
    EXPECT_FALSE(Mel("modelEditor -e -rnm noRenderer modelPanel4"));
}

TEST_F(MayaPanels, ToolsGetViewPixelsWithTheOriginAtTheBottomLeft)
{
    ASSERT_TRUE(Mel("setToolTo `strokeTool`"));
    ASSERT_TRUE(Mel("hostPanelInput -resize 800 600 modelPanel4"));
    EXPECT_EQ(M3dView::active3dView().portHeight(), 600);
    ASSERT_TRUE(Mel("hostPanelInput -enter 10 0 modelPanel4"));
    EXPECT_EQ(Ints("strokeTool -q strokeTool1"), (std::vector<int>{10, 600}));
    EXPECT_EQ(MelDouble("strokeTool -q -en strokeTool1"), 1);
    ASSERT_TRUE(Mel("hostPanelInput -press 30 100 modelPanel4"));
    EXPECT_EQ(Ints("strokeTool -q strokeTool1"), (std::vector<int>{30, 500}));
    EXPECT_EQ(MelDouble("strokeTool -q -c strokeTool1"), 1) << "the hand cursor shows while the button is down";
    ASSERT_TRUE(Mel("hostPanelInput -release 30 100 modelPanel4"));
    EXPECT_EQ(MelDouble("strokeTool -q -c strokeTool1"), 0);
}

TEST_F(MayaPanels, PositionsAndSizesBeyondWhatAViewHoldsAreRefused)
{
    ASSERT_TRUE(Mel("setToolTo `strokeTool`"));
    ASSERT_TRUE(Mel("hostPanelInput -resize 800 600 modelPanel4"));
    // View events hold their position in 16 bits: the ends of that range reach the tool as they are.
    ASSERT_TRUE(Mel("hostPanelInput -press 32767 -32167 modelPanel4; hostPanelInput -release 32767 -32167"));
    EXPECT_EQ(Ints("strokeTool -q strokeTool1"), (std::vector<int>{32767, 32767}));
    ASSERT_TRUE(Mel("hostPanelInput -press -32768 32767 modelPanel4; hostPanelInput -release -32768 32767"));
    EXPECT_EQ(Ints("strokeTool -q strokeTool1"), (std::vector<int>{-32768, -32167}));
    const char* refused[] = {
        "-press 32768 0",
        "-drag -32769 0",
        "-move 0 -32168",
        "-enter 0 32768",
        "-release 2147483647 0",
        "-press 0 -2147483648",
        "-tablet 2147483647 -2147483648 0.5",
        "-resize 2147483647 2147483647",
        "-resize 16385 10",
        "-resize 10 16385",
        "-resize 0 10",
    };
    for (const char* input : refused)
    {
        messages.clear();
        EXPECT_FALSE(Mel(std::string("hostPanelInput ") + input + " modelPanel4")) << input;
        EXPECT_TRUE(hasError("hostPanelInput")) << input;
    }
    EXPECT_EQ(M3dView::active3dView().portHeight(), 600) << "a refused size leaves the panel as it was";
    EXPECT_EQ(Ints("strokeTool -q strokeTool1"), (std::vector<int>{-32768, -32167})) << "no refused input reached it";
    ASSERT_TRUE(Mel("hostPanelInput -resize 16384 16384 modelPanel4"));
    EXPECT_EQ(M3dView::active3dView().portHeight(), 16384);
}

TEST_F(MayaPanels, InputReachesTheWidgetTheApplicationFiltersAndTheKeyboardState)
{
    M3dView view = M3dView::active3dView();
    MStatus status;
    QWidget* widget = view.widget(&status);
    ASSERT_TRUE(status);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->width(), 640);
    EXPECT_EQ(widget->height(), 480);
    EventLog onWidget, onApplication;
    widget->installEventFilter(&onWidget);
    QCoreApplication::instance()->installEventFilter(&onApplication);

    ASSERT_TRUE(Mel("hostPanelInput -enter 1 1; hostPanelInput -move 5 5; hostPanelInput -leave"));
    ASSERT_TRUE(Mel("hostPanelInput -mod \"ctrl\" -kp 5"));
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::ControlModifier);
    ASSERT_TRUE(Mel("hostPanelInput -ar -kp b"));
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
    ASSERT_TRUE(Mel("hostPanelInput -tablet 3 3 0.25"));
    EXPECT_FALSE(Mel("hostPanelInput -kp NoSuchKey"));
    EXPECT_FALSE(Mel("hostPanelInput -mod \"meta\" -move 1 1"));
    EXPECT_FALSE(Mel("hostPanelInput -move 1 1 -leave")) << "one input at a time";

    widget->removeEventFilter(&onWidget);
    QCoreApplication::instance()->removeEventFilter(&onApplication);
    const std::vector<QEvent::Type> expected{QEvent::Enter,    QEvent::MouseMove, QEvent::Leave,
                                             QEvent::KeyPress, QEvent::KeyPress,  QEvent::TabletMove};
    EXPECT_EQ(onWidget.types, expected);
    EXPECT_EQ(onWidget.keys, (std::vector<int>{Qt::Key_5, Qt::Key_B}));
    EXPECT_EQ(onWidget.autoRepeats, (std::vector<bool>{false, true}));
    EXPECT_DOUBLE_EQ(onWidget.pressure, 0.25);
    EXPECT_GE(onApplication.types.size(), expected.size()) << "application-wide filters see the panel's input";
}

void RecordOutput(const MString& message, MCommandMessage::MessageType type, void* data)
{
    if (type == MCommandMessage::kHistory)
        static_cast<std::vector<std::string>*>(data)->push_back(message.asChar());
}

TEST_F(MayaPanels, AStrokeIsOneJournaledToolCommandOnTheUndoQueue)
{
    std::vector<std::string> history;
    MCallbackId id = MCommandMessage::addCommandOutputCallback(RecordOutput, &history);
    ASSERT_TRUE(Mel("setToolTo `strokeTool`"));
    ASSERT_TRUE(Mel("hostPanelInput -press 10 10; hostPanelInput -drag 20 10; hostPanelInput -drag 35 10"));
    ASSERT_TRUE(Mel("hostPanelInput -release 35 10"));
    EXPECT_NE(std::find(history.begin(), history.end(), "strokeStep -l 25"), history.end());
    EXPECT_EQ(MelDouble("optionVar -q strokeTotal"), 0) << "the tool command journals; it is not run again";
    // The stroke's command undoes and redoes as one; a stroke that changed nothing is not on the queue.
    MGlobal::setOptionVarValue("strokeTotal", 25);
    ASSERT_TRUE(Mel("hostPanelInput -press 10 10; hostPanelInput -release 10 10"));
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(MelDouble("optionVar -q strokeTotal"), 0);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(MelDouble("optionVar -q strokeTotal"), 25);
    // The tool command is a MEL command too.
    ASSERT_TRUE(Mel("strokeStep -l 5"));
    EXPECT_EQ(MelDouble("optionVar -q strokeTotal"), 30);
    MMessage::removeCallback(id);
}

TEST_F(MayaPanels, ManipulatorsDrawInTheirPanelsAndLeaveWithTheTool)
{
    ASSERT_TRUE(Mel("setToolTo `strokeTool`"));
    EXPECT_EQ(MelStrings("ls -type strokeManip").size(), 1u);
    MHWRender::MUIDrawManager persp, top;
    ASSERT_TRUE(MHostDrawManipulators("modelPanel4", persp));
    ASSERT_TRUE(MHostDrawManipulators("modelPanel1", top));
    EXPECT_EQ(persp.hostPrimitives().size(), 1u) << "drawn in the panel of the tool's camera";
    EXPECT_TRUE(top.hostPrimitives().empty());
    EXPECT_EQ(MHostDrawManipulators("noPanel", top), MS::kNotFound);
    ASSERT_TRUE(Mel("setToolTo `countingTool`"));
    EXPECT_TRUE(MelStrings("ls -type strokeManip").empty()) << "deleteManipulators removed the node";
}
} // namespace PanelTests
