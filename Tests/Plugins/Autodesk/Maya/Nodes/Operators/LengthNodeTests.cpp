// The length node in a scene: its attribute values reaching the strands (factor, scaling, map colour, inversion),
// the frame it computes in (no input, "has no effect", the input left alone), its parameters as a container, and
// a failed attribute call during its set-up.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/LengthNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <maya/MHostFaults.h>

namespace LengthNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::LengthNode;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// Two straight strands of five points, one unit apart, along +Y at x = 0 and x = 3.
std::shared_ptr<Hair> TwoStrands()
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands(2);
    for (int s = 0; s < 2; ++s)
    {
        for (int p = 0; p < 5; ++p)
        {
            strands[std::size_t(s)].emplace_back(3.0f * float(s), float(p), 0.0f);
        }
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    return hair;
}

class LengthNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode LengthNode -n len"));
        input_ = TwoStrands();
        SetPlugHair("len.inputStrands", input_);
    }

    std::shared_ptr<Hair> input_;
};

struct LengthCase
{
    const char* name;
    const char* settings;
    float tipHeight;
    float secondPointHeight;
};

TEST_F(LengthNodeTest, AttributesReachEveryStrand)
{
    const LengthCase cases[] = {
        {"a new node", "", 4.0f, 1.0f},
        {"half, scaled about the root", "setAttr len.value 0.5; setAttr len.useScaling 1", 2.0f, 0.5f},
        {"half along the old path", "setAttr len.value 0.5", 2.0f, 0.5f},
        {"double, running on past the tip", "setAttr len.value 2", 8.0f, 2.0f},
        {"a grey map colour", "setAttr len.valueMultiplier -type double3 0.5 0.5 0.5", 2.0f, 0.5f},
        {"an inverted white map, raised to the minimum", "setAttr len.invertValueMultiplier 1", 0.004f, 0.001f},
        {"a zero minimum", "setAttr len.invertValueMultiplier 1; setAttr len.minimumValue 0", 0.0f, 0.0f},
    };
    for (const LengthCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Mel("delete len; createNode LengthNode -n len"));
        SetPlugHair("len.inputStrands", input_);
        if (*c.settings != '\0')
        {
            ASSERT_TRUE(Mel(c.settings));
        }
        const std::shared_ptr<Hair> output = GetPlugHair("len.outputStrands");
        ASSERT_NE(output, nullptr);
        ASSERT_EQ(output->GetStrandCount(), 2);
        for (int s = 0; s < 2; ++s)
        {
            const std::vector<Vector3> points = ReadStrand(*output, s, CoordinateSpace_Object);
            ASSERT_EQ(points.size(), 5u) << "the point count stays";
            EXPECT_NEAR(points[4].y(), c.tipHeight, 1e-4f);
            EXPECT_NEAR(points[1].y(), c.secondPointHeight, 1e-4f);
            EXPECT_NEAR(points[4].x(), 3.0f * float(s), 1e-5f);
        }
        EXPECT_NEAR(ReadStrand(*input_, 0, CoordinateSpace_Object)[4].y(), 4.0f, 1e-6f) << "the input is not changed";
    }
}

struct GroupCase
{
    const char* name;
    const char* settings;
    bool changed[2];
};

TEST_F(LengthNodeTest, StrandGroupsPickTheStrands)
{
    // Strand 0 is in group 2, strand 1 in group 3.
    auto grouped = TwoStrands();
    const int groups[] = {2, 3};
    grouped->SetHasStrandGroups(true);
    ASSERT_TRUE(grouped->SetStrandGroups(0, 2, groups));
    const GroupCase cases[] = {
        {"group 0 is every strand", "", {true, true}},
        {"a group number", "setAttr len.strandGroup 3", {false, true}},
        {"a pattern", "setAttr -type \"string\" len.strandGroupPattern \"2\"", {true, false}},
        {"the pattern wins over the number",
         "setAttr len.strandGroup 3; setAttr -type \"string\" len.strandGroupPattern \"2\"",
         {true, false}},
    };
    for (const GroupCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Mel("delete len; createNode LengthNode -n len; setAttr len.value 2"));
        SetPlugHair("len.inputStrands", grouped);
        if (*c.settings != '\0')
        {
            ASSERT_TRUE(Mel(c.settings));
        }
        const std::shared_ptr<Hair> output = GetPlugHair("len.outputStrands");
        ASSERT_NE(output, nullptr);
        for (int s = 0; s < 2; ++s)
        {
            EXPECT_NEAR(ReadStrand(*output, s, CoordinateSpace_Object)[4].y(), c.changed[s] ? 8.0f : 4.0f, 1e-4f)
                << "strand " << s;
        }
    }
}

TEST_F(LengthNodeTest, HasNoEffectSharesTheInputHair)
{
    ASSERT_TRUE(Mel("setAttr len.value 2; setAttr len.nodeState 1"));
    EXPECT_EQ(GetPlugHair("len.outputStrands"), input_);
    ASSERT_TRUE(Mel("setAttr len.nodeState 0"));
    const std::shared_ptr<Hair> output = GetPlugHair("len.outputStrands");
    ASSERT_NE(output, nullptr);
    EXPECT_NE(output, input_);
    EXPECT_NEAR(ReadStrand(*output, 0, CoordinateSpace_Object)[4].y(), 8.0f, 1e-4f);
}

TEST_F(LengthNodeTest, NoInputHairLeavesTheOutputEmpty)
{
    ASSERT_TRUE(Mel("createNode LengthNode -n idle"));
    EXPECT_EQ(GetPlugHair("idle.outputStrands"), nullptr);
    EXPECT_FALSE(Shown(2, "idle")) << "no compute error";
}

TEST_F(LengthNodeTest, GuidesStayGuides)
{
    SetPlugHair("len.inputStrands", TwoStrands(), true);
    const auto* data = HairInputSupport::ReadHairData("len.outputStrands");
    ASSERT_NE(data, nullptr);
    EXPECT_NE(dynamic_cast<const Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GuidesData*>(data), nullptr);
}

TEST_F(LengthNodeTest, ParametersAreTheAttributes)
{
    auto* node = dynamic_cast<LengthNode*>(
        MFnDependencyNode(Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("len")).userNode());
    ASSERT_NE(node, nullptr);
    Zantiv::Core::IParameterContainer& container = *node->GetParameterContainer();
    EXPECT_EQ(container.GetParameterIndex("value"), 0);
    EXPECT_EQ(container.GetParameterIndex("strandGroupPattern"), 6);
    EXPECT_EQ(container.GetParameterIndex("setAbsoluteLength"), 8);
    EXPECT_EQ(container.GetParameterIndex("valueMultiplier"), -1) << "read by the compute, not a parameter";
    container.SetFloat(0, 0.25f);
    container.SetString(6, L"2");
    double value = 0.0;
    MGlobal::executeCommand("getAttr len.value", value);
    EXPECT_DOUBLE_EQ(value, 0.25);
    MString pattern;
    MGlobal::executeCommand("getAttr len.strandGroupPattern", pattern);
    EXPECT_STREQ(pattern.asChar(), "2");
    EXPECT_EQ(node->GetOperatorName(), "Length");
}

class LengthNodeSetUpTest : public Zantiv::Testing::PluginTest
{
};

TEST_F(LengthNodeSetUpTest, AFailedAddStopsTheSetUp)
{
    Zantiv::Testing::CheckRecorder checks;
    MObject pluginObject = MHostCreatePlugin("LengthSetUp");
    MFnPlugin plugin(pluginObject);
    MHostFailAttributeCall("addAttribute", "useScaling");
    EXPECT_FALSE(
        plugin.registerNode(LengthNode::TypeName, MTypeId(0x7f00, 41), &LengthNode::Create, &LengthNode::Initialize));
    MHostClearAttributeFaults();
    EXPECT_EQ(checks.LastCondition(), "addAttribute( UseScalingAttribute ): injected failure");
    EXPECT_FALSE(LengthNode::InvertValueMultiplierAttribute.isNull()) << "made before the failure";
    EXPECT_TRUE(LengthNode::SetAbsoluteLengthAttribute.isNull()) << "nothing after it";
    EXPECT_TRUE(LengthNode::RandomizeAttribute.isNull());
    EXPECT_TRUE(LengthNode::ParameterMap.empty());
}

} // namespace LengthNodeTests
