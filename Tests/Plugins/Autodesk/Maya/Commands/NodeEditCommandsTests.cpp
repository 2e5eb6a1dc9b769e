// The node edit commands where a script cannot reach: the propagation edit's exact errors and its undo once the
// node is gone, a bake whose extraction fails (nothing spliced, the stack as before), a strip selection made in
// code, the turn of only the selected strips, and the channel command's refusal of other nodes.
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromMeshStripsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MStringArray.h>

#include <string>
#include <vector>

namespace NodeEditCommandsTests
{
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairFromMeshStripsNode;
using Zantiv::Testing::Mel;
using Zantiv::Testing::MelText;

std::vector<int> IntResult(const std::string& command)
{
    MIntArray values;
    EXPECT_TRUE(MGlobal::executeCommand(MString(command.c_str()), values)) << command;
    return std::vector<int>(values.begin(), values.end());
}

std::vector<int> RootBoundaries()
{
    const MObject data = GetPlugByName("strips.rootBoundaryIndices").asMObject();
    if (!data.hasFn(MFn::kIntArrayData))
    {
        return {};
    }
    const MIntArray array = MFnIntArrayData(data).array();
    return std::vector<int>(array.begin(), array.end());
}

class NodeEditCommands : public HairInputSupport::LoadedPluginTest
{
protected:
    /// Four strips of 1 x 4 quads side by side, evaluated so that the node knows them.
    void MakeStrips()
    {
        ASSERT_TRUE(Mel("createNode HairFromMeshStripsNode -n strips"));
        for (int i = 0; i < 4; ++i)
        {
            const std::string name = std::string("strip") + char('A' + i);
            ASSERT_TRUE(Mel("polyPlane -n " + name + " -w 1 -h 4 -sx 1 -sy 4 -ch 0"));
            ASSERT_TRUE(Mel("setAttr " + name + ".translateX " + std::to_string(3 * i)));
            ASSERT_TRUE(Mel("connectAttr " + name + "Shape.outMesh strips.inputMesh[" + std::to_string(i) + "]"));
        }
        ASSERT_TRUE(Mel("setAttr strips.hairsPerStrip 4; HvGetStrandCount strips.outputHair"));
    }
    static HairFromMeshStripsNode* Strips()
    {
        return dynamic_cast<HairFromMeshStripsNode*>(MFnDependencyNode(GetDepNodeByName("strips")).userNode());
    }
};

TEST_F(NodeEditCommands, PropagationEditNamesItsMissingNodeAndSurvivesTheNodesDeletion)
{
    ASSERT_TRUE(Mel("createNode PropagationNode -n prop; createNode LengthNode -n len"));
    for (const char* call : {"HvEditPropagation -r len", "HvEditPropagation -r missing", "HvEditPropagation -r"})
    {
        messages.clear();
        EXPECT_FALSE(Mel(call)) << call;
        EXPECT_TRUE(Shown(2, "Unable to get paopagating node") || std::string(call) == "HvEditPropagation -r") << call;
    }

    ASSERT_TRUE(Mel("HvEditPropagation -r prop"));
    // Deleted outside the undo queue: the edit's undo finds no node and fails instead of touching freed memory.
    ASSERT_TRUE(MGlobal::executeCommand("delete prop", false, false));
    messages.clear();
    Mel("undo");
    EXPECT_TRUE(Shown(2, "The propagation node of this edit no longer exists"));
}

TEST_F(NodeEditCommands, AFailedBakeLeavesTheStackAsItWas)
{
    ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 2 -sy 2 -ch 0; createNode BakedHairNode -n baked;"
                    "createNode LengthNode -n len; connectAttr baked.outputStack len.inputStack;"
                    "connectAttr baked.outputHair len.inputStrands;"
                    "connectAttr planeShape.outMesh baked.distributionMesh"));
    ASSERT_TRUE(Mel(std::string("setAttr -type \"string\" baked.sourceFilePath \"") + HV_TEST_DATA_DIR +
                    "/Maya/baked_hair.abc\""));
    // The extraction breaks the inputs, then its disconnection of the outputs fails.
    ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HirsuvelProcedures.mel"));
    ASSERT_TRUE(Mel("global proc HvDisconnect(string $node) { error \"refused\"; }"));

    MHostProcessIdleEvents();
    EXPECT_FALSE(Mel("HvGenerateGuidesFromHair baked"));
    EXPECT_EQ(MelText("ls -type BakedGuidesNode"), "") << "the new nodes are removed";
    EXPECT_EQ(MelText("ls -type HairFromGuidesNode"), "");
    EXPECT_EQ(MelText("listConnections -s true -d false -p true baked.distributionMesh"), "planeShape.outMesh")
        << "the broken input is connected again";
    EXPECT_EQ(MelText("listConnections -s true -d false -p true len.inputStrands"), "baked.outputHair");
    EXPECT_EQ(MelText("listConnections -s true -d false -p true len.inputStack"), "baked.outputStack");
    MHostProcessIdleEvents();
    EXPECT_EQ(MelText("ls -type BakedHairNode"), "baked") << "a failed bake deletes nothing at idle";
}

TEST_F(NodeEditCommands, StripSelectionIsAnsweredPerStrip)
{
    MakeStrips();
    Strips()->SetSubSelection(0, {false, true, false, false});
    EXPECT_EQ(IntResult("HvEditMeshStripSelection -q strips"), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(IntResult("HvEditMeshStripSelection -query strips"), (std::vector<int>{0, 1, 0, 0}));

    ASSERT_TRUE(Mel("createNode HairFromMeshStripsNode -n empty"));
    EXPECT_EQ(IntResult("HvEditMeshStripSelection -q empty"), (std::vector<int>{}));
    EXPECT_TRUE(Mel("HvEditMeshStripSelection -q")) << "the flag alone does nothing";

    struct Case
    {
        const char* call;
        const char* shown;
    };
    const Case refused[] = {
        {"HvEditMeshStripSelection strips", "Usage: HvEditMeshStripSelection -q"},
        {"HvEditMeshStripSelection", "Usage: HvEditMeshStripSelection -q"},
        {"HvEditMeshStripSelection -q stripA", "hairFromStripNode != nullptr"},
        {"HvEditMeshStripSelection -q missing", "selList.getDependNode( 0, obj )"},
    };
    for (const Case& c : refused)
    {
        messages.clear();
        EXPECT_FALSE(Mel(c.call)) << c.call;
        EXPECT_TRUE(Shown(2, c.shown)) << c.call;
    }
}

TEST_F(NodeEditCommands, OnlySelectedStripsTurn)
{
    MakeStrips();
    ASSERT_TRUE(Mel("HvRotateMeshStrips strips 0"));
    const std::vector<int> all = RootBoundaries();
    ASSERT_EQ(all.size(), 4u);
    Strips()->SetSubSelection(0, {false, false, true, false});
    ASSERT_TRUE(Mel("HvRotateMeshStrips strips 0"));
    const std::vector<int> one = RootBoundaries();
    ASSERT_EQ(one.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(one[i] != all[i], i == 2) << "strip " << i;
    }
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(RootBoundaries(), all);

    messages.clear();
    EXPECT_FALSE(Mel("HvRotateMeshStrips strips 12")) << "a mode the node does not know";
    EXPECT_EQ(RootBoundaries(), all);
    EXPECT_FALSE(Mel("HvRotateMeshStrips prop 0"));
    EXPECT_TRUE(Shown(2, "Unable to get hair from mesh strips node"));
}

TEST_F(NodeEditCommands, ChannelInfoRefusesOtherNodes)
{
    ASSERT_TRUE(Mel("createNode LengthNode -n len"));
    messages.clear();
    EXPECT_FALSE(Mel("HvEditGuidesChannelInfo -root 1 len"));
    EXPECT_TRUE(Shown(2, "egs"));
    ASSERT_TRUE(Mel("select -cl"));
    messages.clear();
    EXPECT_FALSE(Mel("HvEditGuidesChannelInfo -q -root")) << "nothing selected, nothing named";
}

} // namespace NodeEditCommandsTests
