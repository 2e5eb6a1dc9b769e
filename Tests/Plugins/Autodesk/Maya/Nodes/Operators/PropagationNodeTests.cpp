// The propagation node in a scene: its default ramps and operator id, the side-strand layout redone when a layout
// setting changes, per-side overrides reaching the side records and the stored arrays (sorted knots, node-level
// values in a new record), a side reset and its undo, records rebuilt from a scene file, damaged stored arrays.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/PropagationNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFileIO.h>
#include <maya/MFloatArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MRampAttribute.h>

namespace PropagationNodeTests
{
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PropagationNode;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

std::vector<int> Ints(const std::string& plug)
{
    const MObject value = GetPlugByName(plug).asMObject();
    std::vector<int> values;
    if (!value.isNull())
    {
        const MIntArray array = MFnIntArrayData(value).array();
        for (unsigned i = 0; i < array.length(); ++i)
        {
            values.push_back(array[i]);
        }
    }
    return values;
}

std::vector<float> Floats(const std::string& plug)
{
    const MObject value = GetPlugByName(plug).asMObject();
    std::vector<float> values;
    if (!value.isNull())
    {
        const MFloatArray array = MFnFloatArrayData(value).array();
        for (unsigned i = 0; i < array.length(); ++i)
        {
            values.push_back(array[i]);
        }
    }
    return values;
}

float Float(const std::string& plug)
{
    return GetPlugByName(plug).asFloat();
}

class PropagationNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode PropagationNode -n prop; setAttr prop.count 4"));
        SetInput();
    }

    /// Two strands of four points (the input is not stored with the scene).
    static void SetInput()
    {
        auto input = std::make_shared<Hair>();
        HairTestSupport::FillHair(
            *input, {{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}}, {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {3, 3, 0}}},
            Zantiv::Hirsuvel::CoordinateSpace_Object);
        SetPlugHair("prop.inputStrands", input);
    }
    PropagationNode* Node() const
    {
        return dynamic_cast<PropagationNode*>(MFnDependencyNode(GetDepNodeByName("prop")).userNode());
    }
    int Evaluate()
    {
        const std::shared_ptr<Hair> output = GetPlugHair("prop.outputStrands");
        return output != nullptr ? output->GetStrandCount() : -1;
    }
    /// Sets an override ramp to (position, value) entries, linear.
    static void SetRamp(const char* attribute, const std::vector<std::pair<float, float>>& entries)
    {
        MFloatArray positions, values;
        MIntArray interpolations;
        for (const auto& entry : entries)
        {
            positions.append(entry.first);
            values.append(entry.second);
            interpolations.append(1);
        }
        MRampAttribute ramp(GetPlugByName(std::string("prop.") + attribute));
        ASSERT_TRUE(ramp.setRamp(values, positions, interpolations));
    }
};

TEST_F(PropagationNodeTest, ANewNodeHasItsDefaultCurvesAndGetsAnOperatorId)
{
    Zantiv::Core::IParameterContainer& container = *Node()->GetParameterContainer();
    const std::vector<float> rising = {0.0f, 0.0f, 0.5f, 0.45f, 1.0f, 1.0f};
    for (int id : {13, 16, 19})
    {
        std::vector<float> values;
        container.GetFloatArray(id, values);
        EXPECT_EQ(values, rising) << id;
    }
    std::vector<float> distribution;
    container.GetFloatArray(20, distribution);
    EXPECT_EQ(distribution, (std::vector<float>{0.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Node()->GetOperatorName(), "Propagation");

    EXPECT_EQ(GetPlugByName("prop.operatorId").asInt(), 0);
    EXPECT_GT(Evaluate(), 2) << "side strands were added";
    const int id = GetPlugByName("prop.operatorId").asInt();
    EXPECT_NE(id, 0);
    ASSERT_TRUE(Mel("setAttr prop.twist 0.5"));
    Evaluate();
    EXPECT_EQ(GetPlugByName("prop.operatorId").asInt(), id) << "an id once given is kept";
}

TEST_F(PropagationNodeTest, ALayoutSettingRedoesTheSideStrands)
{
    const int before = Evaluate();
    ASSERT_TRUE(Mel("setAttr prop.count 8"));
    EXPECT_GT(Evaluate(), before);
}

TEST_F(PropagationNodeTest, OverridesWrittenByTheComputeCauseNoSecondEvaluation)
{
    ASSERT_TRUE(Mel("setAttr prop.twist 0.25"));
    const std::shared_ptr<Hair> first = GetPlugHair("prop.outputStrands");
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(Float("prop.twistOverride"), 0.25f) << "the first compute shows the node-level values";
    EXPECT_EQ(GetPlugHair("prop.outputStrands"), first);
}

TEST_F(PropagationNodeTest, SideOverridesReachTheRecordsAndTheStoredArrays)
{
    Evaluate();
    ASSERT_TRUE(Mel("setAttr prop.selectedSide 2"));
    Evaluate();
    EXPECT_TRUE(Node()->GetPropagator().GetSideSettings().empty()) << "selecting a side creates no record";
    EXPECT_FLOAT_EQ(Float("prop.lengthOverride"), 10.0f) << "a side without a record shows the node's values";

    ASSERT_TRUE(Mel("setAttr prop.selectedSide 1"));
    Evaluate();
    SetRamp("twistRampOverride", {{0.8f, 0.3f}, {0.1f, 0.1f}, {0.5f, 0.2f}});
    Evaluate();
    ASSERT_TRUE(Mel("setAttr prop.selectedSide 3"));
    Evaluate();
    SetRamp("twistRampOverride", {{0.9f, 1.0f}, {0.2f, 0.5f}});
    ASSERT_TRUE(Mel("setAttr prop.twistOverride 0.75"));
    Evaluate();

    EXPECT_EQ(Ints("prop.perStrandSideIndices"), (std::vector<int>{1, 3}));
    EXPECT_EQ(Ints("prop.strandSideTwistCurveKnotCounts"), (std::vector<int>{3, 2}));
    EXPECT_EQ(Floats("prop.strandSideTwistCurvesPositionsCounts"), (std::vector<float>{0.1f, 0.5f, 0.8f, 0.2f, 0.9f}))
        << "knots sorted, side 1 first";
    EXPECT_EQ(Floats("prop.strandSideTwistCurvesValues").size(), 5u);
    EXPECT_EQ(Ints("prop.strandSideTwistCurvesInterpolations").size(), 5u);
    EXPECT_EQ(Ints("prop.strandSideFanningCurveKnotCounts"), (std::vector<int>{0, 0}));
    EXPECT_EQ(Floats("prop.perStrandSideTwists"), (std::vector<float>{0.0f, 0.75f}));
    EXPECT_EQ(Floats("prop.perStrandSideLengths"), (std::vector<float>{10.0f, 10.0f}))
        << "a new record holds the node-level values";
}

TEST_F(PropagationNodeTest, AResetAndItsUndo)
{
    Evaluate();
    ASSERT_TRUE(Mel("setAttr prop.twistOverride 0.75"));
    Evaluate();
    ASSERT_EQ(Ints("prop.perStrandSideIndices"), (std::vector<int>{1}));
    const PropagationNode::Propagator before = Node()->GetPropagator();

    Node()->EditPropagation();
    EXPECT_TRUE(Node()->GetPropagator().GetSideSettings().empty());
    EXPECT_TRUE(Ints("prop.perStrandSideIndices").empty());
    EXPECT_FLOAT_EQ(Float("prop.twistOverride"), 0.0f) << "the node-level twist is shown";

    Node()->SetPropagator(before);
    EXPECT_EQ(Ints("prop.perStrandSideIndices"), (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(Float("prop.twistOverride"), 0.75f) << "the restored side is shown again";
}

TEST_F(PropagationNodeTest, AScenesRecordsAreRebuiltBeforeTheOverridesAreShown)
{
    Evaluate();
    ASSERT_TRUE(Mel("setAttr prop.selectedSide 2"));
    Evaluate();
    ASSERT_TRUE(Mel("setAttr prop.lengthOverride 4"));
    Evaluate();
    const std::string file = scratch_.File("propagation.ma");
    ASSERT_TRUE(MFileIO::saveAs(file.c_str(), "mayaAscii", true));
    ASSERT_TRUE(MFileIO::open(file.c_str(), nullptr, true));
    SetInput();
    Evaluate();
    ASSERT_NE(Node(), nullptr);
    EXPECT_EQ(Node()->GetPropagator().GetSideSettings().count(2), 1u);
    EXPECT_FLOAT_EQ(Float("prop.lengthOverride"), 4.0f);
}

TEST_F(PropagationNodeTest, DamagedStoredArraysLeaveNoRecords)
{
    Evaluate();
    ASSERT_TRUE(Mel("setAttr prop.twistOverride 0.75"));
    Evaluate();
    ASSERT_TRUE(Mel("setAttr prop.strandSideTwistCurveKnotCounts -type Int32Array 1 7"));
    const std::string file = scratch_.File("damaged.ma");
    ASSERT_TRUE(MFileIO::saveAs(file.c_str(), "mayaAscii", true));
    ASSERT_TRUE(MFileIO::open(file.c_str(), nullptr, true));
    SetInput();
    EXPECT_GT(Evaluate(), -1);
    ASSERT_NE(Node(), nullptr);
    EXPECT_TRUE(Node()->GetPropagator().GetSideSettings().empty());
    EXPECT_FALSE(Shown(2, "prop")) << "no error";
    EXPECT_TRUE(Shown(1, "do not fit together"));
}

} // namespace PropagationNodeTests
