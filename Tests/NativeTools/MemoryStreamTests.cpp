// Memory byte streams and chunk streams over them.
#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"

#include <gtest/gtest.h>

namespace MemoryStreamTests
{

using namespace Zantiv;

TEST(MemoryStream, OutputPatchesInPlaceAndRefusesBadPositions)
{
    MemoryOutputStream output;
    output.Write("abcdef", 6);
    output.SetPosition(2);
    // At position 2 the two bytes replace "cd" and leave "ef" behind them, so a write in the
    // middle does not cut the data off.
    output.Write("XY", 2);
    EXPECT_EQ(output.GetPosition(), 4);
    output.Write("ZZZZ", 4); // overwrites the rest and grows
    EXPECT_EQ(output.GetData(), "abXYZZZZ");
    EXPECT_TRUE(output.IsGood());
    // The data is 8 bytes long, so 9 lies past its end: the stream goes bad and reports position
    // -1.
    output.SetPosition(9);
    EXPECT_FALSE(output.IsGood());
    EXPECT_EQ(output.GetPosition(), -1);
    // Taking the data still works on a stream in the bad state, and it leaves the stream empty and
    // good again.
    EXPECT_EQ(output.TakeData(), "abXYZZZZ");
    EXPECT_TRUE(output.IsGood());
    EXPECT_TRUE(output.GetData().empty());
    output.Write("q", 1);
    output.Clear();
    EXPECT_TRUE(output.GetData().empty());
    EXPECT_EQ(output.GetPosition(), 0);
}

TEST(MemoryStream, InputReadsUpToTheEnd)
{
    const std::string data = "0123456789";
    MemoryInputStream input(data);
    char buffer[8] = {};
    input.Read(buffer, 4);
    EXPECT_TRUE(input.IsGood());
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Six bytes remain after the first read, so asking for eight delivers those six and then sets
    // the end state.
    input.Read(buffer, 8);
    EXPECT_FALSE(input.IsGood());
    EXPECT_TRUE(input.IsEndOfStream());
    EXPECT_EQ(std::string(buffer, 6), "456789");
    input.SetPosition(8); // clears the end state
    EXPECT_TRUE(input.IsGood());
    input.Read(buffer, 2);
    EXPECT_EQ(std::string(buffer, 2), "89");
    input.SetPosition(11);
    EXPECT_FALSE(input.IsGood());
    EXPECT_EQ(input.GetPosition(), -1);
}

TEST(MemoryStream, CarriesChunkStreams)
{
    MemoryOutputStream output;
    {
        // The scope closes the parent chunk first and its stream second, by reverse order of
        // declaration, before the output is measured.
        auto chunks = CreateChunkOutputStream(output);
        auto parent = chunks->BeginChunk(1);
        WriteChunk(*chunks, 2, std::uint32_t(0xDEADBEEF));
        WriteChunk(*chunks, 3, std::uint64_t(1));
    }
    // A chunk header takes 6 bytes: the parent adds only that, the children 6 + 4 and 6 + 8, 30 in
    // all.
    EXPECT_EQ(output.GetData().size(), 6u + 10u + 14u);
    MemoryInputStream input(output.GetData());
    auto chunks = CreateChunkInputStream(input, static_cast<std::int32_t>(output.GetData().size()));
    auto parent = chunks->BeginChunk();
    ASSERT_NE(parent, nullptr);
    // The parent's size counts its children with their headers, 10 + 14, but not its own header.
    EXPECT_EQ(parent->GetSize(), 24);
    auto first = chunks->BeginChunk();
    std::uint32_t value = 0;
    EXPECT_EQ(first->Read(&value, 4), 4);
    EXPECT_EQ(value, 0xDEADBEEFu);
    // The first child must be closed before its sibling is opened, because a chunk begun while
    // another is open is read from inside it.
    first.reset();
    auto second = chunks->BeginChunk();
    EXPECT_EQ(second->GetId(), 3);
    // Its 8 bytes of content were never read, so closing has to skip them for the next call to
    // find the parent's end.
    second.reset();
    EXPECT_EQ(chunks->BeginChunk(), nullptr);
    parent.reset();
    EXPECT_EQ(chunks->BeginChunk(), nullptr);
    EXPECT_FALSE(chunks->HasError());
}

} // namespace MemoryStreamTests
