// A node that computes again when rendering starts or stops: its output is marked dirty once per change of the
// rendering state, and not at all when the change asks for no update.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Core/RenderNotifier.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaRenderRepresentable.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MDataBlock.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MPxNode.h>

namespace MayaRenderRepresentableTests
{
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MayaRenderRepresentable;
using Zantiv::Plugins::Hirsuvel::RenderNotifier;
using Zantiv::Testing::CreateTestNode;
using Zantiv::Testing::Mel;
using Zantiv::Testing::RegisterTestNode;

class RenderedNode : public MPxNode, public MayaRenderRepresentable
{
public:
    RenderedNode()
        : MayaRenderRepresentable("out")
    {
    }
    static void* Create() { return new RenderedNode(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        input = numeric.create("in", "in", MFnNumericData::kFloat, 0.0);
        output = numeric.create("out", "out", MFnNumericData::kFloat, 0.0);
        numeric.setWritable(false);
        addAttribute(input);
        addAttribute(output);
        return attributeAffects(input, output);
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != output)
        {
            return MS::kUnknownParameter;
        }
        ++computes;
        block.outputValue(output).set(IsRendering() ? 2.0f : 1.0f);
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject input, output;
    int computes = 0;
};
MObject RenderedNode::input, RenderedNode::output;

class RenderRepresentableTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(RegisterTestNode<RenderedNode>("RenderTestNodes", "renderedNode", MTypeId(0x7f00, 42)));
        node_ = CreateTestNode<RenderedNode>("renderedNode", "rendered");
        ASSERT_NE(node_, nullptr);
    }
    void TearDown() override
    {
        RenderNotifier::SetIsRendering(false, false);
        PluginTest::TearDown();
    }
    static float Output() { return Zantiv::Plugins::Autodesk::Maya::GetPlugByName("rendered.out").asFloat(); }
    RenderedNode* node_ = nullptr;
};

TEST_F(RenderRepresentableTest, EachChangeOfTheRenderingStateComputesTheOutputOnce)
{
    EXPECT_EQ(Output(), 1.0f);
    const int before = node_->computes;
    RenderNotifier::SetIsRendering(true, true);
    EXPECT_EQ(Output(), 2.0f);
    EXPECT_EQ(Output(), 2.0f);
    EXPECT_EQ(node_->computes, before + 1);
    RenderNotifier::SetIsRendering(true, true);
    RenderNotifier::NotifyRenderingScene(true, true);
    Output();
    EXPECT_EQ(node_->computes, before + 1) << "an unchanged state dirties nothing";
}

TEST_F(RenderRepresentableTest, AChangeWithoutUpdateOnlyStoresTheState)
{
    Output();
    const int before = node_->computes;
    EXPECT_TRUE(node_->IsRendering(true, false));
    Output();
    EXPECT_EQ(node_->computes, before);
    EXPECT_FALSE(node_->IsRendering(true, true));
}

} // namespace MayaRenderRepresentableTests
