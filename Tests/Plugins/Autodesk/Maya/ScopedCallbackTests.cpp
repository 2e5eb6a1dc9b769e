// Callback holders: the held Maya callback goes with Replace, Remove and destruction; an empty holder that fires
// does nothing; a handler may replace its own holder.
#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/ScopedCallback.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MNodeMessage.h>

#include <memory>
#include <string>
#include <vector>

namespace ScopedCallbackTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using Zantiv::Testing::Mel;
using Holder = ScopedCallback<void(MObject&)>;

class ScopedCallbacks : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Mel("createNode transform -n watched"));
        node = GetDepNodeByName("watched");
    }
    /// Registers a rename callback on the watched node that runs holder's handler.
    MCallbackId Watch(Holder& holder)
    {
        MStatus status;
        const MCallbackId id = MNodeMessage::addNameChangedCallback(node, &InvokeScopedCallback, &holder, &status);
        EXPECT_TRUE(status);
        return id;
    }
    /// Renames the watched node (each time to a new name).
    void Rename()
    {
        ++renames;
        ASSERT_TRUE(Mel("rename " + std::string(MFnDependencyNode(node).name().asChar()) + " watched" +
                        std::to_string(renames)));
    }
    std::function<void(MObject&)> Record(const std::string& label)
    {
        return [this, label](MObject& renamed)
        { heard.push_back(label + ":" + MFnDependencyNode(renamed).name().asChar()); };
    }

    MObject node;
    int renames = 0;
    std::vector<std::string> heard;
};

TEST_F(ScopedCallbacks, ReplaceRemovesTheOldCallbackBeforeTheNewHandlerRuns)
{
    Holder holder;
    holder.Remove();
    EXPECT_EQ(holder.GetId(), 0u) << "removing from an empty holder does nothing";

    holder.Replace(Record("first"), Watch(holder));
    const MCallbackId firstId = holder.GetId();
    EXPECT_NE(firstId, 0u);
    Rename();
    holder.Replace(Record("second"), Watch(holder));
    EXPECT_NE(holder.GetId(), firstId);
    Rename();
    EXPECT_EQ(heard, (std::vector<std::string>{"first:watched1", "second:watched2"}))
        << "the first callback no longer fires after the replacement";

    holder.Remove();
    EXPECT_EQ(holder.GetId(), 0u);
    EXPECT_FALSE(holder.GetFunction());
    Rename();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ScopedCallbacks, DestructionRemovesTheCallback)
{
    {
        auto holder = std::make_unique<Holder>();
        holder->Replace(Record("gone"), Watch(*holder));
    }
    Rename();
    EXPECT_TRUE(heard.empty());
}

TEST_F(ScopedCallbacks, AnEmptyHandlerThatFiresDoesNothing)
{
    Holder holder;
    holder.Replace(nullptr, Watch(holder));
    Rename();
    EXPECT_TRUE(heard.empty());
    EXPECT_NE(holder.GetId(), 0u);
}

TEST_F(ScopedCallbacks, AHandlerMayReplaceItsOwnHolder)
{
    Holder holder;
    holder.Replace(
        [this, &holder](MObject& renamed)
        {
            heard.push_back(std::string("once:") + MFnDependencyNode(renamed).name().asChar());
            holder.Replace(Record("after"), Watch(holder));
        },
        Watch(holder));
    Rename();
    Rename();
    EXPECT_EQ(heard, (std::vector<std::string>{"once:watched1", "after:watched2"}));
}

} // namespace ScopedCallbackTests
