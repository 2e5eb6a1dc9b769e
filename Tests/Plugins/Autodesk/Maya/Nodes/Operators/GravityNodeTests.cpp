// The gravity node and its direction-plane base in a scene: the direction from the rotate angles, the stack shape
// looked up once and again after its transform goes, a stack without a shape, the force, the channel selectors,
// the default ramp, and the gravity direction tool.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GravityNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/CheckRecorder.h"

#include <maya/MFnDependencyNode.h>

#include <algorithm>
#include <cmath>

namespace GravityNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::DirectionPlaneOperatorNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GravityNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

constexpr double HalfPi = 1.5707963267948966;

/// One straight strand of five points along +Y.
std::shared_ptr<Hair> Strand()
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands(1);
    for (int p = 0; p < 5; ++p)
    {
        strands[0].emplace_back(0.0f, float(p), 0.0f);
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    return hair;
}

GravityNode* Node(const char* name)
{
    return dynamic_cast<GravityNode*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
}

TEST(DirectionPlaneRotation, TurnsTheDownwardAxis)
{
    const struct
    {
        double x, y, z;
        Vector3 expected;
    } cases[] = {
        {0.0, 0.0, 0.0, Vector3(0.0f, -1.0f, 0.0f)},      {HalfPi, 0.0, 0.0, Vector3(0.0f, 0.0f, -1.0f)},
        {0.0, 0.0, HalfPi, Vector3(1.0f, 0.0f, 0.0f)},    {0.0, HalfPi, 0.0, Vector3(0.0f, -1.0f, 0.0f)},
        {0.0, HalfPi, HalfPi, Vector3(0.0f, 0.0f, 1.0f)}, // Ry turns +x towards +z
    };
    for (const auto& c : cases)
    {
        const auto r = DirectionPlaneOperatorNode::GetDirectionPlaneRotation(c.x, c.y, c.z);
        const Vector3 d(-r(0, 1), -r(1, 1), -r(2, 1));
        EXPECT_NEAR((d - c.expected).length(), 0.0f, 1e-5f) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(r(0, 3) + r(1, 3) + r(2, 3), 0.0f, 1e-7f) << "no translation";
    }
}

TEST(ChannelSelectors, DecodeKindAndIndex)
{
    using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MakeMeshValueSource;
    const struct
    {
        int value;
        int type;
        int index;
    } cases[] = {{0, -1, 0}, {5, 0, 4}, {1003, 1, 2}, {2001, 2, 0}};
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

class GravityNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode GravityNode -n gravity; setAttr gravity.force 0.5"));
        ASSERT_TRUE(Mel("createNode transform -n place; createNode HairShape -n shape -p place"));
        ASSERT_TRUE(Mel("connectAttr gravity.outputStrands shape.inputHair"));
        SetPlugHair("gravity.inputStrands", Strand());
    }

    Vector3 Tip()
    {
        const std::shared_ptr<Hair> output = GetPlugHair("gravity.outputStrands");
        EXPECT_NE(output, nullptr);
        if (output == nullptr || output->GetStrandCount() != 1)
        {
            ADD_FAILURE() << "no strand on the output";
            return Vector3(0, 0, 0);
        }
        return ReadStrand(*output, 0, CoordinateSpace_Object).back();
    }
};

TEST_F(GravityNodeTest, StrandsBendTowardsTheTurnedDirection)
{
    struct Case
    {
        const char* name;
        const char* settings;
        int axis;
        float sign;
    };
    const Case cases[] = {
        {"downwards", "setAttr gravity.rotate 0 0 0", 0, 0.0f},
        {"about z to +x", "setAttr gravity.rotate 0 0 1.5707963", 0, 1.0f},
        {"about x to -z", "setAttr gravity.rotate 1.5707963 0 0", 2, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Mel(c.settings));
        const Vector3 tip = Tip();
        if (c.sign == 0.0f)
        {
            EXPECT_LT(tip.y(), 4.0f - 1e-3f);
            EXPECT_NEAR(tip.x(), 0.0f, 1e-4f);
        }
        else
        {
            EXPECT_GT(tip[c.axis] * c.sign, 0.1f);
        }
    }
    ASSERT_TRUE(Mel("setAttr gravity.force 0"));
    EXPECT_NEAR((Tip() - Vector3(0.0f, 4.0f, 0.0f)).length(), 0.0f, 1e-5f) << "no force, no bend";
}

TEST_F(GravityNodeTest, AnUnconnectedForceMapWeighsTheBendByItsGrey)
{
    // A force that folds the last segments back under a white map; a grey map weighs the bend less, black not at all.
    ASSERT_TRUE(Mel("setAttr gravity.force 0.1"));
    const Vector3 white = Tip();
    ASSERT_LT(white.y(), 4.0f - 1e-3f);
    ASSERT_TRUE(Mel("setAttr gravity.forceMultiplier -type double3 0.9 0.9 0.9"));
    const Vector3 grey = Tip();
    EXPECT_GT(grey.y(), white.y() + 1e-3f);
    ASSERT_TRUE(Mel("setAttr gravity.forceMultiplier -type double3 0 0 0"));
    EXPECT_NEAR((Tip() - Vector3(0.0f, 4.0f, 0.0f)).length(), 0.0f, 1e-5f) << "a black map, no bend";
    ASSERT_TRUE(Mel("setAttr gravity.forceMultiplier -type double3 1 1 1"));
    EXPECT_EQ(Tip(), white) << "white again: exactly the unweighed bend";
}

TEST_F(GravityNodeTest, TheStackShapeIsFoundOnceAndAgainWhenItGoes)
{
    ASSERT_NE(GetPlugHair("gravity.outputStrands"), nullptr);
    GravityNode& node = *Node("gravity");
    ASSERT_TRUE(node.GetShapePath().isValid());
    EXPECT_EQ(std::string(node.GetShapePath().partialPathName().asChar()), "place");
    EXPECT_NEAR(node.GetHairBoundingBox().height(), 4.0, 1e-3);

    // A new stack end: after the old transform is deleted the node looks it up again.
    ASSERT_TRUE(Mel("delete place; createNode transform -n other; createNode HairShape -n shape2 -p other"));
    ASSERT_TRUE(Mel("connectAttr gravity.outputStrands shape2.inputHair; setAttr gravity.force 0.4"));
    ASSERT_NE(GetPlugHair("gravity.outputStrands"), nullptr);
    ASSERT_TRUE(node.GetShapePath().isValid());
    EXPECT_EQ(std::string(node.GetShapePath().partialPathName().asChar()), "other");
}

TEST_F(GravityNodeTest, WithoutAStackShapeTheInputPassesUnbent)
{
    ASSERT_TRUE(Mel("createNode GravityNode -n lone; setAttr lone.force 0.5"));
    SetPlugHair("lone.inputStrands", Strand());
    Zantiv::Testing::CheckRecorder checks;
    const std::shared_ptr<Hair> output = GetPlugHair("lone.outputStrands");
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->GetStrandCount(), 1);
    EXPECT_NEAR((ReadStrand(*output, 0, CoordinateSpace_Object).back() - Vector3(0.0f, 4.0f, 0.0f)).length(), 0.0f,
                1e-5f);
    EXPECT_FALSE(Node("lone")->GetShapePath().isValid());
    const std::vector<std::string> conditions = checks.Conditions();
    EXPECT_NE(std::find(conditions.begin(), conditions.end(), "MObject::kNullObj != hairTm"), conditions.end());
}

TEST_F(GravityNodeTest, NewNodesGetTheFallingRampAndTheToolMakesContexts)
{
    std::vector<float> pairs;
    Node("gravity")->GetParameterContainer()->GetFloatArray(3, pairs);
    ASSERT_EQ(pairs.size(), 6u);
    std::vector<std::pair<float, float>> keys{{pairs[0], pairs[1]}, {pairs[2], pairs[3]}, {pairs[4], pairs[5]}};
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::pair<float, float>>{{0.0f, 1.0f}, {0.5f, 0.45f}, {1.0f, 0.0f}}));

    MString context;
    ASSERT_TRUE(MGlobal::executeCommand("HvGravityManipulationTool", context));
    EXPECT_GT(context.length(), 0u);
}

} // namespace GravityNodeTests
