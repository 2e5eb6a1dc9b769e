// The guides-from-guide-mesh node in a scene: guides rebuilt from a guide mesh, a changed guide mesh measured again
// after it was dirtied, guides without a distribution mesh, the Warning of a mesh that is no guide mesh, and the
// quad split left alone while a scene is read.
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromGuideMeshNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnPluginData.h>

#include <memory>

namespace GuidesFromGuideMeshNodeTests
{
using HairTestSupport::GuideShape;
using HairTestSupport::MakeGuideMesh;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetObjectName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GuidesFromGuideMeshNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairData;
using Zantiv::Testing::Mel;

std::shared_ptr<Hair> Guides()
{
    const HairData* data = HairInputSupport::ReadHairData("gfgm.outputGuides");
    return data != nullptr ? data->GetHairPointer() : nullptr;
}

/// Writes the guide mesh into the scene and answers its shape's name.
std::string AddGuideMesh(const std::vector<GuideShape>& guides, int sides)
{
    Zantiv::Geometry::PolygonMesh mesh;
    EXPECT_TRUE(MakeGuideMesh(guides, sides).GetPolygonMesh(mesh, true, true, true, false, false));
    MObject shape;
    EXPECT_TRUE(Zantiv::Plugins::GetHostValue(mesh, shape));
    return GetObjectName(shape, false).asChar();
}

const std::vector<GuideShape> TwoGuides{
    {{Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 2)}, 0, 0.2f, 0.3f},
    {{Vector3(5, 0, 0), Vector3(5, 1, 0), Vector3(6, 2, 1), Vector3(6, 3, 1)}, 1, 0.5f, 0.25f},
};

class GuidesFromGuideMeshTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode GuidesFromGuideMeshNode -n gfgm"));
    }
    GuidesFromGuideMeshNode* Node()
    {
        return static_cast<GuidesFromGuideMeshNode*>(MFnDependencyNode(GetDepNodeByName("gfgm")).userNode());
    }
};

TEST_F(GuidesFromGuideMeshTest, GuidesAreRebuiltFromTheGuideMeshWithoutADistributionMesh)
{
    const std::string shape = AddGuideMesh(TwoGuides, 6);
    ASSERT_TRUE(Mel("connectAttr " + shape + ".outMesh gfgm.inputMesh"));
    const auto guides = Guides();
    ASSERT_NE(guides, nullptr);
    ASSERT_EQ(guides->GetStrandCount(), 2);
    EXPECT_EQ(Node()->GetGenerator().GetCrossSectionVertexCount(), 6);
    const auto second = HairTestSupport::ReadStrand(*guides, 1, CoordinateSpace_Object);
    ASSERT_EQ(second.size(), 4u);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(second[3][k], TwoGuides[1].points[3][k], 1e-4f);
    }
}

TEST_F(GuidesFromGuideMeshTest, AChangedGuideMeshIsMeasuredAgain)
{
    const std::string tube = AddGuideMesh(TwoGuides, 6);
    ASSERT_TRUE(Mel("connectAttr " + tube + ".outMesh gfgm.inputMesh"));
    ASSERT_EQ(Guides()->GetStrandCount(), 2);
    const std::string thinner = AddGuideMesh({TwoGuides[0], TwoGuides[1], TwoGuides[0]}, 4);
    ASSERT_TRUE(Mel("connectAttr -f " + thinner + ".outMesh gfgm.inputMesh"));
    EXPECT_EQ(Guides()->GetStrandCount(), 3);
    EXPECT_EQ(Node()->GetGenerator().GetCrossSectionVertexCount(), 4);
}

TEST_F(GuidesFromGuideMeshTest, AMeshThatIsNoGuideMeshWarnsAndStillSucceeds)
{
    ASSERT_TRUE(Mel("polyPlane -n plane -sx 2 -sy 2 -ch 0"));
    ASSERT_TRUE(Mel("connectAttr planeShape.outMesh gfgm.inputMesh"));
    HairTestSupport::ReportCapture capture;
    const auto guides = Guides();
    ASSERT_NE(guides, nullptr);
    EXPECT_EQ(guides->GetStrandCount(), 0);
    EXPECT_FALSE(capture.log.messages.empty());
}

TEST_F(GuidesFromGuideMeshTest, ADistributionMeshLosesItsQuadSplitOutsideFileReads)
{
    ASSERT_TRUE(Mel("polyPlane -n ground -sx 2 -sy 2 -ch 0"));
    ASSERT_TRUE(Mel("setAttr groundShape.quadSplit 2"));
    ASSERT_TRUE(Mel("connectAttr groundShape.outMesh gfgm.distributionMesh"));
    EXPECT_EQ(GetPlugByName("groundShape.quadSplit").asInt(), 0);
    EXPECT_EQ(Node()->GetOperatorName(), "GuidesFromGuideMesh");
}

} // namespace GuidesFromGuideMeshNodeTests
