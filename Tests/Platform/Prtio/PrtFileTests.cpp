#include "Platform/Prtio/PrtReader.h"
#include "Platform/Prtio/PrtWriter.h"

#include "Tests/Support/LargeAllocationGuard.h"
#include "Tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <Imath/half.h>

#include <cstring>
#include <stdexcept>

namespace PrtFileTests
{

using namespace Zantiv::Prtio;

struct Record
{
    float position[3];
    std::int32_t id;
};

/// A file of three particles with a float position, an int id and both kinds of metadata.
std::string MakeFile()
{
    PrtWriter writer;
    writer.SetMetadata("author", "someone");
    const float size = 0.5f;
    writer.SetMetadata("particleSize", DataType::Float32, &size, 1);
    writer.AddChannel("Position", DataType::Float32, 3);
    writer.AddChannel("ID", DataType::Int32, 1);
    const Record records[3] = {{{1, 2, 3}, 0}, {{4, 5, 6}, 1}, {{7, 8, 9}, 2}};
    writer.AddParticles(records, 3);
    return writer.Build();
}

template <typename T>
T At(const std::string& data, std::size_t offset)
{
    T value;
    std::memcpy(&value, data.data() + offset, sizeof(T));
    return value;
}

TEST(PrtFiles, WrittenFilesReadBack)
{
    const PrtReader reader(MakeFile());
    EXPECT_EQ(reader.GetParticleCount(), 3u);
    ASSERT_EQ(reader.GetChannels().size(), 2u);
    EXPECT_EQ(reader.GetChannels()[1].offset, 12);
    EXPECT_EQ(reader.ReadFloatChannel("Position", 3), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(reader.ReadIntegerChannel("ID", 1), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(reader.GetMetadataFloat("particleSize"), 0.5f);
    EXPECT_EQ(reader.GetMetadataText("author"), "someone");
    EXPECT_THROW(reader.GetMetadataFloat("author"), std::runtime_error);
    EXPECT_THROW(reader.GetMetadataFloat("missing"), std::runtime_error);
    EXPECT_THROW(reader.ReadFloatChannel("Position", 2), std::runtime_error);
    EXPECT_THROW(reader.ReadFloatChannel("ID", 1), std::runtime_error);
    EXPECT_THROW(reader.ReadFloatChannel("Velocity", 3), std::runtime_error);
}

TEST(PrtFiles, TheLayoutKeepsOlderReadersWorking)
{
    const std::string data = MakeFile();
    EXPECT_EQ(std::memcmp(data.data(), "\xC0PRT\r\n\x1A\n", 8), 0);
    EXPECT_STREQ(data.c_str() + 12, "Extensible Particle Format");
    EXPECT_EQ(At<std::int32_t>(data, 44), 2);
    EXPECT_EQ(At<std::int64_t>(data, 48), 3);
    // The header length covers the metadata: a reader of the first version finds the channel table right there.
    const auto headerLength = static_cast<std::size_t>(At<std::int32_t>(data, 8));
    EXPECT_EQ(data.substr(56, 4), "Meta");
    EXPECT_EQ(data.substr(headerLength - 8, 4), "Stop");
    EXPECT_EQ(At<std::int32_t>(data, headerLength), 4);
    EXPECT_EQ(At<std::int32_t>(data, headerLength + 4), 2);
    EXPECT_EQ(At<std::int32_t>(data, headerLength + 8), 44);
    EXPECT_STREQ(data.c_str() + headerLength + 12, "Position");
}

TEST(PrtFiles, FirstVersionFilesAndOtherTypesRead)
{
    // Version 1: no metadata; positions as halves and doubles.
    std::string data = MakeFile();
    PrtWriter writer;
    writer.AddChannel("Position", DataType::Float16, 3);
    writer.AddChannel("Density", DataType::Float64, 1);
    const Imath::half half[3] = {Imath::half(1.5f), Imath::half(-2.0f), Imath::half(0.25f)};
    unsigned char record[14];
    std::memcpy(record, half, 6);
    const double density = 3.0;
    std::memcpy(record + 6, &density, 8);
    writer.AddParticles(record, 1);
    std::string built = writer.Build();
    const auto headerLength = At<std::int32_t>(built, 8);
    std::string first = built.substr(0, 56) + built.substr(static_cast<std::size_t>(headerLength));
    const std::int32_t version = 1, length = 56;
    std::memcpy(first.data() + 8, &length, 4);
    std::memcpy(first.data() + 44, &version, 4);
    const PrtReader reader(first);
    EXPECT_EQ(reader.ReadFloatChannel("Position", 3), (std::vector<float>{1.5f, -2.0f, 0.25f}));
    EXPECT_EQ(reader.ReadFloatChannel("Density", 1), std::vector<float>{3.0f});
    EXPECT_FALSE(reader.HasMetadata("particleSize"));
}

TEST(PrtFiles, DamagedFilesAreRefused)
{
    const std::string data = MakeFile();
    Zantiv::Testing::LargeAllocationGuard guard(1 << 20);
    for (std::size_t length = 0; length < data.size(); ++length)
    {
        EXPECT_THROW(PrtReader(data.substr(0, length)), std::runtime_error) << length;
    }
    const auto patched = [&](std::size_t offset, const auto& value)
    {
        std::string copy = data;
        std::memcpy(copy.data() + offset, &value, sizeof(value));
        return copy;
    };
    const auto headerLength = static_cast<std::size_t>(At<std::int32_t>(data, 8));
    for (const std::string& bad :
         {patched(0, char('X')), patched(48, std::int64_t(-1)), patched(48, std::int64_t(1) << 40),
          patched(48, std::int64_t(4)), patched(8, std::int32_t(1 << 30)), patched(8, std::int32_t(12)),
          patched(headerLength + 4, std::int32_t(1 << 28)), patched(headerLength + 8, std::int32_t(3)),
          patched(headerLength + 12 + 36, std::int32_t(0)), patched(headerLength + 12 + 32, std::int32_t(99)),
          patched(headerLength + 12 + 40, std::int32_t(-4)), patched(60, std::uint32_t(1 << 30))})
    {
        EXPECT_THROW(PrtReader{bad}, std::runtime_error);
    }
    EXPECT_EQ(guard.RefusedCount(), 0u);
}

TEST(PrtFiles, WritersRefuseBadChannels)
{
    PrtWriter writer;
    for (const char* name : {"", "1Position", "Posi tion", "AVeryLongChannelNameThatIsTooLong"})
    {
        EXPECT_THROW(writer.AddChannel(name, DataType::Float32, 3), std::invalid_argument) << name;
    }
    EXPECT_THROW(writer.AddChannel("Position", DataType::String, 1), std::invalid_argument);
    EXPECT_THROW(writer.AddChannel("Position", DataType::Float32, 0), std::invalid_argument);
    writer.AddChannel("_Position2", DataType::Float32, 3);
    EXPECT_THROW(writer.AddChannel("_Position2", DataType::Float32, 3), std::invalid_argument);
    const float record[3] = {};
    writer.AddParticles(record, 1);
    EXPECT_THROW(writer.AddChannel("Late", DataType::Int8, 1), std::invalid_argument);
}

TEST(PrtFiles, FilesAreWrittenWholeOrNotAtAll)
{
    Zantiv::Testing::ScratchFolder folder;
    PrtWriter writer;
    writer.AddChannel("Position", DataType::Float32, 3);
    EXPECT_TRUE(writer.Write(folder.File("a.prt")));
    EXPECT_EQ(PrtReader::Open(folder.File("a.prt")).GetParticleCount(), 0u);
    std::string error;
    EXPECT_FALSE(writer.Write(folder.File("missing/a.prt"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(folder.EntryCount(), 1u);
    EXPECT_THROW(PrtReader::Open(folder.File("none.prt")), std::runtime_error);
}

} // namespace PrtFileTests
