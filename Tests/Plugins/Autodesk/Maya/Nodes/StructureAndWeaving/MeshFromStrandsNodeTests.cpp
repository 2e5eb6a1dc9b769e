// The mesh-from-strands node in a scene: tube and ribbon sizes, the group-id procedure queued once per computation,
// a mesh kept while materials and group ids disagree, the per-channel arrays following the channel count, faces
// given to object groups by material, and the procedure connecting group ids.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/MeshFromStrandsNode.h"
#include "Plugins/Autodesk/Maya/MayaArrayDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MArgList.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnGeometryData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MHostMel.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MStringArray.h>

namespace MeshFromStrandsNodeTests
{
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MeshFromStrandsNode;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

class MeshFromStrandsNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode MeshFromStrandsNode -n mfs"));
        node_ = dynamic_cast<MeshFromStrandsNode*>(MFnDependencyNode(GetDepNodeByName("mfs")).userNode());
        ASSERT_NE(node_, nullptr);
        auto hair = std::make_shared<Hair>();
        std::vector<Zantiv::Hirsuvel::Vector3> strand;
        for (int p = 0; p < 10; ++p)
        {
            strand.emplace_back(0.0f, float(p), 0.0f);
        }
        HairTestSupport::FillHair(*hair, {strand}, Zantiv::Hirsuvel::CoordinateSpace_Object);
        SetPlugHair("mfs.inputStrands", hair);
    }

    /// The output mesh (evaluating the node) as vertex and polygon counts; -1 without a mesh.
    static std::pair<int, int> MeshSize()
    {
        const MObject mesh = GetPlugByName("mfs.outputMesh").asMObject();
        if (mesh.isNull())
        {
            return {-1, -1};
        }
        const MFnMesh fn(mesh);
        return {fn.numVertices(), fn.numPolygons()};
    }

    /// Replaces the plug-in's group-id procedure by one that records its arguments.
    void RecordProcedureCalls()
    {
        MHostDeregisterMelProcedure(MeshFromStrandsNode::GroupIdsProcedureName);
        MHostRegisterMelProcedure(MeshFromStrandsNode::GroupIdsProcedureName,
                                  [this](const MArgList& arguments)
                                  {
                                      calls_.emplace_back(arguments.length() > 0 ? arguments.asString(0).asChar() : "");
                                      return MStatus(MS::kSuccess);
                                  });
    }

    MeshFromStrandsNode* node_ = nullptr;
    std::vector<std::string> calls_;
};

TEST_F(MeshFromStrandsNodeTest, TubesAndRibbonsAroundAStrandOfTenPoints)
{
    const struct
    {
        const char* settings;
        int vertices;
        int quads;
    } cases[] = {
        {"setAttr mfs.meshType 0; setAttr mfs.sideCount 6", 60, 54},
        {"setAttr mfs.meshType 0; setAttr mfs.sideCount 1", 30, 27},
        {"setAttr mfs.meshType 1; setAttr mfs.sideCount 4", 50, 36},
        {"setAttr mfs.meshType 1; setAttr mfs.sideCount 1", 20, 9},
        {"setAttr mfs.meshType 1; setAttr mfs.isGuideMesh 1", 20, 9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        ASSERT_TRUE(Mel(c.settings));
        EXPECT_EQ(MeshSize(), std::make_pair(c.vertices, c.quads));
        EXPECT_EQ(MFnMesh(GetPlugByName("mfs.outputMesh").asMObject()).numUVSets(), 1);
    }
    EXPECT_FALSE(Shown(2, "mfs")) << "the UV set fits the polygons";
}

TEST_F(MeshFromStrandsNodeTest, EachComputationQueuesTheGroupIdProcedureOnce)
{
    RecordProcedureCalls();
    MHostProcessIdleEvents();
    calls_.clear();
    ASSERT_GT(MeshSize().first, 0);
    ASSERT_GT(MeshSize().first, 0);
    EXPECT_EQ(MHostProcessIdleEvents(), 1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"mfs"}));
    EXPECT_EQ(MHostProcessIdleEvents(), 0) << "nothing is queued after the flush";

    MDataBlock block = node_->forceCache();
    EXPECT_EQ(node_->compute(GetPlugByName("mfs.inputStack"), block), MStatus(MS::kUnknownParameter));
    EXPECT_EQ(MHostProcessIdleEvents(), 0) << "another plug queues nothing";
}

TEST_F(MeshFromStrandsNodeTest, MaterialsAndGroupIdsThatDisagreeKeepTheOldMesh)
{
    RecordProcedureCalls();
    const std::pair<int, int> before = MeshSize();
    ASSERT_TRUE(Mel("createNode lambert -n m0; createNode lambert -n m1; createNode lambert -n m2; "
                    "connectAttr m0.message mfs.shaderList[0]; connectAttr m1.message mfs.shaderList[1]; "
                    "connectAttr m2.message mfs.shaderList[2]; createNode groupId -n g0; createNode groupId -n g1; "
                    "connectAttr g0.groupId mfs.groupIds[0]; connectAttr g1.groupId mfs.groupIds[1]; "
                    "setAttr mfs.meshType 0; setAttr mfs.sideCount 6"));
    EXPECT_EQ(node_->GetConnectedMaterialsCount(), 3);
    EXPECT_EQ(node_->GetConnectedGroupIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(MeshSize(), before);
    EXPECT_FALSE(Shown(2, "mfs")) << "no failure";
}

TEST_F(MeshFromStrandsNodeTest, TheGroupIdProcedureConnectsTheMissingIds)
{
    ASSERT_TRUE(Mel("createNode lambert -n m0; createNode lambert -n m1; connectAttr m0.message mfs.shaderList[0]; "
                    "connectAttr m1.message mfs.shaderList[1]"));
    ASSERT_TRUE(Mel("HvMeshFromStrandsGenerateGroupIds \"mfs\""));
    const std::vector<int> connected = node_->GetConnectedGroupIds();
    ASSERT_EQ(connected, (std::vector<int>{0, 1}));
    const int first = GetPlugByName("mfs.groupIds[0]").asInt();
    const int second = GetPlugByName("mfs.groupIds[1]").asInt();
    EXPECT_NE(first, second);
    ASSERT_TRUE(Mel("HvMeshFromStrandsGenerateGroupIds \"mfs\""));
    EXPECT_EQ(node_->GetConnectedGroupIds(), connected) << "matching counts change nothing";
    EXPECT_FALSE(Mel("HvMeshFromStrandsGenerateGroupIds \"nothing\""));

    const MObject mesh = GetPlugByName("mfs.outputMesh").asMObject();
    ASSERT_FALSE(mesh.isNull());
    EXPECT_EQ(MFnGeometryData(mesh).objectGroupCount(), 2u);
}

TEST_F(MeshFromStrandsNodeTest, FacesGoToTheGroupOfTheirMaterial)
{
    ASSERT_TRUE(Mel("createNode lambert -n m0; createNode lambert -n m1; connectAttr m0.message mfs.shaderList[0]; "
                    "connectAttr m1.message mfs.shaderList[1]; createNode groupId -n g0; createNode groupId -n g1; "
                    "setAttr g0.groupId 7; setAttr g1.groupId 9; connectAttr g0.groupId mfs.groupIds[2]; "
                    "connectAttr g1.groupId mfs.groupIds[5]; setAttr mfs.groupIds[0] 3"));
    MFnMeshData dataFn;
    const MObject data = dataFn.create();
    MFnMesh().create(0, 0, MPointArray(), MIntArray(), MIntArray(), data);
    const std::vector<int> materials = {0, 1, 0, 2, 1, -1};
    node_->AssignMaterialsToFacesUsingTheGroupIds(data, Zantiv::MakeSpan(materials));
    const MFnGeometryData groups(data);
    ASSERT_EQ(groups.objectGroupCount(), 2u);
    const struct
    {
        unsigned id;
        std::vector<int> faces;
    } expected[] = {{7, {0, 2}}, {9, {1, 4}}};
    for (const auto& group : expected)
    {
        SCOPED_TRACE(group.id);
        ASSERT_TRUE(groups.hasObjectGroup(group.id));
        MIntArray elements;
        MFnSingleIndexedComponent(groups.objectGroupComponent(group.id)).getElements(elements);
        EXPECT_EQ(std::vector<int>(&elements[0], &elements[0] + elements.length()), group.faces);
    }
}

TEST_F(MeshFromStrandsNodeTest, ThePerChannelArraysFollowTheChannelCount)
{
    ASSERT_GT(MeshSize().first, 0);
    ASSERT_TRUE(Mel("setAttr mfs.mapChannelCount 3; setAttr mfs.selectedMapChannel 4"));
    ASSERT_GT(MeshSize().first, 0);
    MDataBlock block = node_->forceCache();
    using Zantiv::Plugins::Autodesk::Maya::GetOutputFloatArray;
    using Zantiv::Plugins::Autodesk::Maya::GetOutputIntArray;
    for (const MObject* attribute :
         {&MeshFromStrandsNode::MappingTypesAttribute, &MeshFromStrandsNode::UsePerStrandMappingAttribute,
          &MeshFromStrandsNode::BaseChannelsAttribute, &MeshFromStrandsNode::CreateTextureAtlasAttribute,
          &MeshFromStrandsNode::OneTextureIslandPerStrandGroupAttribute})
    {
        EXPECT_EQ(GetOutputIntArray(block, *attribute), (std::vector<int>{0, 0, 0}));
    }
    EXPECT_EQ(GetOutputFloatArray(block, MeshFromStrandsNode::MapCoordinateStretchesAttribute),
              (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(GetPlugByName("mfs.selectedMapChannel").asInt(), 2);
    const MObject mesh = GetPlugByName("mfs.outputMesh").asMObject();
    EXPECT_EQ(MFnMesh(mesh).numUVSets(), 3);

    ASSERT_TRUE(Mel("setAttr mfs.mapChannelCount 1"));
    ASSERT_GT(MeshSize().first, 0);
    EXPECT_EQ(GetOutputIntArray(block, MeshFromStrandsNode::MappingTypesAttribute).size(), 1u);
}

TEST_F(MeshFromStrandsNodeTest, TheUpstreamHairIsNotGivenTheNodesMeshAccess)
{
    ASSERT_TRUE(Mel("polyPlane -n plane -sx 1 -sy 1 -ch 0; connectAttr planeShape.outMesh mfs.distributionMesh"));
    ASSERT_GT(MeshSize().first, 0);
    const std::shared_ptr<Hair> input = Zantiv::Testing::GetPlugHair("mfs.inputStrands");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetDistributionMeshView(), nullptr);
    EXPECT_EQ(node_->GetOperatorName(), "MeshFromStrands");
    EXPECT_EQ(node_->GetParameterContainer()->GetParameterIndex("conformToSurface"), 4);
}

} // namespace MeshFromStrandsNodeTests
