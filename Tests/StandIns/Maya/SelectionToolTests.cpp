// Maya's selection tool as MPxSelectionContext gives it to plug-in tools: a click picks the frontmost object under
// the cursor, a marquee every object it meets, the modifier keys choose how the active list changes, each change
// is one undoable step, and a release without a press picks nothing. Also the marquee calls of MPxContext and the
// region primitives of the Viewport 2.0 draw manager.
#include <maya/M3dView.h>
#include <maya/MEvent.h>
#include <maya/MGlobal.h>
#include <maya/MPxContext.h>
#include <maya/MSelectionList.h>
#include <maya/MUIDrawManager.h>

#include "MayaTestSupport.h"

namespace SelectionToolTests
{
using namespace MayaTest;

/// Two unit cubes one behind the other as the front camera sees them, and a third off to the side; the counting
/// tool (a plain MPxSelectionContext) is current and the front panel takes the input.
class SelectionTool : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(Mel(std::string("loadPlugin \"") + MAYA_TOOL_PLUGIN + "\""));
        ASSERT_TRUE(Mel("polyCube -n nearCube -ch 0; move 0 0 5 nearCube"));
        ASSERT_TRUE(Mel("polyCube -n farCube -ch 0; move 0 0 -5 farCube"));
        ASSERT_TRUE(Mel("polyCube -n sideCube -ch 0; move 6 0 0 sideCube"));
        ASSERT_TRUE(Mel("select -cl; setToolTo `countingTool`"));
        ASSERT_TRUE(M3dView::getM3dViewFromModelPanel("modelPanel3", view));
    }
    void TearDown() override
    {
        Mel("unloadPlugin ToolPlugin");
        SceneTest::TearDown();
    }
    /// The widget position (origin top left) of a world point in the front panel.
    void WidgetPosition(const MPoint& world, int& x, int& y) const
    {
        short vx = 0, vy = 0;
        view.worldToView(world, vx, vy);
        x = vx;
        y = view.portHeight() - vy;
    }
    static std::string Input(const std::string& kind, int x, int y, const std::string& modifiers = "")
    {
        return "hostPanelInput -" + kind + " " + std::to_string(x) + " " + std::to_string(y) +
               (modifiers.empty() ? "" : " -mod " + modifiers) + " modelPanel3";
    }
    /// A click at a world point with the modifiers.
    MStatus Click(const MPoint& world, const std::string& modifiers = "") const
    {
        int x = 0, y = 0;
        WidgetPosition(world, x, y);
        MStatus status = Mel(Input("press", x, y, modifiers));
        return status ? Mel(Input("release", x, y, modifiers)) : status;
    }
    /// A marquee between two world points.
    MStatus Marquee(const MPoint& from, const MPoint& to, const std::string& modifiers = "") const
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        WidgetPosition(from, x0, y0);
        WidgetPosition(to, x1, y1);
        MStatus status = Mel(Input("press", x0, y0, modifiers));
        if (status)
            status = Mel(Input("drag", x1, y1, modifiers));
        return status ? Mel(Input("release", x1, y1, modifiers)) : status;
    }
    static std::vector<std::string> Selected() { return MelStrings("ls -sl"); }

    M3dView view;
    const MPoint centre{0.0, 0.0, 0.0};
    const MPoint side{6.0, 0.0, 0.0};
    const MPoint empty{-6.0, 6.0, 0.0};
};

TEST_F(SelectionTool, AClickPicksTheFrontObjectAndAMarqueeEveryObjectItMeets)
{
    ASSERT_TRUE(Click(centre));
    EXPECT_EQ(Selected(), std::vector<std::string>{"nearCube"});
    ASSERT_TRUE(Marquee(MPoint(-1, -1, 0), MPoint(1, 1, 0)));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"nearCube", "farCube"})) << "hidden objects too";
    ASSERT_TRUE(Marquee(MPoint(-1, -1, 0), MPoint(7, 1, 0)));
    EXPECT_EQ(Selected().size(), 3u);
    ASSERT_TRUE(Click(empty));
    EXPECT_TRUE(Selected().empty()) << "a click on nothing clears the selection";
}

TEST_F(SelectionTool, ModifierKeysChooseHowTheSelectionChanges)
{
    ASSERT_TRUE(Mel("select -r nearCube"));
    const struct
    {
        const char* modifiers;
        MPoint where;
        std::vector<std::string> expected;
    } steps[] = {
        {"shift", {6, 0, 0}, {"nearCube", "sideCube"}},      // Shift toggles on
        {"shift", {6, 0, 0}, {"nearCube"}},                  // and off
        {"ctrl+shift", {6, 0, 0}, {"nearCube", "sideCube"}}, // Shift and Control add
        {"ctrl+shift", {6, 0, 0}, {"nearCube", "sideCube"}}, // adding twice keeps one
        {"ctrl", {0, 0, 0}, {"sideCube"}},                   // Control removes
        {"", {0, 0, 0}, {"nearCube"}},                       // no key replaces
    };
    for (const auto& step : steps)
    {
        ASSERT_TRUE(Click(step.where, step.modifiers));
        EXPECT_EQ(Selected(), step.expected) << "modifiers '" << step.modifiers << "'";
    }
}

TEST_F(SelectionTool, EachPickIsOneUndoableStepAndAReleaseWithoutAPressPicksNothing)
{
    ASSERT_TRUE(Mel("select -r sideCube"));
    ASSERT_TRUE(Click(centre));
    ASSERT_TRUE(Click(side, "shift"));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"nearCube", "sideCube"}));
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Selected(), std::vector<std::string>{"nearCube"});
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Selected(), std::vector<std::string>{"sideCube"});
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(Selected(), std::vector<std::string>{"nearCube"});

    int x = 0, y = 0;
    WidgetPosition(empty, x, y);
    ASSERT_TRUE(Mel(Input("release", x, y)));
    EXPECT_EQ(Selected(), std::vector<std::string>{"nearCube"});
}

TEST(SelectCommand, ChangesTheActiveListAsOneUndoableStep)
{
    MayaTest::LoadTestPlugin();
    ASSERT_TRUE(MFileIO::newFile(true));
    ASSERT_TRUE(Mel("createNode transform -n a; createNode transform -n b; select -r a"));
    MSelectionList list;
    ASSERT_TRUE(list.add("b"));
    ASSERT_TRUE(MGlobal::selectCommand(list, MGlobal::kAddToList));
    EXPECT_EQ(MelStrings("ls -sl"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(MelString("undoInfo -q -undoName"), "select");
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(MelStrings("ls -sl"), std::vector<std::string>{"a"});
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(MelStrings("ls -sl"), (std::vector<std::string>{"a", "b"}));
}

class MarqueeTool : public MPxContext
{
};

TEST(ContextMarquee, GivesTheRectangleBetweenBeginAndRelease)
{
    MarqueeTool tool;
    const struct
    {
        short x0, y0, x1, y1;
        short top, left, bottom, right;
    } cases[] = {
        {10, 20, 30, 5, 20, 10, 5, 30}, // dragged down and right
        {30, 5, 10, 20, 20, 10, 5, 30}, // up and left: the same edges
        {7, 7, 7, 7, 7, 7, 7, 7},       // a click
    };
    for (const auto& c : cases)
    {
        MEvent begin(c.x0, c.y0), end(c.x1, c.y1);
        tool.beginMarquee(begin);
        tool.dragMarquee(end);
        short top = 0, left = 0, bottom = 0, right = 0;
        tool.releaseMarquee(end, top, left, bottom, right);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(right, c.right);
    }
    MEvent alone(40, 50);
    short top = 0, left = 0, bottom = 0, right = 0;
    tool.releaseMarquee(alone, top, left, bottom, right);
    EXPECT_TRUE(top == 50 && bottom == 50 && left == 40 && right == 40) << "no begin: the release's own pixel";
}

TEST(DrawManagerRegions, RectanglesMeshesAndPointsAreRecordedWithTheirStyle)
{
    MHWRender::MUIDrawManager manager;
    MPointArray square;
    square.append(MPoint(0, 0));
    square.append(MPoint(4, 0));
    square.append(MPoint(4, 4));
    EXPECT_FALSE(manager.rect2d(MPoint(), MVector(0, 1, 0), 1, 1)) << "outside a drawable";
    manager.beginDrawable(MHWRender::MUIDrawManager::kAutomatic, 0);
    manager.setLineStyle(MHWRender::MUIDrawManager::kDashed);
    ASSERT_TRUE(manager.rect2d(MPoint(10, 20), MVector(0, 1, 0), 5, -3));
    ASSERT_TRUE(manager.mesh2d(MHWRender::MUIDrawManager::kClosedLine, square));
    manager.setPointSize(2.0f);
    ASSERT_TRUE(manager.point2d(MPoint(1, 2)));
    MUintArray bad;
    bad.append(3);
    EXPECT_EQ(manager.mesh2d(MHWRender::MUIDrawManager::kLineStrip, square, nullptr, &bad).statusCode(),
              MS::kInvalidParameter);
    manager.endDrawable();

    const auto& drawn = manager.hostPrimitives();
    ASSERT_EQ(drawn.size(), 3u);
    ASSERT_EQ(drawn[0].points.size(), 5u);
    EXPECT_TRUE(drawn[0].points[0].isEquivalent(MPoint(5, 23)));
    EXPECT_TRUE(drawn[0].points[2].isEquivalent(MPoint(15, 17)));
    EXPECT_EQ(drawn[0].lineStyle, MHWRender::MUIDrawManager::kDashed);
    ASSERT_EQ(drawn[1].points.size(), 4u) << "a closed line returns to its start";
    EXPECT_TRUE(drawn[1].points[3].isEquivalent(MPoint(0, 0)));
    EXPECT_EQ(drawn[2].kind, MHWRender::MUIDrawManager::HostPrimitive::kPoints);
    EXPECT_EQ(drawn[2].pointSize, 2.0f);
}

} // namespace SelectionToolTests
