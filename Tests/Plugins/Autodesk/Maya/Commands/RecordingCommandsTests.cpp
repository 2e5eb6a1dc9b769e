// The recording commands over test nodes that record what is asked of them: which action a set of flags picks,
// the state shown on the record buttons, and the times of an animation recording.
#include "Tests/Plugins/Autodesk/Maya/HairCommandsTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/IAnimationRecording.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/ISimulationRecording.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Dialogs/RecordButtons.h"
#include "Private/HairSimulatorBase.h"

#include <maya/MAnimControl.h>

#include <gtest/gtest.h>

namespace RecordingCommandsTests
{

using namespace HairCommandsTestSupport;
namespace Hirsuvel = Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

/// An animation cache node that logs the calls it gets.
class AnimationNode : public MPxNode, public Hirsuvel::IAnimationRecording
{
public:
    static void* Create() { return new AnimationNode(); }
    static MStatus Initialize() { return MS::kSuccess; }

    bool HasRecordedData() const override { return recorded; }
    void ClearCache() override
    {
        calls.push_back("clear");
        recorded = false;
    }
    bool IsRecording() const override { return recording; }
    void StopRecording() override
    {
        calls.push_back("stop");
        recording = false;
    }
    MStatus Record(const MTime& start, const MTime& end) override
    {
        calls.push_back("record " + std::to_string(start.value()) + " " + std::to_string(end.value()));
        return recordStatus;
    }
    void UpdateRecordButtons(int state) override { calls.push_back("buttons " + std::to_string(state)); }

    bool recorded = false;
    bool recording = false;
    MStatus recordStatus = MS::kSuccess;
    std::vector<std::string> calls;
};

class Simulator : public Zantiv::Hirsuvel::HairSimulatorBase
{
public:
    bool HasRecordedData() const override { return recorded; }
    bool IsSimulating() const override { return simulating; }
    bool recorded = false;
    bool simulating = false;
};

/// A dynamics node that logs the calls it gets, together with the button calls made before each.
class DynamicsNode : public MPxNode, public Hirsuvel::ISimulationRecording
{
public:
    static void* Create() { return new DynamicsNode(); }
    static MStatus Initialize() { return MS::kSuccess; }

    Zantiv::Hirsuvel::HairSimulatorBase* GetSimulator() override { return hasSimulator ? &simulator : nullptr; }
    void RecordSimulation() override
    {
        calls.push_back("record after " + ButtonCalls());
        simulator.recorded = recordingKeepsFrames;
    }
    void AbortRecording() override
    {
        calls.push_back("abort");
        simulator.simulating = false;
    }
    void ClearRecording() override
    {
        calls.push_back("clear");
        simulator.recorded = false;
    }

    static std::string ButtonCalls() { return MelString("stringArrayToString(HvRecordButtonCalls(), \"|\")"); }

    Simulator simulator;
    bool hasSimulator = true;
    bool recordingKeepsFrames = true;
    std::vector<std::string> calls;
};

class Recording : public HairCommands
{
protected:
    void SetUp() override
    {
        HairCommands::SetUp();
        using Zantiv::Testing::RegisterTestNode;
        ASSERT_TRUE(RegisterTestNode<AnimationNode>("RecordingTestNodes", "animationTestNode", MTypeId(0x7f00, 62)));
        ASSERT_TRUE(RegisterTestNode<DynamicsNode>("RecordingTestNodes2", "dynamicsTestNode", MTypeId(0x7f00, 63)));
        // The button procedure of the interface scripts, keeping its calls.
        ASSERT_TRUE(Mel("global string $hvRecordButtonCalls[]; clear($hvRecordButtonCalls);"));
        ASSERT_TRUE(Mel("global proc HvUpdateRecordDynamicsButtonAction(string $node, string $state) { global string "
                        "$hvRecordButtonCalls[]; $hvRecordButtonCalls[size($hvRecordButtonCalls)] = $node + \" \" + "
                        "$state; }"));
        ASSERT_TRUE(Mel("global proc string[] HvRecordButtonCalls() { global string $hvRecordButtonCalls[]; return "
                        "$hvRecordButtonCalls; }"));
        ASSERT_TRUE(Mel("createNode animationTestNode -n cache"));
        ASSERT_TRUE(Mel("createNode dynamicsTestNode -n dynamics"));
        ASSERT_TRUE(Mel("createNode transform -n plain"));
        MAnimControl::setAnimationStartEndTime(MTime(5.0, MTime::uiUnit()), MTime(20.0, MTime::uiUnit()));
    }

    void TearDown() override
    {
        Mel("file -f -new");
        HairCommands::TearDown();
    }

    static AnimationNode& Cache()
    {
        return *dynamic_cast<AnimationNode*>(MFnDependencyNode(GetDepNodeByName("cache")).userNode());
    }
    static DynamicsNode& Dynamics()
    {
        return *dynamic_cast<DynamicsNode*>(MFnDependencyNode(GetDepNodeByName("dynamics")).userNode());
    }
};

struct AnimationCase
{
    const char* flags;
    bool recorded;
    bool recording;
    std::vector<std::string> calls;
};

TEST_F(Recording, AnimationFlagsPickClearThenClearOrRecordThenAbort)
{
    const std::vector<AnimationCase> cases = {
        {"", false, false, {"buttons 2", "record 5.000000 20.000000"}},
        {"-st 8", false, false, {"buttons 2", "record 8.000000 20.000000"}},
        {"-st 8 -et 12", true, false, {"buttons 2", "record 8.000000 12.000000"}},
        {"-c", false, false, {"buttons 1"}},
        {"-c", true, false, {"clear", "buttons 1"}},
        {"-c -a", true, true, {"clear", "buttons 1"}},
        {"-cr -a", true, true, {"clear", "buttons 1"}},
        {"-cr -et 9", false, false, {"buttons 2", "record 5.000000 9.000000"}},
        {"-a", false, false, {"buttons 1"}},
        {"-a", true, false, {"buttons 3"}},
        {"-a", true, true, {"stop", "buttons 3"}},
        {"-a", false, true, {"stop", "buttons 1"}},
    };
    for (const AnimationCase& test : cases)
    {
        AnimationNode& node = Cache();
        node.calls.clear();
        node.recorded = test.recorded;
        node.recording = test.recording;
        EXPECT_TRUE(Mel(std::string("HvRecordAnimation ") + test.flags + " cache")) << test.flags;
        EXPECT_EQ(node.calls, test.calls) << test.flags << " recorded " << test.recorded;
    }
}

TEST_F(Recording, AnimationPassesOnTheRecordingStatusAndRefusesOtherNodes)
{
    Cache().recordStatus = MS::kFailure;
    EXPECT_FALSE(Mel("HvRecordAnimation cache"));
    EXPECT_TRUE(Mel("HvRecordAnimation -c cache"));
    for (const char* name : {"plain", "dynamics", "missing"})
    {
        messages.clear();
        EXPECT_FALSE(Mel(std::string("HvRecordAnimation ") + name)) << name;
        EXPECT_TRUE(Shown(2, "Unable to get animation cache node")) << name;
    }
}

struct DynamicsCase
{
    const char* flags;
    bool recorded;
    bool simulating;
    std::vector<std::string> calls;
    const char* buttons;
};

TEST_F(Recording, DynamicsShowsTheButtonStateBeforeRecording)
{
    const std::vector<DynamicsCase> cases = {
        {"", false, false, {"record after dynamics 2"}, "dynamics 2"},
        {"-c", false, false, {}, "dynamics 1"},
        {"-c -cr -a", true, true, {"clear"}, "dynamics 1"},
        {"-cr", true, false, {"clear"}, "dynamics 1"},
        {"-cr", false, false, {"record after "}, "dynamics 1"},
        {"-a", true, true, {"abort"}, "dynamics 3"},
        {"-a", false, false, {}, "dynamics 1"},
    };
    for (const DynamicsCase& test : cases)
    {
        DynamicsNode& node = Dynamics();
        node.calls.clear();
        node.simulator.recorded = test.recorded;
        node.simulator.simulating = test.simulating;
        ASSERT_TRUE(Mel("global string $hvRecordButtonCalls[]; clear($hvRecordButtonCalls);"));
        EXPECT_TRUE(Mel(std::string("HvRecordDynamics ") + test.flags + " dynamics")) << test.flags;
        EXPECT_EQ(node.calls, test.calls) << test.flags;
        EXPECT_EQ(DynamicsNode::ButtonCalls(), test.buttons) << test.flags;
    }
}

TEST_F(Recording, DynamicsFailsWithoutSimulatorOrDynamicsNode)
{
    Dynamics().hasSimulator = false;
    EXPECT_FALSE(Mel("HvRecordDynamics dynamics"));
    EXPECT_EQ(DynamicsNode::ButtonCalls(), "") << "no button state without a simulator";
    for (const char* name : {"plain", "cache"})
    {
        messages.clear();
        EXPECT_FALSE(Mel(std::string("HvRecordDynamics ") + name)) << name;
        EXPECT_TRUE(Shown(2, "Unable to get dynamics node")) << name;
    }
}

TEST_F(Recording, DynamicsFailsWhenTheRecordingKeptNothing)
{
    Dynamics().recordingKeepsFrames = false;
    for (const char* flags : {"", "-cr"})
    {
        messages.clear();
        Dynamics().simulator.recorded = false;
        EXPECT_FALSE(Mel(std::string("HvRecordDynamics ") + flags + " dynamics")) << flags;
        EXPECT_TRUE(Shown(2, "dynamics: nothing was recorded")) << flags;
    }
}

TEST(RecordButtons, NodeNamesAreQuotedAndEscapedAndStatesAreWhole)
{
    EXPECT_EQ(std::string(Hirsuvel::GetRecordButtonCall("Proc", "dyn1", Hirsuvel::RecordButton_Recorded).asChar()),
              "Proc \"dyn1\" \"3\"");
    EXPECT_EQ(std::string(Hirsuvel::GetRecordButtonCall("Proc", "a\"b\\c", Hirsuvel::RecordButton_Recording).asChar()),
              "Proc \"a\\\"b\\\\c\" \"2\"");
}

} // namespace RecordingCommandsTests
