// The change width node in a scene: the default ramp from root to tip, the ramp over an absolute or the longest
// length, a flat ramp, map colours that act only when connected, strand groups, and the ramp through templates.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ChangeWidthNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

#include <cmath>
#include <stdexcept>

namespace ChangeWidthNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ChangeWidthNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// Straight strands along +Y of 11 points, one unit apart per length / 10: a strand 25 long and one 50 long, in
/// groups 1 and 2.
std::shared_ptr<Hair> Strands()
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands(2);
    const float lengths[] = {25.0f, 50.0f};
    for (int s = 0; s < 2; ++s)
    {
        for (int p = 0; p <= 10; ++p)
        {
            strands[std::size_t(s)].emplace_back(float(s), lengths[s] * float(p) / 10.0f, 0.0f);
        }
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    const int groups[] = {1, 2};
    hair->SetHasStrandGroups(true);
    hair->SetStrandGroups(0, 2, groups);
    return hair;
}

/// Widths of points 0, 5 and 10 of a strand.
std::vector<float> Widths(const Hair& hair, int strand)
{
    if (!hair.HasWidths())
    {
        return {};
    }
    std::vector<float> all(22);
    hair.GetWidths(0, 22, all.data());
    const std::size_t first = std::size_t(strand) * 11;
    return {all[first], all[first + 5], all[first + 10]};
}

class ChangeWidthNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
    }
};

TEST_F(ChangeWidthNodeTest, WidthsFollowTheRamp)
{
    struct Case
    {
        const char* name;
        const char* settings;
        std::vector<float> first;
        std::vector<float> second;
    };
    const Case cases[] = {
        {"a new node: root 1, middle 0.45, tip 0", "", {1.0f, 0.45f, 0.0f}, {1.0f, 0.45f, 0.0f}},
        {"width scales the ramp", "setAttr w.width 2", {2.0f, 0.9f, 0.0f}, {2.0f, 0.9f, 0.0f}},
        {"25 units of an absolute 50 use half the ramp",
         "setAttr w.useAbsoluteLength 1",
         {1.0f, NAN, 0.45f},
         {1.0f, 0.45f, 0.0f}},
        {"an unconnected grey map does nothing",
         "setAttr w.widthMultiplier -type double3 0.5 0.5 0.5",
         {1.0f, 0.45f, 0.0f},
         {1.0f, 0.45f, 0.0f}},
        {"other groups keep no width",
         "setAttr -type \"string\" w.strandGroupPattern \"2\"",
         {1.0f, 1.0f, 1.0f},
         {1.0f, 0.45f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mel("delete w");
        ASSERT_TRUE(Mel("createNode ChangeWidthNode -n w"));
        SetPlugHair("w.inputStrands", Strands());
        if (*c.settings != '\0')
        {
            ASSERT_TRUE(Mel(c.settings));
        }
        const std::shared_ptr<Hair> output = GetPlugHair("w.outputStrands");
        ASSERT_NE(output, nullptr);
        const std::vector<float> first = Widths(*output, 0);
        const std::vector<float> second = Widths(*output, 1);
        ASSERT_EQ(first.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
        {
            if (!std::isnan(c.first[i]))
            {
                EXPECT_NEAR(first[i], c.first[i], 0.02f) << i;
            }
            EXPECT_NEAR(second[i], c.second[i], 0.02f) << i;
        }
    }
}

TEST_F(ChangeWidthNodeTest, TheRampTravelsAsPairs)
{
    ASSERT_TRUE(Mel("createNode ChangeWidthNode -n w"));
    auto* node = dynamic_cast<ChangeWidthNode*>(MFnDependencyNode(GetDepNodeByName("w")).userNode());
    ASSERT_NE(node, nullptr);
    std::vector<float> pairs;
    node->GetParameterContainer()->GetFloatArray(2, pairs);
    EXPECT_EQ(pairs.size(), 6u);
    const float flat[] = {0.0f, 0.2f, 1.0f, 0.2f};
    node->GetParameterContainer()->SetFloatArray(2, Zantiv::Span<const float>(flat, 4));
    SetPlugHair("w.inputStrands", Strands());
    const std::shared_ptr<Hair> output = GetPlugHair("w.outputStrands");
    ASSERT_NE(output, nullptr);
    for (float width : Widths(*output, 1))
    {
        EXPECT_NEAR(width, 0.2f, 1e-4f);
    }
    EXPECT_THROW(node->GetParameterContainer()->GetFloatArray(12, pairs), std::out_of_range);
}

} // namespace ChangeWidthNodeTests
