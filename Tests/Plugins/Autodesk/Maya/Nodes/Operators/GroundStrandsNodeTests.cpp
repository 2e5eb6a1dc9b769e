// The ground-strands node in a scene: one stored entry per strand, the failure without a surface, detaching by
// version, the stored arrays as operator parameters, and stored grounding kept on reopening while it fits.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GroundStrandsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Operators/SurfaceAndWeaving/HairGrounder.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnVectorArrayData.h>

#include <string>
#include <vector>

namespace GroundStrandsNodeTests
{
using Zantiv::Hirsuvel::HairGrounder;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GroundStrandsNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;

class GroundStrandsNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
    }
    void TearDown() override
    {
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(Unload());
        PluginTest::TearDown();
    }

    /// Hair on a plane, grounded by "ground" and shown by a hair shape under "hairPlace".
    static void MakeScene(bool connectMesh = true)
    {
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 2 -sy 2 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
        ASSERT_TRUE(Mel("setAttr gfm.count 6; setAttr gfm.length 1"));
        ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; setAttr hfg.renderCount 30"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh hfg.distributionMesh"));
        ASSERT_TRUE(Mel("connectAttr gfm.outputGuides hfg.inputGuides"));
        ASSERT_TRUE(Mel("createNode GroundStrandsNode -n ground; connectAttr hfg.outputHair ground.inputStrands"));
        if (connectMesh)
        {
            ASSERT_TRUE(Mel("connectAttr planeShape.worldMesh[0] ground.distributionMesh"));
        }
        ASSERT_TRUE(Mel("createNode transform -n hairPlace; createNode HairShape -n hairShape -p hairPlace"));
        ASSERT_TRUE(Mel("connectAttr ground.outputStrands hairShape.inputHair"));
    }

    static GroundStrandsNode* Node()
    {
        return dynamic_cast<GroundStrandsNode*>(MFnDependencyNode(GetDepNodeByName("ground")).userNode());
    }

    static int StrandCount()
    {
        const std::shared_ptr<Hair> hair = GetPlugHair("ground.outputStrands");
        return hair != nullptr ? hair->GetStrandCount() : -1;
    }

    static std::vector<int> Ints(const char* plug)
    {
        MObject data;
        std::vector<int> values;
        if (GetPlugByName(plug).getValue(data) && !data.isNull() && data.hasFn(MFn::kIntArrayData))
        {
            const MIntArray array = MFnIntArrayData(data).array();
            for (unsigned i = 0; i < array.length(); ++i)
            {
                values.push_back(array[i]);
            }
        }
        return values;
    }

    static unsigned VectorCount(const char* plug)
    {
        MObject data;
        if (!GetPlugByName(plug).getValue(data) || data.isNull() || !data.hasFn(MFn::kVectorArrayData))
        {
            return 0;
        }
        return MFnVectorArrayData(data).length();
    }

    static bool OutputClean()
    {
        MDataBlock block = Node()->forceCache();
        return block.isClean(GroundStrandsNode::Ports.outputStrands);
    }
};

TEST_F(GroundStrandsNodeTest, GroundingStoresOneEntryPerStrand)
{
    MakeScene();
    EXPECT_EQ(GetPlugByName("ground.version").asInt(), 1);
    const int strands = StrandCount();
    ASSERT_GT(strands, 0);
    EXPECT_TRUE(Ints("ground.fi").empty()) << "detached: nothing grounded";

    ASSERT_TRUE(Mel("setAttr ground.detachRoots 0"));
    ASSERT_EQ(StrandCount(), strands);
    EXPECT_EQ(Ints("ground.fi").size(), std::size_t(strands));
    EXPECT_EQ(Ints("ground.si").size(), std::size_t(strands));
    EXPECT_EQ(Ints("ground.fs").size(), std::size_t(strands));
    EXPECT_EQ(VectorCount("ground.fbc"), unsigned(strands));
    EXPECT_EQ(VectorCount("ground.iro"), unsigned(strands));
    EXPECT_EQ(VectorCount("ground.fsd"), 2u * unsigned(strands));
    EXPECT_TRUE(OutputClean()) << "moving the hair's transform onto the surface dirties nothing of the stack";

    // Parameter 2 is the stored face indices, both ways.
    std::vector<std::int32_t> faces;
    Node()->GetIntArray(HairGrounder::Parameter_StrandFaceIndices, faces);
    EXPECT_EQ(faces, Ints("ground.fi"));
    const std::vector<std::int32_t> written(std::size_t(strands), 1);
    Node()->SetIntArray(HairGrounder::Parameter_StrandFaceIndices, Zantiv::MakeSpan(written));
    EXPECT_EQ(Ints("ground.fi"), written);
}

TEST_F(GroundStrandsNodeTest, WithoutASurfaceTheComputeFailsWithAWarning)
{
    MakeScene(false);
    const std::shared_ptr<Hair> input = GetPlugHair("hfg.outputHair");
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(Mel("setAttr ground.detachRoots 0"));
    EXPECT_EQ(StrandCount(), -1) << "the evaluation fails";
    const Hair* cached = Node()->GetOutputHair();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->GetStrandCount(), input->GetStrandCount()) << "the output keeps the copy of the input";
    EXPECT_TRUE(Ints("ground.fi").empty());
    EXPECT_TRUE(Shown(1, "Cannot ground strands because distribution surface wasn't specified"));
}

TEST_F(GroundStrandsNodeTest, DetachingDropsTheGroundingOnlyOfNewNodes)
{
    const struct
    {
        int version;
        bool kept;
    } cases[] = {{1, false}, {0, true}};
    for (const auto& c : cases)
    {
        MakeScene();
        ASSERT_TRUE(Mel("setAttr ground.version " + std::to_string(c.version) + "; setAttr ground.detachRoots 0"));
        const int strands = StrandCount();
        ASSERT_EQ(Ints("ground.fi").size(), std::size_t(strands));
        ASSERT_TRUE(Mel("setAttr ground.detachRoots 1"));
        ASSERT_EQ(StrandCount(), strands);
        EXPECT_EQ(Ints("ground.fi").empty(), !c.kept) << c.version;
        EXPECT_EQ(VectorCount("ground.fsd") == 0, !c.kept) << c.version;
        ASSERT_TRUE(MFileIO::newFile(true));
    }
}

TEST_F(GroundStrandsNodeTest, ReopenedGroundingIsKeptWhileItFits)
{
    MakeScene();
    ASSERT_TRUE(Mel("setAttr ground.detachRoots 0"));
    const int strands = StrandCount();
    ASSERT_GT(strands, 0);
    // Stored offsets a regrounding would not give back.
    std::string offsets = "setAttr ground.iro -type vectorArray " + std::to_string(strands);
    for (int i = 0; i < strands; ++i)
    {
        offsets += " 0.25 0 0";
    }
    ASSERT_TRUE(Mel(offsets));
    const std::vector<int> faces = Ints("ground.fi");
    const std::string path = scratch_.File("ground.ma");
    ASSERT_TRUE(MFileIO::saveAs(path.c_str(), "mayaAscii", true));
    ASSERT_TRUE(MFileIO::newFile(true));
    ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true));
    ASSERT_EQ(StrandCount(), strands);
    EXPECT_EQ(Ints("ground.fi"), faces);
    std::vector<Zantiv::Core::Vector3> stored;
    Node()->GetVector3Array(HairGrounder::Parameter_InitialRootOffsetsInFaceSpace, stored);
    ASSERT_EQ(stored.size(), std::size_t(strands));
    EXPECT_FLOAT_EQ(stored[0][0], 0.25f) << "loaded, not grounded again";

    // Arrays that no longer fit the hair are replaced by a new grounding.
    ASSERT_TRUE(Mel("setAttr ground.fi -type Int32Array 2 0 1"));
    ASSERT_TRUE(MFileIO::saveAs(path.c_str(), "mayaAscii", true));
    ASSERT_TRUE(MFileIO::newFile(true));
    ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true));
    ASSERT_EQ(StrandCount(), strands);
    EXPECT_EQ(Ints("ground.fi").size(), std::size_t(strands));
}

} // namespace GroundStrandsNodeTests
