// The merge node in a scene: the stack's hair first, then the hairs of its array elements in element order with
// their strand ids combined with the element's position; groups kept; elements without hair skipped; the
// upstream hairs left alone; "has no effect" passing the stack's hair through.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/MergeNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

namespace MergeNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MergeNode;
using Zantiv::Plugins::Hirsuvel::HairBase;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// count strands of two points at x = offset, offset + 1, ..., with ids 10, 11, ... and strand group group.
std::shared_ptr<Hair> Strands(int count, float offset, int group)
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Zantiv::Hirsuvel::Vector3>> strands;
    for (int s = 0; s < count; ++s)
    {
        strands.push_back({{offset + float(s), 0, 0}, {offset + float(s), 1, 0}});
    }
    FillHair(*hair, strands, Zantiv::Hirsuvel::CoordinateSpace_Object);
    hair->SetUsesStrandIds(true);
    std::vector<unsigned> ids;
    for (int s = 0; s < count; ++s)
    {
        ids.push_back(10u + unsigned(s));
    }
    hair->SetStrandIds(0, count, ids.data());
    hair->SetHasStrandGroups(true);
    const std::vector<int> groups(std::size_t(count), group);
    hair->SetStrandGroups(0, count, groups.data());
    return hair;
}

std::vector<unsigned> Ids(const Hair& hair)
{
    std::vector<unsigned> ids(std::size_t(hair.GetStrandCount()));
    EXPECT_TRUE(hair.GetStrandIds(0, hair.GetStrandCount(), ids.data()));
    return ids;
}

class MergeNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode MergeNode -n merge"));
        stack_ = Strands(2, 0.0f, 1);
        SetPlugHair("merge.inputStrands", stack_);
    }

    /// A length node of factor 1 (it changes nothing) carrying the hair into merge.mergedStrands[index].
    void Connect(const std::string& name, int index, std::shared_ptr<Hair> hair)
    {
        ASSERT_TRUE(Mel("createNode LengthNode -n " + name));
        SetPlugHair(name + ".inputStrands", std::move(hair));
        ASSERT_TRUE(Mel("connectAttr " + name + ".outputStrands merge.mergedStrands[" + std::to_string(index) + "]"));
    }

    std::shared_ptr<Hair> stack_;
};

TEST_F(MergeNodeTest, WithoutElementsTheOutputIsTheStacksHair)
{
    const std::shared_ptr<Hair> output = GetPlugHair("merge.outputStrands");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output, stack_) << "with nothing to merge the stack's hair passes through uncopied";
    EXPECT_EQ(output->GetStrandCount(), 2);
    EXPECT_EQ(Ids(*output), Ids(*stack_));
}

TEST_F(MergeNodeTest, ElementsFollowInOrderWithTheirIdsCombinedWithTheirPosition)
{
    const std::shared_ptr<Hair> first = Strands(3, 10.0f, 2);
    const std::shared_ptr<Hair> second = Strands(3, 20.0f, 3);
    Connect("a", 0, first);
    Connect("b", 1, second);
    const std::shared_ptr<Hair> output = GetPlugHair("merge.outputStrands");
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->GetStrandCount(), 8);

    std::vector<unsigned> expected = {10, 11};
    for (int seed : {0, 1})
    {
        for (unsigned id : {10u, 11u, 12u})
        {
            expected.push_back(HairBase::MakeAppendedStrandId(id, seed));
        }
    }
    EXPECT_EQ(Ids(*output), expected) << "equal ids of the two elements end up apart";

    std::vector<int> groups(8);
    ASSERT_TRUE(output->GetStrandGroups(0, 8, groups.data()));
    EXPECT_EQ(groups, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3}));
    EXPECT_FLOAT_EQ(HairTestSupport::ReadStrand(*output, 7, Zantiv::Hirsuvel::CoordinateSpace_Object)[0].x(), 22.0f);

    EXPECT_EQ(stack_->GetStrandCount(), 2) << "the stack's hair is not written";
    EXPECT_EQ(Ids(*first), (std::vector<unsigned>{10, 11, 12})) << "nor an element's";
}

TEST_F(MergeNodeTest, AnElementWithoutHairIsSkipped)
{
    Connect("a", 0, Strands(3, 10.0f, 2));
    ASSERT_TRUE(Mel("createNode LengthNode -n idle; connectAttr idle.outputStrands merge.mergedStrands[1]"));
    const std::shared_ptr<Hair> output = GetPlugHair("merge.outputStrands");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetStrandCount(), 5);
    EXPECT_FALSE(Shown(2, "merge")) << "no compute error";
}

TEST_F(MergeNodeTest, HasNoEffectPassesTheStacksHairThrough)
{
    Connect("a", 0, Strands(3, 10.0f, 2));
    ASSERT_TRUE(Mel("setAttr merge.nodeState 1"));
    EXPECT_EQ(GetPlugHair("merge.outputStrands"), stack_);
}

TEST_F(MergeNodeTest, HasNoParameters)
{
    auto* node = dynamic_cast<MergeNode*>(
        MFnDependencyNode(Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("merge")).userNode());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetOperatorName(), "Merge");
    for (const char* name : {"mergedStrands", "inputStrands", "radius"})
    {
        EXPECT_EQ(node->GetParameterContainer()->GetParameterIndex(name), -1) << name;
    }
}

} // namespace MergeNodeTests
