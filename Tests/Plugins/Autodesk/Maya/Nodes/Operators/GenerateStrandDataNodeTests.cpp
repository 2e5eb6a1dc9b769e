// The generate-strand-data node in a scene: the default node's new channel, the target channel selector, the time
// handed to expressions, the strand group, frozen values mirrored into the hidden attributes, and the mesh cache of
// the distance method.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GenerateStrandDataNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MDoubleArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>

namespace GenerateStrandDataNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GenerateStrandDataNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// Three strands of two points at x = 0, 1, 2 with strand groups 0, 1, 2, one per-strand and one per-vertex channel
/// (all zero).
std::shared_ptr<Hair> ThreeStrands()
{
    auto hair = std::make_shared<Hair>();
    FillHair(*hair, {{{0, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{2, 0, 0}, {2, 1, 0}}},
             Zantiv::Hirsuvel::CoordinateSpace_Object);
    hair->SetHasStrandGroups(true);
    const int groups[3] = {0, 1, 2};
    hair->SetStrandGroups(0, 3, groups);
    hair->SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
    hair->SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
    return hair;
}

std::vector<float> Channel(const Hair& hair, IHair::StrandDataType type, int channel)
{
    const int count = type == IHair::StrandDataType::PerStrand ? hair.GetStrandCount() : hair.GetVertexCount();
    std::vector<float> values(static_cast<std::size_t>(count));
    EXPECT_TRUE(hair.GetStrandChannelData(type, channel, 0, count, values.data()));
    return values;
}

std::wstring ChannelName(const Hair& hair, IHair::StrandDataType type, int channel)
{
    Zantiv::Hirsuvel::StrandChannelName name = Zantiv::Hirsuvel::StrandChannelName::Empty();
    EXPECT_TRUE(hair.GetStrandChannelNames(type, channel, 1, &name));
    return name.ToWide();
}

/// The largest z of the mesh's points carried by its transform.
float HighestZ(const GenerateStrandDataNode::GuideDataGenerator::WorldSpacePolygonMesh& mesh)
{
    float highest = -1e30f;
    for (unsigned v = 0; v < mesh.mesh.GetVertexCount(); ++v)
    {
        highest = std::max(highest, mesh.transform.transformPoint(mesh.mesh.GetVertex(v))[2]);
    }
    return highest;
}

class GenerateStrandDataNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode GenerateStrandDataNode -n gsd"));
        SetPlugHair("gsd.inputStrands", ThreeStrands());
    }

    GenerateStrandDataNode& Node()
    {
        return *dynamic_cast<GenerateStrandDataNode*>(MFnDependencyNode(GetDepNodeByName("gsd")).userNode());
    }

    std::shared_ptr<Hair> Output()
    {
        const std::shared_ptr<Hair> hair = GetPlugHair("gsd.outputStrands");
        EXPECT_NE(hair, nullptr);
        return hair;
    }

    static std::vector<float> FloatArray(const std::string& plug)
    {
        MDoubleArray values;
        MGlobal::executeCommand(("getAttr " + plug).c_str(), values);
        std::vector<float> result;
        for (unsigned i = 0; i < values.length(); ++i)
        {
            result.push_back(static_cast<float>(values[i]));
        }
        return result;
    }

    static unsigned IntCount(const std::string& plug)
    {
        MIntArray values;
        MGlobal::executeCommand(("getAttr " + plug).c_str(), values);
        return values.length();
    }
};

TEST_F(GenerateStrandDataNodeTest, ANewNodeAddsMyChannelOfZeros)
{
    const std::shared_ptr<Hair> output = Output();
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->GetStrandChannelCount(IHair::StrandDataType::PerStrand), 2);
    EXPECT_EQ(ChannelName(*output, IHair::StrandDataType::PerStrand, 1), L"My Channel");
    EXPECT_EQ(Channel(*output, IHair::StrandDataType::PerStrand, 1), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Node().GetOperatorName(), "GenerateGuideData");
}

TEST_F(GenerateStrandDataNodeTest, TheTargetChannelSelectorPicksTheChannelWritten)
{
    // An existing channel filled with the constant 5; selector 0 (none) makes a new channel instead.
    ASSERT_TRUE(Mel("setAttr gsd.targetData 0; setAttr gsd.utvr 0; setAttr gsd.mntv 5"));
    struct Case
    {
        int selector;
        int perStrandChannels;
        std::vector<float> perStrand;
        std::vector<float> perVertex;
    };
    const std::vector<Case> cases{
        {1, 1, {5, 5, 5}, {0, 0, 0, 0, 0, 0}},
        {1001, 1, {0, 0, 0}, {5, 5, 5, 5, 5, 5}},
        {0, 2, {0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Mel("setAttr gsd.targetChannel " + std::to_string(c.selector)));
        const std::shared_ptr<Hair> output = Output();
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->GetStrandChannelCount(IHair::StrandDataType::PerStrand), c.perStrandChannels) << c.selector;
        EXPECT_EQ(Channel(*output, IHair::StrandDataType::PerStrand, 0), c.perStrand) << c.selector;
        EXPECT_EQ(Channel(*output, IHair::StrandDataType::PerVertex, 0), c.perVertex) << c.selector;
    }
}

TEST_F(GenerateStrandDataNodeTest, ExpressionsSeeTheFrameInMilliseconds)
{
    ASSERT_TRUE(Mel("currentUnit -t film; setAttr gsd.generationMethod 9; setAttr gsd.utvr 0"));
    ASSERT_TRUE(Mel("setAttr -type \"string\" gsd.seExprValue \"frame\"; setAttr gsd.currentTime 24"));
    const std::shared_ptr<Hair> output = Output();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(Channel(*output, IHair::StrandDataType::PerStrand, 1), (std::vector<float>{1000, 1000, 1000}));
}

TEST_F(GenerateStrandDataNodeTest, TheStrandGroupSelectsStrandsWhenThePatternIsEmpty)
{
    ASSERT_TRUE(Mel("setAttr gsd.utvr 0; setAttr gsd.mntv 7; setAttr gsd.strandGroup 1"));
    std::shared_ptr<Hair> output = Output();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(Channel(*output, IHair::StrandDataType::PerStrand, 1), (std::vector<float>{0, 7, 0}));

    // A pattern wins over the group.
    ASSERT_TRUE(Mel("setAttr -type \"string\" gsd.strandGroupPattern \"2\""));
    output = Output();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(Channel(*output, IHair::StrandDataType::PerStrand, 1), (std::vector<float>{0, 0, 7}));
}

TEST_F(GenerateStrandDataNodeTest, FrozenValuesAreMirroredOnceWithoutDirtyingTheOutput)
{
    // Raw values, so that the channel shows the frozen samples as they are.
    ASSERT_TRUE(Mel("setAttr gsd.generationMethod 1; setAttr gsd.utvr 0; setAttr gsd.isv 1"));
    const std::shared_ptr<Hair> first = Output();
    ASSERT_NE(first, nullptr);
    const std::vector<float> frozen = Channel(*first, IHair::StrandDataType::PerStrand, 1);
    EXPECT_EQ(FloatArray("gsd.storedValues"), frozen);
    EXPECT_EQ(IntCount("gsd.storedValueStrandIds"), 3u);
    int dirty = -1;
    ASSERT_TRUE(MGlobal::executeCommand("isDirty gsd.outputStrands", dirty));
    EXPECT_EQ(dirty, 0) << "writing the hidden arrays does not dirty the output";

    // Frozen: another seed changes nothing, and the arrays stay as they were.
    ASSERT_TRUE(Mel("setAttr gsd.randomSeed 9"));
    const std::shared_ptr<Hair> again = Output();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Channel(*again, IHair::StrandDataType::PerStrand, 1), frozen);
    EXPECT_EQ(FloatArray("gsd.storedValues"), frozen);

    // Turning storing off empties them.
    ASSERT_TRUE(Mel("setAttr gsd.isv 0"));
    const std::shared_ptr<Hair> released = Output();
    ASSERT_NE(released, nullptr);
    EXPECT_NE(Channel(*released, IHair::StrandDataType::PerStrand, 1), frozen);
    EXPECT_TRUE(FloatArray("gsd.storedValues").empty());
    EXPECT_EQ(IntCount("gsd.storedValueStrandIds"), 0u);
}

TEST_F(GenerateStrandDataNodeTest, TheMeshCacheFollowsTheMeshesAndTheHairsPlace)
{
    ASSERT_TRUE(Mel("createNode transform -n hairPlace; createNode HairShape -n hairShape -p hairPlace"));
    ASSERT_TRUE(Mel("connectAttr gsd.outputStrands hairShape.inputHair; setAttr gsd.generationMethod 5"));

    // No mesh: an empty list, kept until the meshes change.
    ASSERT_NE(Output(), nullptr);
    EXPECT_TRUE(Node().GetMeshCache().empty());
    EXPECT_TRUE(Node().IsMeshCacheBuilt());

    ASSERT_TRUE(Mel("polyCube -n cube -ch 0; move -a 0 0 5 cube"));
    ASSERT_TRUE(Mel("connectAttr cubeShape.worldMesh[0] gsd.sceneMeshes[0]"));
    EXPECT_FALSE(Node().IsMeshCacheBuilt()) << "a new mesh drops the cache";
    ASSERT_NE(Output(), nullptr);
    ASSERT_EQ(Node().GetMeshCache().size(), 1u);
    EXPECT_EQ(Node().GetMeshCache()[0].mesh.GetVertexCount(), 8u);
    EXPECT_NEAR(HighestZ(Node().GetMeshCache()[0]), 5.5f, 1e-5f) << "the cube's top in the hair's space";

    // Moving the hair brings the meshes into its new object space at the next compute.
    ASSERT_TRUE(Mel("move -a 0 0 2 hairPlace; setAttr gsd.randomSeed 2"));
    ASSERT_NE(Output(), nullptr);
    ASSERT_EQ(Node().GetMeshCache().size(), 1u);
    EXPECT_NEAR(HighestZ(Node().GetMeshCache()[0]), 3.5f, 1e-5f);
}

} // namespace GenerateStrandDataNodeTests
