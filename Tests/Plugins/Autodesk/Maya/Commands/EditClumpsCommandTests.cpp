// HvEditClumps on a clump node over hair grown from a plane: which edit the flags make, the undo and redo of whole
// operator states, and what it refuses.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditClumpsCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MArgList.h>
#include <maya/MFnIntArrayData.h>

#include <memory>
#include <string>
#include <vector>

namespace EditClumpsCommandTests
{
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ClumpNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands::EditClumpsCommand;
using Zantiv::Testing::Mel;

ClumpNode& Node()
{
    return *dynamic_cast<ClumpNode*>(MFnDependencyNode(GetDepNodeByName("clump")).userNode());
}

std::vector<int> FaceIndices()
{
    const MObject data = GetPlugByName("clump.clumpFaceIndices").asMObject();
    std::vector<int> values;
    if (data.hasFn(MFn::kIntArrayData))
    {
        const MIntArray array = MFnIntArrayData(data).array();
        for (unsigned i = 0; i < array.length(); ++i)
        {
            values.push_back(array[i]);
        }
    }
    return values;
}

std::string UndoName()
{
    MString name;
    MGlobal::executeCommand("undoInfo -q -undoName", name);
    return name.asChar();
}

class EditClumps : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0;"
                        "createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh;"
                        "setAttr gfm.count 40;"
                        "createNode HairFromGuidesNode -n hfg; setAttr hfg.renderCount 300;"
                        "connectAttr planeShape.outMesh hfg.distributionMesh; connectAttr gfm.outputGuides "
                        "hfg.inputGuides;"
                        "createNode ClumpNode -n clump; connectAttr hfg.outputHair clump.inputStrands;"
                        "connectAttr planeShape.outMesh clump.distributionMesh;"
                        "getAttr -type clump.outputStrands"));
        ASSERT_TRUE(Mel("HvEditClumps -c 0 6 3 clump"));
        ASSERT_EQ(Node().GetClumper().GetClumpCount(), 6);
        before_ = FaceIndices();
        ASSERT_EQ(before_.size(), 6u);
    }

    std::vector<int> before_;
};

TEST_F(EditClumps, FlagsChooseOneEditAndUndoRedoPutBackWholeStates)
{
    struct Case
    {
        const char* flags;
        int clumpsAfter;
    };
    // Delete goes before create, create before reset; the selection flags change nothing.
    const Case cases[] = {
        {"", 6}, {"-d -c 0 10 1", 0}, {"-c 0 10 1 -r", 10}, {"-r", 6}, {"-sc", 6}, {"-sch", 6}, {"-sl 2 -d", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        ASSERT_TRUE(Mel(std::string("HvEditClumps ") + c.flags + " clump"));
        EXPECT_EQ(UndoName().rfind("HvEditClumps", 0), 0u) << UndoName();
        EXPECT_EQ(Node().GetClumper().GetClumpCount(), c.clumpsAfter);
        const std::vector<int> after = FaceIndices();
        EXPECT_EQ(int(after.size()), c.clumpsAfter);
        Node().GetTargetHairContext().clumpStemStrandIndices_ = {1, 2};
        ASSERT_TRUE(Mel("undo"));
        EXPECT_EQ(FaceIndices(), before_);
        EXPECT_EQ(Node().GetClumper().GetClumpCount(), 6);
        EXPECT_TRUE(Node().GetTargetHairContext().clumpStemStrandIndices_.empty());
        ASSERT_TRUE(Mel("redo"));
        EXPECT_EQ(FaceIndices(), after);
        ASSERT_TRUE(Mel("undo"));
        Node().SetSelectionLevel(0);
    }
}

TEST_F(EditClumps, UndoAndRedoOfACreate)
{
    ASSERT_TRUE(Mel("HvEditClumps -c 0 100 7 clump"));
    const std::vector<int> created = FaceIndices();
    ASSERT_GT(created.size(), before_.size());
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(FaceIndices(), before_);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(FaceIndices(), created);
}

TEST_F(EditClumps, LevelIsSetBeforeTheEditAndKeptByUndo)
{
    Node().SetSubSelection(ClumpNode::ClumpLevel, {false, true, false, true, false, false});
    ASSERT_TRUE(Mel("HvEditClumps -sl 2 -d clump"));
    EXPECT_EQ(Node().GetSelectionLevel(), ClumpNode::ClumpLevel);
    EXPECT_EQ(Node().GetClumper().GetClumpCount(), 4);
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(Node().GetClumper().GetClumpCount(), 6);
    EXPECT_EQ(Node().GetSelectionLevel(), ClumpNode::ClumpLevel);
}

TEST_F(EditClumps, RefusalsLeaveNoUndoEntry)
{
    ASSERT_TRUE(Mel("createNode HairShape -n hairShape1; createNode ClumpNode -n bare"));
    const std::string undoBefore = UndoName();
    struct Case
    {
        const char* command;
        const char* error;
    };
    const Case cases[] = {
        {"HvEditClumps hairShape1", "Unable to get clumping node"},
        {"HvEditClumps noSuchNode", "Unable to get clumping node"},
        {"HvEditClumps", nullptr},
        {"HvEditClumps -c 0 clump", nullptr},
        // The node's own failure (no input hair) is the command's.
        {"HvEditClumps -d bare", "Cannot retrieve input hair"},
        {"HvEditClumps -c 0 4 1 bare", "Cannot retrieve input hair"},
    };
    for (const Case& c : cases)
    {
        messages.clear();
        EXPECT_FALSE(Mel(c.command)) << c.command;
        EXPECT_EQ(UndoName(), undoBefore) << c.command;
        if (c.error != nullptr)
        {
            EXPECT_TRUE(Shown(2, c.error)) << c.command;
        }
    }
    EXPECT_EQ(FaceIndices(), before_);
}

TEST_F(EditClumps, UndoOfANodeThatIsGoneFailsCleanly)
{
    // A command object as Maya's undo queue keeps it, outliving its node.
    EditClumpsCommand command;
    command.setHostCommandName(EditClumpsCommand::TypeName);
    MArgList arguments;
    arguments.addArg(MString("-d"));
    arguments.addArg(MString("clump"));
    ASSERT_TRUE(command.doIt(arguments));
    ASSERT_TRUE(Mel("delete clump; flushUndo"));
    EXPECT_FALSE(command.undoIt());
    EXPECT_TRUE(Shown(2, "The clump node of the edit no longer exists"));
    EXPECT_FALSE(command.redoIt());
}

} // namespace EditClumpsCommandTests
