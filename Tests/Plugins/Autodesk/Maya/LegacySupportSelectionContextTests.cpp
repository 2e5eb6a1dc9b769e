// Selection tools that handle only legacy events handle Viewport 2.0 events the same way.
#include "Plugins/Autodesk/Maya/LegacySupportSelectionContext.h"

#include <maya/MEvent.h>
#include <maya/MFrameContext.h>
#include <maya/MUIDrawManager.h>

#include <gtest/gtest.h>

namespace LegacySupportSelectionContextTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;

class PressOnlyTool : public LegacySupportSelectionContext
{
public:
    MStatus doPress(MEvent& event) override
    {
        event.getPosition(x, y);
        ++presses;
        return MS::kEndOfFile;
    }
    short x = 0, y = 0;
    int presses = 0;
};

TEST(LegacySupportSelectionContext, AToolOverridingOnlyTheLegacyPressPressesTheSameInViewport2)
{
    PressOnlyTool tool;
    MPxContext& context = tool;
    MHWRender::MUIDrawManager drawManager;
    MHWRender::MFrameContext frame;
    MEvent event(12, 34);
    EXPECT_EQ(context.doPress(event, drawManager, frame), MS::kEndOfFile);
    EXPECT_EQ(tool.presses, 1);
    EXPECT_EQ(tool.x, 12);
    EXPECT_EQ(tool.y, 34);
    EXPECT_EQ(context.doPress(event), MS::kEndOfFile);
    EXPECT_EQ(tool.presses, 2);
}

TEST(LegacySupportSelectionContext, AToolOverridingNothingSelectsInBothViewports)
{
    LegacySupportSelectionContext tool;
    MHWRender::MUIDrawManager drawManager;
    MHWRender::MFrameContext frame;
    MEvent press(5, 6), drag(25, 26);
    EXPECT_TRUE(tool.doPress(press, drawManager, frame));
    EXPECT_TRUE(tool.isSelecting());
    EXPECT_TRUE(tool.doDrag(drag));
    short x = 0, y = 0;
    tool.lastDragPoint(x, y);
    EXPECT_EQ(x, 25);
    EXPECT_TRUE(tool.doRelease(drag, drawManager, frame));
    EXPECT_FALSE(tool.isSelecting());
    tool.startPoint(x, y);
    EXPECT_EQ(y, 6);
}
} // namespace LegacySupportSelectionContextTests
