// The container node in a scene: the stack's strands blended towards connected strands of the same ids, resampled to
// the stack's point counts, with the amount's ends, strands without a partner, and the upstream hair left alone.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ContainerNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

namespace ContainerNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ContainerNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;
using Points = std::vector<std::vector<Vector3>>;

std::shared_ptr<Hair> Strands(const Points& strands, const std::vector<unsigned>& ids)
{
    auto hair = std::make_shared<Hair>();
    FillHair(*hair, strands, CoordinateSpace_Object);
    hair->SetUsesStrandIds(true);
    hair->SetStrandIds(0, int(ids.size()), ids.data());
    return hair;
}

Points ReadAll(const Hair& hair)
{
    Points points;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        points.push_back(ReadStrand(hair, s, CoordinateSpace_Object));
    }
    return points;
}

void ExpectNear(const Points& actual, const Points& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t s = 0; s < actual.size(); ++s)
    {
        ASSERT_EQ(actual[s].size(), expected[s].size()) << what << " strand " << s;
        for (std::size_t p = 0; p < actual[s].size(); ++p)
        {
            EXPECT_LT((actual[s][p] - expected[s][p]).length(), 1e-5f) << what << " strand " << s << " point " << p;
        }
    }
}

class ContainerNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode ContainerNode -n container"));
        // Stack strands 10 and 11 of two points; connected strands 11 (three points, leaning) and 12.
        stack_ = Strands({{{0, 0, 0}, {0, 2, 0}}, {{1, 0, 0}, {1, 2, 0}}}, {10, 11});
        SetPlugHair("container.inputStrands", stack_);
        ASSERT_TRUE(Mel("createNode LengthNode -n blended"));
        SetPlugHair("blended.inputStrands",
                    Strands({{{1, 0, 0}, {2, 1, 0}, {3, 2, 0}}, {{5, 0, 0}, {5, 1, 0}, {5, 2, 0}}}, {11, 12}));
    }

    std::shared_ptr<Hair> stack_;
};

TEST_F(ContainerNodeTest, StrandsOfSharedIdsBlendTowardsTheConnectedShapes)
{
    ASSERT_TRUE(Mel("connectAttr blended.outputStrands container.blendedStrands"));
    const Points before = ReadAll(*stack_);
    struct Case
    {
        float amount;
        Points expected;
    };
    const std::vector<Case> cases{
        {0.0f, before},
        {0.000005f, before},
        {0.5f, {before[0], {{1, 0, 0}, {2, 2, 0}}}},
        {1.0f, {before[0], {{1, 0, 0}, {3, 2, 0}}}},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Mel("setAttr container.blendAmount " + std::to_string(c.amount)));
        const std::shared_ptr<Hair> output = GetPlugHair("container.outputStrands");
        ASSERT_NE(output, nullptr) << c.amount;
        ExpectNear(ReadAll(*output), c.expected, "amount " + std::to_string(c.amount));
    }
    ExpectNear(ReadAll(*stack_), before, "the upstream hair");
}

TEST_F(ContainerNodeTest, WithoutConnectedHairTheComputeFailsAndTemplatesSeeNoParameters)
{
    ASSERT_TRUE(Mel("setAttr container.blendAmount 1"));
    EXPECT_EQ(GetPlugHair("container.outputStrands"), nullptr);
    ContainerNode& node = *dynamic_cast<ContainerNode*>(MFnDependencyNode(GetDepNodeByName("container")).userNode());
    EXPECT_TRUE(node.GetParameterIndexMap().empty());
    EXPECT_TRUE(node.GetParameterAttributeMap().empty());
    EXPECT_EQ(node.GetOperatorName(), "Container");
}

} // namespace ContainerNodeTests
