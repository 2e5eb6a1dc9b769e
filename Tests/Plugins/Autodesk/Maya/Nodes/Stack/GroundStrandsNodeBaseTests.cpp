// The grounding node base on a test node that passes hair through: its attributes, a new node leaving the strands
// and its stored arrays alone, grounding without a shape downstream reported and skipped, the quad split of a
// connected mesh, and a dirtied mesh read again.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/GroundStrandsNodeBase.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MPxNodeExtensions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaPreEvaluationHelper.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>

namespace GroundStrandsNodeBaseTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Testing::CreateTestNode;
using Zantiv::Testing::Mel;
using Zantiv::Testing::RegisterTestNode;

class GroundTestNode : public GroundStrandsNodeBase<MayaPreEvaluationHelper<MPxNodeExtensions<MPxNode>>>
{
public:
    static void* Create() { return new GroundTestNode(); }
    static MStatus Initialize()
    {
        MakeRowAttribute(InputHairRow(inputHair, "inputHair", false));
        addAttribute(inputHair);
        MakeRowAttribute(OutputHairRow(outputHair, "outputHair"));
        addAttribute(outputHair);
        attributeAffects(inputHair, outputHair);
        return GroundStrandsNodeBase::Initialize(outputHair, ports);
    }
    const GroundStrandsPorts& GetGroundStrandsPorts() const override { return ports; }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != outputHair)
        {
            return MS::kUnknownParameter;
        }
        auto* input = dynamic_cast<HairData*>(GetDataBlockInputHandle(block, inputHair).asPluginData());
        auto output = SharedData<HairData>::CreateNew(GetMTypeId<HairData>());
        if (input != nullptr)
        {
            output->GetHairPointer()->Assign(*input->GetHairPointer());
        }
        Hair& hair = *output->GetHairPointer();
        computeStatus = ComputeGrounding(block, hair);
        applyStatus = ApplyGrounding(block, hair);
        SetDataBlockOutputData(block, outputHair, output);
        return MS::kSuccess;
    }
    static MObject inputHair, outputHair;
    static GroundStrandsPorts ports;
    MStatus computeStatus, applyStatus;
};
MObject GroundTestNode::inputHair, GroundTestNode::outputHair;
GroundStrandsPorts GroundTestNode::ports;

class GroundStrandsBase : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(RegisterTestNode<GroundTestNode>("GroundTestNodes", "groundTestNode", MTypeId(0x7f00, 43)));
        node = CreateTestNode<GroundTestNode>("groundTestNode", "ground");
        ASSERT_NE(node, nullptr);
        auto hair = std::make_shared<Hair>();
        HairTestSupport::FillHair(*hair, {{{0, 0, 0}, {0, 1, 0}}, {{2, 0, 0}, {2, 1, 0}}},
                                  Zantiv::Hirsuvel::CoordinateSpace_Object);
        MFnPluginData function;
        const MObject data = function.create(GetMTypeId<HairData>());
        dynamic_cast<HairData*>(function.data())->SetHair(hair);
        ASSERT_TRUE(GetPlugByName("ground.inputHair").setValue(data));
        ASSERT_TRUE(Mel("polyPlane -n plane -sx 2 -sy 2 -ch 0"));
    }
    int Strands()
    {
        const MObject value = GetPlugByName("ground.outputHair").asMObject();
        auto* data = dynamic_cast<HairData*>(MFnPluginData(value).data());
        return data != nullptr ? data->GetHairPointer()->GetStrandCount() : -1;
    }
    GroundTestNode* node = nullptr;
};

TEST_F(GroundStrandsBase, TheGroundingAttributesHaveTheirNamesAndDefaults)
{
    for (const char* name : {"faceIndices", "strandIds", "faceBarycentricCoordinates", "firstSegmentDirections",
                             "initialRootOffsetsInFaceSpace", "flippedStrands", "originalStrandsToWorldTransform",
                             "positionBlendRamp", "distributionMesh"})
    {
        EXPECT_FALSE(GetPlugByName(std::string("ground.") + name).isNull()) << name;
    }
    for (const char* name : {"setPositions", "setRotations", "setTextureCoordinates", "detachRoots"})
    {
        EXPECT_TRUE(GetPlugByName(std::string("ground.") + name).asBool()) << name;
    }
}

TEST_F(GroundStrandsBase, ANewNodePassesTheStrandsThroughAndStoresNothing)
{
    ASSERT_TRUE(Mel("connectAttr planeShape.outMesh ground.distributionMesh"));
    EXPECT_EQ(Strands(), 2);
    EXPECT_TRUE(node->computeStatus);
    EXPECT_TRUE(node->applyStatus);
    EXPECT_TRUE(node->IsGroundingDataEmpty());
    MDataBlock block = node->forceCache();
    EXPECT_TRUE(GetDataHandleIntArray(block, GroundTestNode::ports.FaceIndicesAttribute).empty());
}

TEST_F(GroundStrandsBase, GroundingWithoutAShapeDownstreamIsReportedAndSkipped)
{
    ASSERT_TRUE(Mel("connectAttr planeShape.outMesh ground.distributionMesh"));
    Mel("setAttr ground.detachRoots 0");
    Zantiv::Testing::CheckRecorder checks;
    EXPECT_EQ(Strands(), 2);
    EXPECT_FALSE(node->computeStatus) << "a grounding that cannot be done fails";
    EXPECT_TRUE(node->IsGroundingDataEmpty());
    EXPECT_GE(checks.Count(), 1u);
}

TEST_F(GroundStrandsBase, AConnectedMeshKeepsItsQuadsAndADirtiedMeshIsReadAgain)
{
    ASSERT_TRUE(Mel("setAttr planeShape.quadSplit 2"));
    ASSERT_TRUE(Mel("connectAttr planeShape.outMesh ground.distributionMesh"));
    EXPECT_EQ(GetPlugByName("planeShape.quadSplit").asInt(), 0);
    MDataBlock block = node->forceCache();
    ASSERT_TRUE(node->UpdateCache(block, GroundTestNode::ports.DistributionMeshAttribute));
    node->PreEvaluationDirtyPlug(GetPlugByName("ground.distributionMesh"));
    EXPECT_FALSE(node->IsCached());
}

} // namespace GroundStrandsNodeBaseTests
