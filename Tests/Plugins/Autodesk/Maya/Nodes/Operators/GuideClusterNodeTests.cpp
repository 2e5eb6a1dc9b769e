// The guide-cluster node in a scene: hair pulled towards the guides it was made from, guides and hair without guide
// dependency left alone with the Warning, hair without guides on the port reported, and the ramps as parameters.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GuideClusterNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

#include <stdexcept>

namespace GuideClusterNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GuideClusterNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// The largest distance of a point of after from the same point of before.
float LargestMove(const Hair& before, const Hair& after)
{
    float largest = 0.0f;
    for (int s = 0; s < before.GetStrandCount(); ++s)
    {
        const auto a = ReadStrand(before, s, CoordinateSpace_Object);
        const auto b = ReadStrand(after, s, CoordinateSpace_Object);
        for (std::size_t p = 0; p < a.size() && p < b.size(); ++p)
        {
            largest = std::max(largest, (a[p] - b[p]).length());
        }
    }
    return largest;
}

class GuideClusterNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        // Hair interpolated from guides grown on a plane, with the guides on the cluster node's guides port.
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 2 -sy 2 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
        ASSERT_TRUE(Mel("setAttr gfm.count 8"));
        ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; connectAttr planeShape.outMesh hfg.distributionMesh"));
        ASSERT_TRUE(Mel("connectAttr gfm.outputGuides hfg.inputGuides"));
        ASSERT_TRUE(Mel("createNode GuideClusterNode -n cluster; connectAttr hfg.outputHair cluster.inputStrands"));
    }

    GuideClusterNode& Node()
    {
        return *dynamic_cast<GuideClusterNode*>(MFnDependencyNode(GetDepNodeByName("cluster")).userNode());
    }
};

TEST_F(GuideClusterNodeTest, HairIsPulledTowardsItsGuides)
{
    ASSERT_TRUE(Mel("connectAttr gfm.outputGuides cluster.inputHairGuides"));
    const std::shared_ptr<Hair> input = GetPlugHair("hfg.outputHair");
    const std::shared_ptr<Hair> output = GetPlugHair("cluster.outputStrands");
    ASSERT_NE(input, nullptr);
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->GetStrandCount(), input->GetStrandCount());
    EXPECT_GT(LargestMove(*input, *output), 1e-3f);

    ASSERT_TRUE(Mel("setAttr cluster.clusterAmount 0"));
    const std::shared_ptr<Hair> unclustered = GetPlugHair("cluster.outputStrands");
    ASSERT_NE(unclustered, nullptr);
    EXPECT_LT(LargestMove(*input, *unclustered), 1e-4f) << "no pull without an amount";
}

TEST_F(GuideClusterNodeTest, WhatCannotBeClusteredFailsAndIsLeftAlone)
{
    HairTestSupport::ReportCapture capture;
    // Guides carry no guide dependency.
    ASSERT_TRUE(Mel("createNode GuideClusterNode -n onGuides; connectAttr gfm.outputGuides onGuides.inputStrands"));
    EXPECT_EQ(GetPlugHair("onGuides.outputStrands"), nullptr) << "the compute fails";
    EXPECT_EQ(capture.log.Count(L"Cannot apply guide clustering without guide dependency info. Make sure you apply "
                                L"this operator to hair, not guides."),
              1);
    // Hair with guide dependency but nothing on the guides port.
    capture.Clear();
    EXPECT_EQ(GetPlugHair("cluster.outputStrands"), nullptr);
    EXPECT_EQ(capture.LastCondition(), "guideHair_ != nullptr");
}

TEST_F(GuideClusterNodeTest, RampsTravelAsPairsAndUnknownParametersAreRefused)
{
    std::vector<float> pairs;
    Node().GetParameterContainer()->GetFloatArray(5, pairs);
    ASSERT_EQ(pairs.size(), 6u);
    std::vector<std::pair<float, float>> keys{{pairs[0], pairs[1]}, {pairs[2], pairs[3]}, {pairs[4], pairs[5]}};
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::pair<float, float>>{{0.0f, 1.0f}, {0.5f, 0.45f}, {1.0f, 0.0f}}));
    EXPECT_THROW(Node().GetParameterContainer()->GetFloatArray(8, pairs), std::out_of_range);
}

} // namespace GuideClusterNodeTests
