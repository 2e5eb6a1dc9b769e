// The scatter node in a scene: computing only while rendering or previewed, a missing reference reported, guides
// accepted as references, and templates that write their values back to the attributes.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Core/RenderNotifier.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ScatterNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Operators/Strands/Scatter.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

namespace ScatterNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Scatter;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ScatterNode;
using Zantiv::Plugins::Hirsuvel::RenderNotifier;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// count straight strands of points points along +Y, one unit apart along X.
std::shared_ptr<Hair> Strands(int count, int points)
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s)
    {
        for (int p = 0; p < points; ++p)
        {
            strands[std::size_t(s)].emplace_back(float(s), float(p), 0.0f);
        }
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    return hair;
}

class ScatterNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        RenderNotifier::SetIsRendering(false, false);
        input_ = Strands(4, 5);
        ASSERT_TRUE(Mel("createNode ScatterNode -n scatter"));
        SetPlugHair("scatter.inputStrands", input_);
    }
    void TearDown() override
    {
        RenderNotifier::SetIsRendering(false, false);
        PluginTest::TearDown();
    }

    /// A length node carrying the hair (as guides when asked) into scatter.referenceObject[index].
    void Connect(const std::string& name, int index, std::shared_ptr<Hair> hair, bool guides = false)
    {
        ASSERT_TRUE(Mel("createNode " + std::string(guides ? "BakedGuidesNode" : "LengthNode") + " -n " + name));
        if (guides)
        {
            SetPlugHair(name + ".inputGuides", std::move(hair), true);
            ASSERT_TRUE(
                Mel("connectAttr " + name + ".outputGuides scatter.referenceObject[" + std::to_string(index) + "]"));
            return;
        }
        SetPlugHair(name + ".inputStrands", std::move(hair));
        ASSERT_TRUE(
            Mel("connectAttr " + name + ".outputStrands scatter.referenceObject[" + std::to_string(index) + "]"));
    }

    /// Whether the output holds the input's strands unchanged (same vertex count and points).
    bool PassedThrough()
    {
        const std::shared_ptr<Hair> output = GetPlugHair("scatter.outputStrands");
        EXPECT_NE(output, nullptr);
        return output != nullptr && output->GetVertexCount() == input_->GetVertexCount() &&
               HairTestSupport::ReadStrand(*output, 3, CoordinateSpace_Object) ==
                   HairTestSupport::ReadStrand(*input_, 3, CoordinateSpace_Object);
    }

    ScatterNode& Node()
    {
        return *dynamic_cast<ScatterNode*>(MFnDependencyNode(GetDepNodeByName("scatter")).userNode());
    }

    std::shared_ptr<Hair> input_;
};

TEST_F(ScatterNodeTest, ComputesWhilePreviewedOrRendering)
{
    Connect("reference", 0, Strands(2, 3));
    EXPECT_FALSE(PassedThrough()) << "previewed by default";

    ASSERT_TRUE(Mel("setAttr scatter.enableInViewport 0"));
    EXPECT_TRUE(PassedThrough()) << "preview off";
    RenderNotifier::SetIsRendering(true, true);
    EXPECT_FALSE(PassedThrough()) << "a render starts: the node scatters";
    RenderNotifier::SetIsRendering(false, true);
    EXPECT_TRUE(PassedThrough()) << "the render ends: the input again";
}

TEST_F(ScatterNodeTest, WithoutAReferenceTheComputeFailsWithAMessage)
{
    HairTestSupport::ReportCapture capture;
    EXPECT_EQ(GetPlugHair("scatter.outputStrands"), nullptr) << "the failed compute gives no output";
    bool reported = false;
    for (const std::wstring& message : capture.log.messages)
    {
        reported = reported || message.find(L"no reference object") != std::wstring::npos;
    }
    EXPECT_TRUE(reported);
    EXPECT_TRUE(Shown(2, "Computing scatter.outputStrands failed"));
}

TEST_F(ScatterNodeTest, GuidesServeAsReferences)
{
    Connect("guides", 0, Strands(2, 3), true);
    const std::shared_ptr<Hair> output = GetPlugHair("scatter.outputStrands");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetStrandCount(), 4);
    EXPECT_EQ(output->GetVertexCount(), 4 * 3) << "every strand takes the three-point reference's shape";
    ASSERT_NE(Node().FindActiveComponent(ScatterNode::ReferenceObjectAttribute), nullptr);
    EXPECT_EQ(Node().FindActiveComponent(ScatterNode::ReferenceObjectAttribute)->GetChildCount(), 1u);
}

TEST_F(ScatterNodeTest, TemplatesKeepTheirValues)
{
    // A template read before any evaluation holds the attributes' values.
    ASSERT_TRUE(Mel("setAttr scatter.randomSeed 9; setAttr scatter.outputShapeMethod 2"));
    Node().BeforeTemplateSave();
    int seed = 0;
    Node().GetParameterContainer()->GetInt(Scatter::RandomSeed, seed);
    EXPECT_EQ(seed, 9);

    // A template applied reaches the attributes that the next evaluation copies into the operator.
    Node().GetParameterContainer()->SetInt(Scatter::RandomSeed, 17);
    Node().GetParameterContainer()->SetInt(Scatter::OutputShapeMethodParameter, 0);
    Node().AfterTemplateLoad();
    int attribute = 0;
    ASSERT_TRUE(MGlobal::executeCommand("getAttr scatter.randomSeed", attribute));
    EXPECT_EQ(attribute, 17);
    ASSERT_TRUE(MGlobal::executeCommand("getAttr scatter.outputShapeMethod", attribute));
    EXPECT_EQ(attribute, 0);
    Connect("reference", 0, Strands(2, 3));
    ASSERT_NE(GetPlugHair("scatter.outputStrands"), nullptr);
    Node().GetParameterContainer()->GetInt(Scatter::RandomSeed, seed);
    EXPECT_EQ(seed, 17) << "an evaluation keeps the template's value";
}

TEST(ChannelNumbers, DecodeIntoKindAndIndex)
{
    using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MakeMeshValueSource;
    const struct
    {
        int value;
        int type;
        int index;
    } cases[] = {{0, -1, 0},   {1, 0, 0},     {999, 0, 998}, {1000, -1, 0}, {1001, 1, 0},
                 {1005, 1, 4}, {2000, -1, 0}, {2001, 2, 0},  {2005, 2, 4}};
    for (const auto& c : cases)
    {
        const auto source = MakeMeshValueSource(c.value);
        EXPECT_EQ(source.type, c.type) << c.value;
        if (c.type >= 0)
        {
            EXPECT_EQ(source.index, c.index) << c.value;
        }
    }
}

} // namespace ScatterNodeTests
