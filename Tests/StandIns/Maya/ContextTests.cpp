// Tool contexts: context commands create, edit, query and list contexts, events reach the handler of the viewport
// they come from, deleteUI and unloading remove them; registerUI runs the plug-in's procedures; manipulator
// containers convert between their handles and plugs and go with the context's manipulators.
#include <maya/M3dView.h>
#include <maya/MEvent.h>
#include <maya/MFnDirectionManip.h>
#include <maya/MFnFreePointTriadManip.h>
#include <maya/MFnRotateManip.h>
#include <maya/MFnStateManip.h>
#include <maya/MFrameContext.h>
#include <maya/MHostContext.h>
#include <maya/MHostManipulators.h>
#include <maya/MPxContext.h>
#include <maya/MPxManipContainer.h>

#include "MayaTestSupport.h"

namespace ContextTests
{
using namespace MayaTest;

class MayaContexts : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_TOOL_PLUGIN + "\""));
    }
    void TearDown() override
    {
        Mel("unloadPlugin ToolPlugin");
        SceneTest::TearDown();
    }
};

TEST_F(MayaContexts, CommandsCreateNumberedContextsThatEditQueryAndList)
{
    EXPECT_EQ(MelString("countingTool"), "countingTool1");
    EXPECT_EQ(MelString("countingTool"), "countingTool2");
    EXPECT_EQ(MelString("countingTool myTool"), "myTool");
    EXPECT_EQ(MelStrings("lsUI -contexts"), (std::vector<std::string>{"countingTool1", "countingTool2", "myTool"}));
    ASSERT_TRUE(Mel("countingTool -e -v 7 countingTool2"));
    EXPECT_EQ(MelDouble("countingTool -q -v countingTool2"), 7);
    EXPECT_EQ(MelDouble("countingTool -q -v countingTool1"), 0);
    EXPECT_EQ(MelDouble("countingTool -ex countingTool1"), 1);
    EXPECT_FALSE(Mel("countingTool -e -v 1 noSuchTool"));
    EXPECT_FALSE(Mel("countingTool -e -x 1 countingTool1")) << "an unknown flag is refused";
    ASSERT_TRUE(Mel("deleteUI countingTool1"));
    EXPECT_EQ(MelStrings("lsUI -contexts"), (std::vector<std::string>{"countingTool2", "myTool"}));
    EXPECT_FALSE(Mel("deleteUI countingTool1"));
    EXPECT_EQ(MelString("countingTool"), "countingTool1") << "the first free number is taken again";
}

TEST_F(MayaContexts, EventsReachTheHandlerOfTheirViewport)
{
    MEvent event(10, 20);
    EXPECT_EQ(MHostSendToolEvent(kHostToolPress, event), MS::kNotFound) << "no tool is current";
    ASSERT_EQ(MelString("countingTool"), "countingTool1");
    ASSERT_TRUE(Mel("setToolTo countingTool1"));
    EXPECT_EQ(MelString("currentCtx"), "countingTool1");
    EXPECT_TRUE(MHostSendToolEvent(kHostToolPress, event, true));
    EXPECT_TRUE(MHostSendToolEvent(kHostToolPress, event, false));
    EXPECT_TRUE(MHostSendToolEvent(kHostToolPress, event, false));
    EXPECT_EQ(MelDouble("countingTool -q countingTool1"), 201);
    // The base handlers of a plain context are not implemented; a selection context selects.
    EXPECT_TRUE(MHostSendToolEvent(kHostToolDrag, event, true));
    EXPECT_TRUE(MHostSendToolEvent(kHostToolRelease, event, false));
    MPxContext* context = MHostFindContext("countingTool1");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->hostTitle(), MString("Counting tool"));
}

TEST_F(MayaContexts, UnloadingRemovesTheContextsAndTheirCommand)
{
    ASSERT_EQ(MelString("countingTool"), "countingTool1");
    ASSERT_TRUE(Mel("setToolTo countingTool1"));
    ASSERT_TRUE(Mel("unloadPlugin ToolPlugin"));
    EXPECT_TRUE(MelStrings("lsUI -contexts").empty());
    EXPECT_EQ(MelString("currentCtx"), "");
    EXPECT_FALSE(Mel("countingTool"));
    ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_TOOL_PLUGIN + "\""));
    EXPECT_EQ(MelString("countingTool"), "countingTool1");
}

TEST_F(MayaContexts, BatchUserInterfaceProceduresRunAtLoadAndUnload)
{
    EXPECT_EQ(MelString("optionVar -q toolPluginUi"), "created");
    ASSERT_TRUE(Mel("unloadPlugin ToolPlugin"));
    EXPECT_EQ(MelString("optionVar -q toolPluginUi"), "deleted");
}
TEST_F(MayaContexts, ContainersConvertBetweenTheirHandlesAndPlugs)
{
    const double Degree = M_PI / 180.0;
    ASSERT_TRUE(Mel("createNode transform -n turned; setAttr turned.rotate 20 40 60")); // degrees in MEL
    ASSERT_TRUE(Mel("setAttr turned.rotatePivot 1 2 3"));
    MObject object;
    MStatus status;
    MPxManipContainer* dial = MPxManipContainer::newManipulator("dialManip", object, &status);
    ASSERT_NE(dial, nullptr) << status.errorString().asChar();
    MObject other;
    EXPECT_EQ(MPxManipContainer::newManipulator("strokeManip", other), nullptr) << "no container type";
    MSelectionList list;
    list.add("turned");
    MObject turned;
    list.getDependNode(0, turned);
    ASSERT_TRUE(dial->connectToDependNode(turned));

    // The handle, a transform under the container, starts at half the plug's angles about the pivot.
    MFnDagNode container(object);
    ASSERT_EQ(container.childCount(), 1u);
    MDagPath handlePath;
    ASSERT_TRUE(MDagPath::getAPathTo(container.child(0), handlePath));
    MFnRotateManip handle(handlePath, &status);
    ASSERT_TRUE(status);
    EXPECT_NEAR(handle.rotation().y, 20.0 * Degree, 1e-12);
    EXPECT_TRUE(handle.rotationCenter().isEquivalent(MPoint(1, 2, 3), 1e-12));
    MEulerRotation value;
    EXPECT_FALSE(dial->getConverterManipValue(handle.rotationCenterIndex(), value)) << "the centre is no rotation";

    // A drag writes twice its angles to the plug; a hidden handle cannot be dragged.
    ASSERT_TRUE(MHostDragRotateManip(handlePath, MEulerRotation(0.25, 0.0, -0.5)));
    EXPECT_NEAR(MelDouble("getAttr turned.rotateX"), 0.5 / Degree, 1e-9);
    EXPECT_NEAR(MelDouble("getAttr turned.rotateZ"), -1.0 / Degree, 1e-9);
    EXPECT_NEAR(handle.rotation().x, 0.25, 1e-12);
    ASSERT_TRUE(handle.setVisible(false));
    EXPECT_FALSE(MHostDragRotateManip(handlePath, MEulerRotation(1.0, 1.0, 1.0)));
    EXPECT_NEAR(MelDouble("getAttr turned.rotateX"), 0.5 / Degree, 1e-9);

    // The container and its handle go with a context's manipulators.
    ASSERT_TRUE(Mel("strokeTool; setToolTo strokeTool1"));
    MPxContext* context = MHostFindContext("strokeTool1");
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->addManipulator(object));
    ASSERT_TRUE(context->deleteManipulators());
    EXPECT_EQ(MelDouble("objExists dial"), 0.0) << "the handle is gone";
    EXPECT_EQ(MelDouble("objExists dialManip1"), 0.0);
}

TEST_F(MayaContexts, TriadDirectionAndStateHandlesDragAndClickThroughTheirContainer)
{
    ASSERT_TRUE(Mel("createNode transform -n marker; addAttr -ln mode -at long marker; setAttr marker.mode 1"));
    ASSERT_TRUE(Mel("setAttr marker.translate 1 2 3; setAttr marker.scale 1 0 0"));
    ASSERT_TRUE(Mel("optionVar -sv markerGestures \"\""));
    MObject object;
    MStatus status;
    MPxManipContainer* marker = MPxManipContainer::newManipulator("markerManip", object, &status);
    ASSERT_NE(marker, nullptr) << status.errorString().asChar();
    MSelectionList list;
    list.add("marker");
    MObject node;
    list.getDependNode(0, node);
    ASSERT_TRUE(marker->connectToDependNode(node));
    MFnDagNode container(object);
    ASSERT_EQ(container.childCount(), 3u);
    MDagPath triad, arrow, toggle;
    MDagPath::getAPathTo(container.child(0), triad);
    MDagPath::getAPathTo(container.child(1), arrow);
    MDagPath::getAPathTo(container.child(2), toggle);
    MFnFreePointTriadManip triadFn(triad, &status);
    ASSERT_TRUE(status);
    MFnDirectionManip arrowFn(arrow, &status);
    ASSERT_TRUE(status);
    MFnStateManip toggleFn(toggle, &status);
    ASSERT_TRUE(status);
    EXPECT_FALSE(MFnStateManip(triad).setMaxStates(2)) << "a triad is no state manipulator";

    // Connected: the triad stands at the plug, the arrow starts there and points along "scale", the state is 1.
    const auto value = [&](unsigned index)
    {
        MPoint p;
        EXPECT_TRUE(marker->getConverterManipValue(index, p));
        return p;
    };
    EXPECT_TRUE(value(triadFn.pointIndex()).isEquivalent(MPoint(1, 2, 3)));
    EXPECT_TRUE(value(arrowFn.startPointIndex()).isEquivalent(MPoint(1, 2, 3)));
    EXPECT_TRUE(value(arrowFn.endPointIndex()).isEquivalent(MPoint(2, 2, 3)));
    EXPECT_EQ(toggleFn.state(), 1u);
    unsigned position = 7;
    EXPECT_FALSE(marker->getConverterManipValue(toggleFn.positionIndex(), position)) << "the position is no state";

    // A triad drag of three steps: one press, a drag per step, one release; the plug and the arrow follow.
    MPointArray steps;
    steps.append(MPoint(2, 0, 0));
    steps.append(MPoint(4, 0, 0));
    steps.append(MPoint(5, 1, 0));
    ASSERT_TRUE(MHostDragFreePointTriadManip(triad, steps));
    EXPECT_EQ(MelString("optionVar -q markerGestures"), "pdddr");
    EXPECT_EQ(MelResult("getAttr marker.translate"), "{5, 1, 0}");
    EXPECT_TRUE(value(arrowFn.startPointIndex()).isEquivalent(MPoint(5, 1, 0)));

    // The arrow's end dragged: its direction goes to "scale" through the conversion.
    ASSERT_TRUE(MHostDragDirectionManip(arrow, MPointArray(1, MPoint(5, 1, 2))));
    EXPECT_EQ(MelResult("getAttr marker.scale"), "{0, 0, 2}");
    EXPECT_EQ(MelString("optionVar -q markerGestures"), "pdddrpdr");

    // State clicks cycle through the three states without press or release.
    ASSERT_TRUE(MHostClickStateManip(toggle));
    EXPECT_EQ(MelDouble("getAttr marker.mode"), 2);
    ASSERT_TRUE(MHostClickStateManip(toggle));
    EXPECT_EQ(MelDouble("getAttr marker.mode"), 0);
    unsigned state = 7;
    ASSERT_TRUE(marker->getConverterManipValue(toggleFn.stateIndex(), state));
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(MelString("optionVar -q markerGestures"), "pdddrpdr");
    EXPECT_FALSE(toggleFn.setInitialState(3)) << "three states are 0 to 2";
    EXPECT_FALSE(toggleFn.setMaxStates(0));

    // Scripts drag and click through hostManipulator and read what the view shows.
    ASSERT_TRUE(Mel("hostManipulator -dragTo 6 1 0 -dragTo 7 0 0 markerTriad"));
    EXPECT_EQ(MelResult("getAttr marker.translate"), "{7, 0, 0}");
    EXPECT_EQ(MelResult("hostManipulator -q -point markerTriad"), "{7, 0, 0}");
    ASSERT_TRUE(Mel("hostManipulator -click markerToggle"));
    EXPECT_EQ(MelResult("hostManipulator -q -state markerToggle"), "1");
    EXPECT_EQ(MelResult("hostManipulator -q -visible markerArrow"), "1");
    EXPECT_FALSE(Mel("hostManipulator -q -point markerToggle")) << "a state handle has no point";
    EXPECT_EQ(MelString("optionVar -q markerGestures"), "pdddrpdrpddr");

    // Wrong kinds and hidden handles are refused and change nothing.
    EXPECT_FALSE(MHostDragFreePointTriadManip(toggle, steps));
    EXPECT_FALSE(MHostClickStateManip(triad));
    ASSERT_TRUE(triadFn.setVisible(false));
    EXPECT_FALSE(MHostDragFreePointTriadManip(triad, steps));
    EXPECT_EQ(MelResult("getAttr marker.translate"), "{7, 0, 0}");
    EXPECT_EQ(MelString("optionVar -q markerGestures"), "pdddrpdrpddr");
}

TEST_F(MayaContexts, FramesPlaceWorldPointsAsTheirViewAndViewsRecordText)
{
    M3dView view = M3dView::active3dView();
    const MHWRender::MFrameContext frame(view);
    MPoint eye;
    MVector ahead;
    ASSERT_TRUE(view.viewToWorld(100, 80, eye, eye) && view.viewToObjectSpace(100, 80, MMatrix(), eye, ahead));
    const MPoint seen = eye + 10.0 * ahead;
    double x = 0.0, y = 0.0;
    ASSERT_TRUE(frame.worldToViewport(seen, x, y));
    EXPECT_NEAR(x, 100.0, 0.5);
    EXPECT_NEAR(y, 80.0, 0.5);
    EXPECT_FALSE(frame.worldToViewport(eye - 10.0 * ahead, x, y)) << "behind the camera";

    M3dView::hostClearDrawnTexts();
    ASSERT_TRUE(view.drawText("Repel", MPoint(1, 2, 3), M3dView::kLeft));
    ASSERT_EQ(M3dView::hostDrawnTexts().size(), 1u);
    EXPECT_EQ(M3dView::hostDrawnTexts()[0].text, "Repel");
    EXPECT_TRUE(M3dView::hostDrawnTexts()[0].position.isEquivalent(MPoint(1, 2, 3)));
}

} // namespace ContextTests
