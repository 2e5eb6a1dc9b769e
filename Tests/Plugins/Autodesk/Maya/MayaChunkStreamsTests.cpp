// Chunk streams over argument lists: the argument form written, read back and read from damaged lists.
#include "Plugins/Autodesk/Maya/MayaChunkStreams.h"

#include "NativeTools/AssertManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace MayaChunkStreamsTests
{
using namespace Zantiv;
using namespace Zantiv::Plugins::Autodesk::Maya;

/// The list as text: strings as written, integers in decimal, separated by blanks.
std::string Text(const MArgList& list)
{
    std::string text;
    for (unsigned i = 0; i < list.length(); ++i)
    {
        MStatus isInt;
        const int value = list.asInt(i, &isInt);
        text += (i ? " " : "") + (isInt ? std::to_string(value) : std::string(list.asString(i).asChar()));
    }
    return text;
}

std::string LastCondition()
{
    const AssertFailure* failure = (*AssertManager::Instance())->GetLastFailure();
    return failure != nullptr && failure->condition ? failure->condition.get() : "";
}

TEST(MayaChunkStreams, PayloadPiecesAreIntegersUpToFourBytesAndBase64Beyond)
{
    MArgList list;
    auto stream = ChunkOutputStreamMArgList::Create(list);
    {
        auto chunk = stream->BeginChunk(7);
        const unsigned char two[] = {0x01, 0x02};
        ASSERT_TRUE(chunk->Write(two, 2));
    }
    EXPECT_EQ(Text(list), "-b 7 513 -e");

    list = MArgList();
    {
        auto chunk = stream->BeginChunk(8);
        const unsigned char four[] = {0xFF, 0xFF, 0xFF, 0xFF};
        const unsigned char five[] = {1, 2, 3, 4, 5};
        ASSERT_TRUE(chunk->Write(four, 4));
        ASSERT_TRUE(chunk->Write(five, 5));
        ASSERT_TRUE(chunk->Write(five, 0)) << "an empty piece writes nothing";
    }
    ASSERT_EQ(list.length(), 5u);
    EXPECT_EQ(list.asInt(2), -1);
    EXPECT_EQ(std::string(list.asString(3).asChar()), "\"AQIDBAU=\"");
    EXPECT_EQ(list.asString(3).length(), 10u);

    EXPECT_EQ(stream->BeginChunk(ChunkIdEnd), nullptr);
    EXPECT_EQ(LastCondition(), "chunkId != ChunkIdEnd");
    EXPECT_FALSE(stream->HasError());
}

TEST(MayaChunkStreams, NestedChunksReadBackPieceByPiece)
{
    MArgList list;
    list.addArg(MString("leading"));
    auto out = ChunkOutputStreamMArgList::Create(list);
    {
        auto outer = out->BeginChunk(5);
        const std::int32_t minusOne = -1;
        outer->Write(&minusOne, 4);
        {
            auto first = out->BeginChunk(1);
            const char text[] = "eight by";
            first->Write(text, 8);
        }
        auto second = out->BeginChunk(2);
        auto third = out->BeginChunk(3);
    }
    EXPECT_EQ(Text(list), "leading -b 5 -1 -b 1 \"ZWlnaHQgYnk=\" -e -b 2 -b 3 -e -e -e")
        << "closing the outer closes all";

    auto in = ChunkInputStreamMArgList::Create(list, 1);
    EXPECT_EQ(in->PeekChunkId(nullptr), 5);
    EXPECT_EQ(in->GetPosition(), 1) << "peeking does not move";
    {
        auto outer = in->BeginChunk();
        ASSERT_NE(outer, nullptr);
        std::int32_t value = 0;
        EXPECT_EQ(outer->Read(&value, 4), 4);
        EXPECT_EQ(value, -1);
        {
            auto first = in->BeginChunk();
            char six[6];
            EXPECT_EQ(first->Read(six, 6), 6) << "a short read gets what fits";
            EXPECT_EQ(LastCondition(), "bytesRead <= length");
            EXPECT_EQ(std::string(six, 6), "eight ");
        }
        auto second = in->BeginChunk();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetId(), 2);
    }
    EXPECT_FALSE(in->HasError());
    EXPECT_EQ(in->GetPosition(), static_cast<std::int32_t>(list.length())) << "every chunk was skipped to its end";
}

TEST(MayaChunkStreams, TheEndOfAChunksChildrenIsNoError)
{
    MArgList list;
    auto out = ChunkOutputStreamMArgList::Create(list);
    {
        auto parent = out->BeginChunk(1);
        out->BeginChunk(2);
    }
    list.addArg(MString("after"));
    auto in = ChunkInputStreamMArgList::Create(list, 0);
    auto parent = in->BeginChunk();
    EXPECT_NE(in->BeginChunk(), nullptr);
    EXPECT_EQ(in->BeginChunk(), nullptr) << "the parent's -e";
    parent.reset();
    EXPECT_FALSE(in->HasError());

    // After the last top-level chunk the end of the list is the end of the data; the payload bound of a chunk
    // counts four bytes per integer piece and the decoded size of each string piece.
    MArgList one;
    {
        auto stream = ChunkOutputStreamMArgList::Create(one);
        auto chunk = stream->BeginChunk(3);
        const std::int32_t value = 5;
        const char bytes[9] = "12345678";
        chunk->Write(&value, 4);
        chunk->Write(bytes, 9);
    }
    auto whole = ChunkInputStreamMArgList::Create(one, 0);
    {
        auto chunk = whole->BeginChunk();
        ASSERT_NE(chunk, nullptr);
        EXPECT_GE(chunk->GetSize(), 13);
        EXPECT_LE(chunk->GetSize(), 16);
    }
    EXPECT_EQ(whole->BeginChunk(), nullptr);
    EXPECT_FALSE(whole->HasError());
    EXPECT_EQ(std::string(list.asString(static_cast<unsigned>(in->GetPosition())).asChar()), "after");
    EXPECT_EQ(in->BeginChunk(), nullptr) << "an argument that starts no chunk";
    EXPECT_TRUE(in->HasError());
}

TEST(MayaChunkStreams, QuotesRemovedByMelReadTheSame)
{
    MArgList list;
    for (const char* text : {"-b", "4", "AQIDBAU=", "-e"})
    {
        if (std::strcmp(text, "4") == 0)
            list.addArg(4);
        else
            list.addArg(MString(text));
    }
    auto in = ChunkInputStreamMArgList::Create(list, 0);
    auto chunk = in->BeginChunk();
    unsigned char five[5] = {};
    ASSERT_EQ(chunk->Read(five, 5), 5);
    EXPECT_EQ(five[4], 5);
}

TEST(MayaChunkStreams, DamagedListsSetTheError)
{
    const struct
    {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {{"cut inside the chunk", {"-b", "3", "7"}},
                 {"an id above 65534", {"-b", "65535", "-e"}},
                 {"no chunk start", {"7", "-e"}},
                 {"a missing id", {"-b"}}};
    for (const auto& c : cases)
    {
        MArgList list;
        for (const auto& a : c.arguments)
        {
            if (a[0] == '-' && a.size() == 2)
                list.addArg(MString(a.c_str()));
            else
                list.addArg(std::stoi(a));
        }
        auto in = ChunkInputStreamMArgList::Create(list, 0);
        {
            auto chunk = in->BeginChunk();
            if (chunk)
            {
                std::int32_t value = 0;
                chunk->Read(&value, 4);
            }
        }
        EXPECT_TRUE(in->HasError()) << c.what;
        EXPECT_EQ(in->GetDepth(), 0) << c.what;
    }
}
} // namespace MayaChunkStreamsTests
