// The braid guides node in a scene: the pigtail of a new node, preset changes, a hair shared downstream left alone
// by the next evaluation, and the parameters through the node's container.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BraidGuidesNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

namespace BraidGuidesNodeTests
{
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::BraidGuidesNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;

class BraidGuidesNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode BraidGuidesNode -n braid"));
    }
};

TEST_F(BraidGuidesNodeTest, PresetsGiveTheirStrands)
{
    const std::shared_ptr<Hair> pigtail = GetPlugHair("braid.outputGuides");
    ASSERT_NE(pigtail, nullptr);
    ASSERT_EQ(pigtail->GetStrandCount(), 3);
    for (int s = 0; s < 3; ++s)
    {
        const auto points = ReadStrand(*pigtail, s, CoordinateSpace_Object);
        ASSERT_EQ(points.size(), 50u);
        EXPECT_NEAR(points.front().z(), 0.0f, 1e-5f);
        EXPECT_NEAR(points.back().z(), 10.0f, 1e-4f);
    }
    const struct
    {
        const char* preset;
        int strands;
    } cases[] = {{"4", 6}, {"1", 3}, {"3", 5}, {"0", 1}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Mel(std::string("setAttr braid.presetIndex ") + c.preset));
        const std::shared_ptr<Hair> output = GetPlugHair("braid.outputGuides");
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->GetStrandCount(), c.strands) << c.preset;
    }
    EXPECT_EQ(pigtail->GetStrandCount(), 3) << "a hair handed out before is never rebuilt";
}

TEST_F(BraidGuidesNodeTest, ParametersThroughTheContainer)
{
    auto* node = dynamic_cast<BraidGuidesNode*>(MFnDependencyNode(GetDepNodeByName("braid")).userNode());
    ASSERT_NE(node, nullptr);
    Zantiv::Core::IParameterContainer& container = *node->GetParameterContainer();
    EXPECT_EQ(container.GetParameterIndex("pointCount"), 1);
    container.SetInt(1, 12);
    container.SetFloat(0, 4.0f);
    ASSERT_TRUE(Mel("dgdirty braid.pointCount"));
    const std::shared_ptr<Hair> output = GetPlugHair("braid.outputGuides");
    ASSERT_NE(output, nullptr);
    const auto points = ReadStrand(*output, 0, CoordinateSpace_Object);
    ASSERT_EQ(points.size(), 12u);
    EXPECT_NEAR(points.back().z(), 4.0f, 1e-4f);
}

} // namespace BraidGuidesNodeTests
