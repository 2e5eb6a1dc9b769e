// The hair dynamics node in a scene, with the simulation library and its stand-in engine from the bin folder: the
// engine probe, restarts and steps frame by frame, attributes that wait for the next restart, recording and
// playback, the recording in scene files, group channels reaching the engine, and a scene without the library.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DynamicsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Hirsuvel/Private/PriskHairSimulator.h"
#include "Plugins/Prisk/Public/IMaterial.h"
#include "Plugins/Prisk/Public/IModel.h"
#include "Plugins/Prisk/Public/IWorldGeometry.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/RunInNewProcess.h"

#include "Core/IParameterContainer.h"
#include "Geometry/Native/IMap.h"
#include "NativeTools/StringTools.h"

#include <maya/MAnimControl.h>
#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>

#include <fstream>
#include <iterator>

namespace DynamicsNodeTests
{
using HairTestSupport::FillHair;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::DynamicsNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Hirsuvel::PriskHairSimulator;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;
using StrandDataType = Zantiv::Hirsuvel::IHair::StrandDataType;

constexpr int PointCount = 11;

/// count horizontal strands of 11 points along +X, strand s at z = s, in groups s % 2.
std::shared_ptr<Hair> Strands(int count)
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s)
    {
        for (int p = 0; p < PointCount; ++p)
        {
            strands[std::size_t(s)].emplace_back(float(p), 5.0f, float(s));
        }
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    hair->SetHasStrandGroups(true);
    std::vector<int> groups;
    for (int s = 0; s < count; ++s)
    {
        groups.push_back(s % 2);
    }
    hair->SetStrandGroups(0, count, groups.data());
    return hair;
}

std::vector<Vector3> Points(const std::shared_ptr<Hair>& hair, int strand)
{
    return HairTestSupport::ReadStrand(*hair, strand, CoordinateSpace_Object);
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DynamicsNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PluginLoadPath = Zantiv::ToWideString(HV_PLUGINS_DIR);
        ASSERT_TRUE(MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HvMeshUtils.mel"));
        MAnimControl::setAnimationStartEndTime(MTime(1.0, MTime::uiUnit()), MTime(10.0, MTime::uiUnit()));
        ASSERT_TRUE(Mel("currentTime 1"));
        ASSERT_TRUE(Mel("createNode DynamicsNode -n dyn; connectAttr time1.outTime dyn.currentTime"));
        SetPlugHair("dyn.inputStrands", Strands(2));
    }

    static DynamicsNode& Node(const char* name = "dyn")
    {
        return *dynamic_cast<DynamicsNode*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
    }

    /// The output strands at the frame.
    static std::shared_ptr<Hair> At(double frame)
    {
        EXPECT_TRUE(Mel("currentTime " + std::to_string(frame)));
        return GetPlugHair("dyn.outputStrands");
    }

    static bool OutputDirty()
    {
        int dirty = -1;
        EXPECT_TRUE(MGlobal::executeCommand("isDirty dyn.outputStrands", dirty));
        return dirty != 0;
    }

    static int Int(const std::string& attribute)
    {
        int value = -1;
        EXPECT_TRUE(MGlobal::executeCommand(MString(("getAttr " + attribute).c_str()), value));
        return value;
    }

    const std::vector<Vector3> input_ = Points(Strands(2), 0);
};

TEST_F(DynamicsNodeTest, TheFirstComputeGivesTheInputAndLaterFramesSimulate)
{
    EXPECT_EQ(Int("dyn.pec"), 1) << "the probe found the engine";
    EXPECT_EQ(Points(At(1), 0), input_) << "a restart keeps the input's pose";
    const std::vector<Vector3> stepped = Points(At(2), 0);
    EXPECT_EQ(stepped[0], input_[0]);
    EXPECT_EQ(stepped[1], input_[1]) << "the held part of the strand";
    EXPECT_LT(stepped[10].y(), input_[10].y()) << "the tip falls";
    EXPECT_LT(Points(At(3), 0)[10].y(), stepped[10].y());
}

TEST_F(DynamicsNodeTest, TheSameOrAnEarlierFrameAndARestartAttributeStartOver)
{
    const auto restarts = [this](const std::string& change, double frame)
    {
        At(1);
        At(2);
        At(3);
        if (!change.empty())
        {
            EXPECT_TRUE(Mel("setAttr dyn." + change));
        }
        return Points(At(frame), 0) == input_;
    };
    EXPECT_TRUE(restarts("", 3)) << "the same frame";
    EXPECT_TRUE(restarts("", 2)) << "an earlier frame";
    EXPECT_FALSE(restarts("", 4)) << "the next frame steps";
    EXPECT_TRUE(restarts("particleRadius 0.1", 4)) << "a restart attribute";
    EXPECT_FALSE(restarts("damping 0.5", 4)) << "a per-step attribute";
}

TEST_F(DynamicsNodeTest, TheStrandGroupAndSeedDirtyNothing)
{
    At(1);
    for (const char* attribute : {"strandGroup 1", "randomSeed 7"})
    {
        ASSERT_TRUE(Mel(std::string("setAttr dyn.") + attribute));
        EXPECT_FALSE(OutputDirty()) << attribute;
    }
    ASSERT_TRUE(Mel("setAttr dyn.zGravity -100"));
    EXPECT_TRUE(OutputDirty());
}

TEST_F(DynamicsNodeTest, PerStepAttributesReachTheEngineAtTheNextStep)
{
    At(1);
    At(2);
    ASSERT_TRUE(Mel("setAttr dyn.zGravity -100; setAttr dyn.damping 2; setAttr dyn.density 3; setAttr dyn.drag 0.5; "
                    "setAttr dyn.lift 0.25"));
    At(3);
    PriskHairSimulator* simulator = Node().GetPriskSimulator();
    Zantiv::Core::IParameterContainer* engine = simulator->GetModel()->GetActivePhysicsParameters();
    const struct
    {
        int index;
        float value;
    } expected[] = {{8, -100.0f}, {52, 2.0f}, {25, 0.5f}, {26, 0.25f}};
    for (const auto& entry : expected)
    {
        float value = 0.0f;
        engine->GetFloat(entry.index, value);
        EXPECT_EQ(value, entry.value) << entry.index;
    }
    auto* density =
        static_cast<Zantiv::Geometry::ISingleValue<float>*>(simulator->GetHairGeometry()->GetMaterial()->GetMap(8));
    ASSERT_NE(density, nullptr);
    EXPECT_EQ(density->GetValue()[0], 3.0f);
}

TEST_F(DynamicsNodeTest, RecordedFramesPlayBackUntilTheRecordingIsCleared)
{
    // The frames the recording evaluates, as the hair shape of the stack would see them.
    std::vector<std::vector<Vector3>> seen;
    ASSERT_TRUE(Mel("HvRecordDynamics dyn"));
    EXPECT_EQ(Int("dyn.hasRecordedData"), 1);
    PriskHairSimulator* simulator = Node().GetPriskSimulator();
    ASSERT_TRUE(simulator->HasRecordedData());
    const std::vector<Vector3> frame5 = Points(At(5), 0);
    EXPECT_NE(frame5, input_);
    EXPECT_EQ(Points(At(3), 0), Points(At(3), 0)) << "back in time plays back, it does not restart";
    EXPECT_NE(Points(At(3), 0), input_);
    EXPECT_EQ(Points(At(5), 0), frame5);
    // Every frame of the range was evaluated and kept: each plays back a different pose.
    for (int frame = 1; frame <= 10; ++frame)
    {
        seen.push_back(Points(At(frame), 0));
    }
    for (std::size_t k = 1; k < seen.size(); ++k)
    {
        EXPECT_NE(seen[k], seen[k - 1]) << "frame " << k + 1;
    }

    ASSERT_TRUE(Mel("HvRecordDynamics -c dyn"));
    EXPECT_EQ(Int("dyn.hasRecordedData"), 0);
    EXPECT_FALSE(simulator->HasRecordedData());
    EXPECT_EQ(Points(At(10), 0), input_) << "simulating again, a frame at or before the last recorded one restarts";
}

TEST_F(DynamicsNodeTest, ARecordingThatKeepsNothingFails)
{
    ASSERT_TRUE(Mel("createNode DynamicsNode -n empty; connectAttr time1.outTime empty.currentTime"));
    messages.clear();
    EXPECT_FALSE(Mel("HvRecordDynamics empty")) << "no strands reach it";
    EXPECT_EQ(Int("empty.hasRecordedData"), 0);
    EXPECT_TRUE(Shown(2, "empty: nothing was recorded"));
}

TEST_F(DynamicsNodeTest, TheGroupChannelReachesTheEngineForTheStrandsThePatternAdmits)
{
    auto hair = Strands(4);
    hair->SetStrandChannelCount(StrandDataType::PerStrand, 1);
    const float values[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    hair->SetStrandChannelData(StrandDataType::PerStrand, 0, 0, 4, values);
    SetPlugHair("dyn.inputStrands", hair);
    ASSERT_TRUE(Mel("setAttr dyn.groupChannel 1; setAttr dyn.groupStiffness 0.5; setAttr dyn.strandGroup 1"));
    At(1);
    Zantiv::Plugins::Prisk::IWorldGeometry* strands = Node().GetPriskSimulator()->GetHairGeometry();
    ASSERT_NE(strands, nullptr);
    auto* map = static_cast<Zantiv::Geometry::IPerElementMap<float>*>(strands->GetMaterial()->GetMap(334));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetElementCount(), 2) << "strands 1 and 3 are in group 1";
    EXPECT_EQ(map->GetValue(0)[0], 0.2f);
    EXPECT_EQ(map->GetValue(1)[0], 0.4f);
}

TEST_F(DynamicsNodeTest, TheRecordingIsKeptInSceneFilesAndOnlyThen)
{
    const std::string unrecorded = scratch_.File("dynamics_unrecorded.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(unrecorded.c_str()), "mayaAscii"));
    EXPECT_EQ(ReadText(unrecorded).find("DynamicsData"), std::string::npos) << "nothing recorded, nothing stored";

    ASSERT_TRUE(Mel("HvRecordDynamics dyn"));
    const std::vector<Vector3> frame4 = Points(At(4), 0);
    for (const char* kind : {"mayaAscii", "mayaBinary"})
    {
        SCOPED_TRACE(kind);
        const std::string path = scratch_.File(std::string("dynamics_recorded.") + (kind[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), kind));
        ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
        SetPlugHair("dyn.inputStrands", Strands(2));
        EXPECT_EQ(Points(At(4), 0), frame4) << "the reopened scene plays the recording back";
        EXPECT_EQ(Int("dyn.hasRecordedData"), 1);
    }
}

TEST_F(DynamicsNodeTest, AnUnreadableRecordingIsReportedAndTheNodeSimulatesAfresh)
{
    ASSERT_TRUE(Mel("HvRecordDynamics dyn"));
    const std::string path = scratch_.File("dynamics_damaged.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), "mayaAscii"));
    std::string text = ReadText(path);
    const std::size_t value = text.find("-type \"DynamicsData\" 2 ");
    ASSERT_NE(value, std::string::npos);
    text.replace(value, 24, "-type \"DynamicsData\" 3 ");
    std::ofstream(path, std::ios::binary) << text;
    messages.clear();
    ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true)) << "the scene opens";
    EXPECT_TRUE(Shown(1, "Unsupported DynamicsData ASCII version 3"));
    SetPlugHair("dyn.inputStrands", Strands(2));
    EXPECT_EQ(Points(At(4), 0), input_) << "no recording: the first compute restarts";
    EXPECT_NE(Points(At(5), 0), input_) << "and the next steps";
}

TEST_F(DynamicsNodeTest, TheParameterContainerReadsTheNodesAttributes)
{
    DynamicsNode& node = Node();
    EXPECT_EQ(node.GetParameterIndexMap().size(), 18u);
    EXPECT_EQ(node.GetParameterIndexMap().at("holderParticlePosition"), 16);
    ASSERT_TRUE(Mel("setAttr dyn.particleRadius 0.25; setAttr -type \"string\" dyn.strandGroupPattern \"1,2\""));
    float radius = 0.0f;
    node.GetFloat(5, radius);
    EXPECT_EQ(radius, 0.25f);
    const wchar_t* pattern = nullptr;
    node.GetString(17, pattern);
    EXPECT_EQ(std::wstring(pattern), L"1,2");
    std::vector<float> values;
    EXPECT_THROW(node.GetFloatArray(40, values), std::out_of_range);
}

TEST(DynamicsNode, WithoutTheSimulationLibraryComputesFailAndNoEngineIsCounted)
{
    Zantiv::Testing::RunInNewProcess(
        []
        {
            struct Test : Zantiv::Testing::PluginTest
            {
                void TestBody() override {}
                using PluginTest::Load;
                using PluginTest::messages;
                using PluginTest::SetUp;
                using PluginTest::Shown;
                using PluginTest::TearDown;
            } test;
            test.SetUp();
            ASSERT_TRUE(test.Load());
            Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PluginLoadPath = L"/no/such/plug-ins";
            ASSERT_TRUE(Mel("createNode DynamicsNode -n dyn; connectAttr time1.outTime dyn.currentTime"));
            SetPlugHair("dyn.inputStrands", Strands(1));
            int engines = -1;
            ASSERT_TRUE(MGlobal::executeCommand("getAttr dyn.pec", engines));
            EXPECT_EQ(engines, 0);
            for (int frame = 1; frame <= 2; ++frame)
            {
                ASSERT_TRUE(Mel("currentTime " + std::to_string(frame)));
                GetPlugHair("dyn.outputStrands");
            }
            int reports = 0;
            for (const auto& message : test.messages)
            {
                reports += message.second.find("the simulation library is not available") != std::string::npos;
            }
            EXPECT_EQ(reports, 1) << "the missing library is reported once";
            test.TearDown();
        });
}

} // namespace DynamicsNodeTests
