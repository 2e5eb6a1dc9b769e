// Tool contexts: context commands create, edit, query and list contexts, events reach the handler of the viewport
// they come from, deleteUI and unloading remove them; registerUI runs the plug-in's procedures.
#include <maya/MEvent.h>
#include <maya/MHostContext.h>
#include <maya/MPxContext.h>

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
} // namespace ContextTests
