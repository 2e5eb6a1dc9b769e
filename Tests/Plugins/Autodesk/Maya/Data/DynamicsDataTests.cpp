// The dynamics node's simulator as Maya data: making it from the plug-in's bin folder, sharing it through copies,
// its recorded state in the ASCII and binary forms, and damaged, short and unknown forms refused with the data left
// without state.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginState.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/DynamicsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/MayaChunkStreams.h"
#include "Plugins/Hirsuvel/Private/PriskHairSimulator.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/RunInNewProcess.h"

#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "NativeTools/StringTools.h"

#include <maya/MArgList.h>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace DynamicsDataTests
{

using namespace Zantiv;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::ChunkOutputStreamMArgList;
using Zantiv::Plugins::Hirsuvel::PriskHairSimulator;

namespace
{

constexpr double Frame = 1.0 / 24.0;

PriskHairSimulator& Simulator(const DynamicsData& data)
{
    return dynamic_cast<PriskHairSimulator&>(*data.GetSimulator());
}

std::vector<Vector3> Points(const Hair& hair)
{
    return HairTestSupport::ReadStrand(hair, 0, Zantiv::Hirsuvel::CoordinateSpace_Object);
}

/// Two horizontal strands of 11 points.
void FillStrands(Hair& hair)
{
    std::vector<std::vector<Vector3>> strands(2);
    for (int s = 0; s < 2; ++s)
    {
        for (int l = 0; l < 11; ++l)
        {
            strands[std::size_t(s)].emplace_back(float(l), 5.0f, float(s));
        }
    }
    HairTestSupport::FillHair(hair, strands, Zantiv::Hirsuvel::CoordinateSpace_Object);
}

} // namespace

class DynamicsDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousLoadPath_ = PluginLoadPath;
        PluginLoadPath = ToWideString(HV_PLUGINS_DIR);
    }
    void TearDown() override { PluginLoadPath = previousLoadPath_; }

    /// Data whose simulator recorded frames 1 to 4 of the hair; the points of frame 3 go to frame3.
    void Record(DynamicsData& data, std::vector<Vector3>& frame3)
    {
        data.CreateSimulator();
        ASSERT_NE(data.GetSimulator(), nullptr);
        PriskHairSimulator& simulator = Simulator(data);
        simulator.SetBaseMesh(std::make_shared<Zantiv::Hirsuvel::AnimatedPolygonMesh>());
        simulator.SetFloatParameter(8, -998.0f);
        FillStrands(hair);
        simulator.SetHair(&hair);
        simulator.Start(Frame);
        simulator.SetIsSimulated(true);
        for (int frame = 1; frame <= 4; ++frame)
        {
            simulator.Step(frame * Frame, (frame + 1) * Frame);
            if (frame == 3)
            {
                frame3 = Points(hair);
            }
        }
        simulator.SetIsSimulated(false);
        ASSERT_TRUE(simulator.HasRecordedData());
    }

    /// The points the simulator plays back at frame 3 into a fresh copy of the input.
    static std::vector<Vector3> PlayBackFrame3(Zantiv::Hirsuvel::HairSimulatorBase& simulator)
    {
        Hair played;
        FillStrands(played);
        auto& prisk = dynamic_cast<PriskHairSimulator&>(simulator);
        prisk.SetHair(&played);
        prisk.Playback(3 * Frame);
        return Points(played);
    }
    static std::vector<Vector3> PlayBackFrame3(const DynamicsData& data)
    {
        return PlayBackFrame3(*data.GetSimulator());
    }

    Hair hair;

private:
    std::wstring previousLoadPath_;
};

TEST_F(DynamicsDataTest, TheSimulatorComesFromTheBinFolderTurnedIntoTheLibrarysZUp)
{
    std::string bin = HV_PLUGINS_DIR;
    bin.replace(bin.rfind("plug-ins"), 8, "bin");
    EXPECT_EQ(DynamicsData::GetLibraryFolder(), ToWideString(bin)) << "the bin folder beside the plug-ins folder";
    DynamicsData data;
    EXPECT_EQ(data.GetSimulator(), nullptr);
    data.CreateSimulator();
    ASSERT_NE(data.GetSimulator(), nullptr);
    EXPECT_NE(Simulator(data).GetModel(), nullptr);
    const Vector3 turned = Simulator(data).coordinateSystemTransform.transformPoint(Vector3(1, 2, 3));
    EXPECT_NEAR(turned.x(), 1.0f, 1e-6f);
    EXPECT_NEAR(turned.y(), -3.0f, 1e-6f);
    EXPECT_NEAR(turned.z(), 2.0f, 1e-6f);
    EXPECT_EQ(data.name(), MString("DynamicsData"));
}

TEST_F(DynamicsDataTest, CopiesShareTheSimulatorUntilTheSourceMakesANewOne)
{
    DynamicsData source;
    source.CreateSimulator();
    DynamicsData copy;
    copy.copy(source);
    EXPECT_EQ(copy.GetSimulator(), source.GetSimulator());
    const auto previous = source.GetSimulator();
    source.CreateSimulator();
    EXPECT_NE(source.GetSimulator(), previous);
    EXPECT_EQ(copy.GetSimulator(), previous);
}

TEST_F(DynamicsDataTest, RecordedStateRoundTripsInBothForms)
{
    DynamicsData data;
    std::vector<Vector3> frame3;
    Record(data, frame3);

    std::ostringstream text;
    ASSERT_TRUE(data.writeASCII(text));
    EXPECT_EQ(text.str().substr(0, 5), "2 -b ") << "version 2, then the chunks";
    // The arguments the ASCII reader gets: the version (with version 1, one string more), then the chunks.
    for (const int version : {2, 1})
    {
        SCOPED_TRACE(version);
        MArgList arguments;
        arguments.addArg(version);
        if (version == 1)
        {
            arguments.addArg(MString("ignored"));
        }
        {
            const auto stream = ChunkOutputStreamMArgList::Create(arguments);
            ASSERT_TRUE(data.GetSimulator()->SaveState(*stream));
        }
        DynamicsData read;
        unsigned last = 0;
        ASSERT_TRUE(read.readASCII(arguments, last));
        EXPECT_EQ(last, arguments.length() - 1);
        EXPECT_TRUE(read.GetSimulator()->HasRecordedData());
        EXPECT_EQ(PlayBackFrame3(read), frame3);
    }

    std::ostringstream binary;
    ASSERT_TRUE(data.writeBinary(binary));
    const std::string bytes = binary.str();
    const std::uint16_t firstId = std::uint16_t(std::uint8_t(bytes[0]) | (std::uint8_t(bytes[1]) << 8));
    EXPECT_EQ(firstId, 4) << "the version chunk first";
    std::istringstream in(bytes + "after");
    DynamicsData read;
    ASSERT_TRUE(read.readBinary(in, unsigned(bytes.size())));
    EXPECT_EQ(PlayBackFrame3(read), frame3);
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "after") << "the stream is left after the value";
}

TEST_F(DynamicsDataTest, ShortUnreadableAndUnknownAsciiFormsAreRefused)
{
    struct Case
    {
        const char* what;
        std::vector<MString> arguments;
        const char* warning;
        bool reported;
    };
    const Case cases[] = {
        {"two arguments", {"2", "-b"}, "", false},
        {"version 3", {"3", "-b", "0", "-e"}, "Unsupported DynamicsData ASCII version 3", false},
        {"a word for the version", {"two", "-b", "0", "-e"}, "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MArgList arguments;
        for (const MString& argument : c.arguments)
        {
            bool isNumber = argument.isInt();
            isNumber ? arguments.addArg(argument.asInt()) : arguments.addArg(argument);
        }
        HairTestSupport::ReportCapture capture;
        DynamicsData data;
        unsigned last = 0;
        EXPECT_FALSE(data.readASCII(arguments, last));
        EXPECT_EQ(data.GetSimulator(), nullptr) << "nothing was read";
        if (*c.warning != '\0')
        {
            ASSERT_EQ(capture.log.messages.size(), 1u);
            EXPECT_EQ(ToNarrowString(capture.log.messages[0]), c.warning);
            EXPECT_EQ(capture.log.levels[0], Log::Level::Warning);
        }
        else
        {
            EXPECT_TRUE(capture.log.messages.empty());
        }
        EXPECT_EQ(capture.Failures(), c.reported ? 1u : 0u);
        if (c.reported)
        {
            EXPECT_EQ(capture.LastCondition().rfind("arguments.get( 0, loadedVersion ): ", 0), 0u)
                << capture.LastCondition();
        }
    }
}

TEST_F(DynamicsDataTest, BinaryVersionChunksAndDamagedBytes)
{
    DynamicsData data;
    std::vector<Vector3> frame3;
    Record(data, frame3);
    MemoryOutputStream state;
    {
        const auto chunks = CreateChunkOutputStream(state);
        ASSERT_TRUE(data.GetSimulator()->SaveState(*chunks));
    }
    const auto withFirstChunk = [&state](std::uint16_t id, const std::string& payload)
    {
        MemoryOutputStream bytes;
        {
            const auto chunks = CreateChunkOutputStream(bytes);
            const auto chunk = chunks->BeginChunk(id);
            chunk->Write(payload.data(), int(payload.size()));
        }
        return bytes.TakeData() + state.GetData();
    };
    const auto read = [](const std::string& bytes)
    {
        DynamicsData result;
        std::istringstream in(bytes);
        const bool ok = bool(result.readBinary(in, unsigned(bytes.size())));
        return std::make_pair(ok, result.GetSimulator());
    };

    // Another first chunk: the state is read as version 1, after that chunk.
    const auto [olderRead, older] = read(withFirstChunk(9, "xy"));
    ASSERT_TRUE(olderRead);
    EXPECT_EQ(PlayBackFrame3(*older), frame3);

    // Cut anywhere, the bytes fail to read or read as a state that plays back safely.
    std::ostringstream written;
    ASSERT_TRUE(data.writeBinary(written));
    const std::string whole = written.str();
    for (std::size_t length = 0; length < whole.size(); length += 7)
    {
        const auto [ok, simulator] = read(whole.substr(0, length));
        if (ok)
        {
            PlayBackFrame3(*simulator);
        }
    }

    HairTestSupport::ReportCapture capture;
    const std::int32_t two = 2;
    EXPECT_FALSE(read(withFirstChunk(4, std::string(reinterpret_cast<const char*>(&two), 4))).first);
    EXPECT_EQ(capture.log.Count(L"Unsupported DynamicsData binary version 2"), 1);
    EXPECT_FALSE(read(withFirstChunk(4, "ab")).first) << "a version of two bytes";
    EXPECT_EQ(capture.log.messages.size(), 1u) << "which fails without a message";
}

TEST(DynamicsData, WithoutTheSimulationLibraryNoSimulatorIsMadeAndTheReadersFail)
{
    Testing::RunInNewProcess(
        []
        {
            HairTestSupport::ReportCapture quiet;
            PluginLoadPath = L"/no/such/plug-ins";
            DynamicsData data;
            data.CreateSimulator();
            EXPECT_EQ(data.GetSimulator(), nullptr);
            MArgList versioned;
            versioned.addArg(2);
            versioned.addArg(MString("-b"));
            versioned.addArg(0);
            versioned.addArg(MString("-e"));
            unsigned last = 0;
            EXPECT_FALSE(data.readASCII(versioned, last));
            std::istringstream in(std::string("\x04\x00\x04\x00\x00\x00\x01\x00\x00\x00", 10));
            EXPECT_FALSE(data.readBinary(in, 10));
            std::ostringstream out;
            EXPECT_FALSE(data.writeASCII(out));
            EXPECT_FALSE(data.writeBinary(out));
            EXPECT_TRUE(out.str().empty()) << "nothing is written";
        });
}

} // namespace DynamicsDataTests
