// The multiplier node in a scene: copies in the viewport and while rendering, a new node's curves, the input's
// guides kept, its parameters with the ramps as position-value pairs.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Core/RenderNotifier.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/MultiplierNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

namespace MultiplierNodeTests
{
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MultiplierNode;
using Zantiv::Plugins::Hirsuvel::RenderNotifier;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

class MultiplierNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode MultiplierNode -n mult"));
        node_ = dynamic_cast<MultiplierNode*>(MFnDependencyNode(GetDepNodeByName("mult")).userNode());
        ASSERT_NE(node_, nullptr);
        input_ = std::make_shared<Hair>();
        HairTestSupport::FillHair(*input_, {{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}}},
                                  Zantiv::Hirsuvel::CoordinateSpace_Object);
        input_->SetGuides(std::make_shared<Hair>());
        SetPlugHair("mult.inputStrands", input_);
    }
    void TearDown() override
    {
        RenderNotifier::SetIsRendering(false, false);
        PluginTest::TearDown();
    }

    int OutputStrands()
    {
        const std::shared_ptr<Hair> output = GetPlugHair("mult.outputStrands");
        return output != nullptr ? output->GetStrandCount() : -1;
    }

    MultiplierNode* node_ = nullptr;
    std::shared_ptr<Hair> input_;
};

TEST_F(MultiplierNodeTest, TheViewportShowsAShareOfTheCopies)
{
    const struct
    {
        int copies;
        int percent;
        bool rendering;
        int made;
    } cases[] = {{3, 50, false, 2}, {3, 50, true, 3},     {10, 1, false, 1},
                 {10, 1, true, 10}, {10, 100, false, 10}, {1, 1, false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.copies) + " copies, " + std::to_string(c.percent) + "%");
        EXPECT_EQ(MultiplierNode::GetCopyCount(c.copies, c.percent, c.rendering), c.made);
    }
}

TEST_F(MultiplierNodeTest, ARenderSwitchesToAllCopies)
{
    ASSERT_TRUE(Mel("setAttr mult.copies 3; setAttr mult.copiesViewPercent 50"));
    const int viewport = OutputStrands();
    RenderNotifier::SetIsRendering(true, true);
    const int rendering = OutputStrands();
    RenderNotifier::SetIsRendering(false, true);
    EXPECT_EQ(OutputStrands(), viewport) << "the end of the render dirties the output again";
    EXPECT_EQ(viewport, 2 * 2);
    EXPECT_EQ(rendering, 2 * 3);
    EXPECT_EQ(input_->GetStrandCount(), 2) << "the input hair is not written";
}

TEST_F(MultiplierNodeTest, TheOutputKeepsTheInputsGuides)
{
    const std::shared_ptr<Hair> output = GetPlugHair("mult.outputStrands");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->GetGuides(), input_->GetGuides());
}

TEST_F(MultiplierNodeTest, CurvesAndParameters)
{
    Zantiv::Core::IParameterContainer& container = *node_->GetParameterContainer();
    const struct
    {
        const char* name;
        int index;
        std::vector<float> curve;
    } curves[] = {
        {"spreadCurve", 5, {0.0f, 0.0f, 0.5f, 0.45f, 1.0f, 1.0f}},
        {"fluffCurve", 8, {0.0f, 0.0f, 0.5f, 0.45f, 1.0f, 1.0f}},
        {"shiftCurve", 11, {0.0f, 0.0f, 0.5f, 0.45f, 1.0f, 1.0f}},
        {"twistCurve", 15, {0.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : curves)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(container.GetParameterIndex(c.name), c.index);
        std::vector<float> values;
        container.GetFloatArray(c.index, values);
        EXPECT_EQ(values, c.curve);
    }
    EXPECT_EQ(container.GetParameterIndex("groundGenStrands"), 20);
    EXPECT_EQ(container.GetParameterIndex("copiesMultiplier"), -1);
    container.SetInt(3, 5);
    int copies = 0;
    container.GetInt(3, copies);
    EXPECT_EQ(copies, 5);
    EXPECT_EQ(node_->GetOperatorName(), "Multiplier");
}

} // namespace MultiplierNodeTests
