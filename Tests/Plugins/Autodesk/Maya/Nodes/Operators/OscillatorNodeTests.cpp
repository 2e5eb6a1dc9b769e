// The oscillator in a scene: time steps from Maya's time at the scene's frame rate, starting over when time goes
// back or the topology changes (and not on the frame after a start), dynamics settings that wait for the next
// evaluation, and the base mesh's animation type from the stack's base shape.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OscillatorNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

namespace OscillatorNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::StraightStrands;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MeshAnimationType;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::OscillatorNode;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// count straight strands of five points along +Y.
std::shared_ptr<Hair> Strands(int count)
{
    auto hair = std::make_shared<Hair>();
    FillHair(*hair, StraightStrands(count, 5), CoordinateSpace_Object);
    return hair;
}

class OscillatorNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode OscillatorNode -n osc; connectAttr time1.outTime osc.currentTime"));
        SetPlugHair("osc.inputStrands", Strands(3));
    }
    void TearDown() override
    {
        Mel("currentUnit -time film");
        PluginTest::TearDown();
    }

    OscillatorNode& Node()
    {
        return *dynamic_cast<OscillatorNode*>(MFnDependencyNode(GetDepNodeByName("osc")).userNode());
    }

    /// Evaluates the output at the frame.
    void At(double frame)
    {
        ASSERT_TRUE(Mel("currentTime " + std::to_string(frame)));
        ASSERT_NE(GetPlugHair("osc.outputStrands"), nullptr);
    }

    static bool OutputDirty()
    {
        int dirty = -1;
        EXPECT_TRUE(MGlobal::executeCommand("isDirty osc.outputStrands", dirty));
        return dirty != 0;
    }
};

TEST_F(OscillatorNodeTest, StepsFollowTheSceneFrameRate)
{
    struct Case
    {
        const char* unit;
        float step;
    };
    const Case cases[] = {{"film", 1.0f / 24.0f}, {"ntsc", 1.0f / 30.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.unit);
        ASSERT_TRUE(Mel(std::string("currentUnit -time ") + c.unit));
        At(10);
        At(11);
        EXPECT_NEAR(Node().GetLastTimeStep(), c.step, 1e-6f);
        At(13);
        EXPECT_NEAR(Node().GetLastTimeStep(), 2.0f * c.step, 1e-6f) << "one step for the time passed";
    }
}

TEST_F(OscillatorNodeTest, TheSimulationStartsOverOnlyWhenItMust)
{
    At(1);
    EXPECT_EQ(Node().GetResetCount(), 1);
    EXPECT_EQ(Node().GetLastTimeStep(), 0.0f);
    At(2);
    EXPECT_EQ(Node().GetResetCount(), 1) << "the frame after a start keeps the simulation";
    ASSERT_TRUE(Mel("setAttr osc.amount 0.5"));
    ASSERT_NE(GetPlugHair("osc.outputStrands"), nullptr);
    EXPECT_EQ(Node().GetLastTimeStep(), 0.0f) << "the same time steps by nothing";
    EXPECT_EQ(Node().GetResetCount(), 1);

    At(1);
    EXPECT_EQ(Node().GetResetCount(), 2) << "back in time";
    EXPECT_EQ(Node().GetLastTimeStep(), 0.0f);
    SetPlugHair("osc.inputStrands", Strands(4));
    At(2);
    EXPECT_EQ(Node().GetResetCount(), 3) << "a new topology";
    At(3);
    EXPECT_EQ(Node().GetResetCount(), 3);
}

TEST_F(OscillatorNodeTest, DynamicsSettingsWaitForTheNextEvaluation)
{
    At(1);
    for (const char* attribute : {"damping 0.9", "stiffness 2", "inertia 0.5", "timeScale 2", "iterationCount 8",
                                  "gravity -type double3 0 -1 0", "dampingChannel 1"})
    {
        ASSERT_TRUE(Mel(std::string("setAttr osc.") + attribute));
        EXPECT_FALSE(OutputDirty()) << attribute;
    }
    ASSERT_TRUE(Mel("setAttr osc.amount 0.5"));
    EXPECT_TRUE(OutputDirty());
}

TEST_F(OscillatorNodeTest, TheBaseMeshTakesTheAnimationOfTheStacksBaseShape)
{
    ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HvMeshUtils.mel"));
    ASSERT_TRUE(Mel("setAttr osc.baseMeshAnimType 2"));
    At(1);
    EXPECT_EQ(Node().GetSimulator()->GetBaseMesh()->animationType, MeshAnimationType::Deformed)
        << "no base shape: the attribute";

    ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 2 -sy 2 -ch 0"));
    ASSERT_TRUE(Mel("createNode LengthNode -n below; connectAttr below.outputStrands osc.inputStrands"));
    ASSERT_TRUE(
        Mel("addAttr -ln distributionMesh -dt mesh below; connectAttr planeShape.outMesh below.distributionMesh"));
    SetPlugHair("below.inputStrands", Strands(3));
    At(0);
    EXPECT_EQ(Node().GetSimulator()->GetBaseMesh()->animationType, MeshAnimationType::Static);
    ASSERT_TRUE(Mel("createNode transform -n driver; connectAttr driver.translateX plane.translateX"));
    At(-1);
    EXPECT_EQ(Node().GetSimulator()->GetBaseMesh()->animationType, MeshAnimationType::Animated);
}

} // namespace OscillatorNodeTests
