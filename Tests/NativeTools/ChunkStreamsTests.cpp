// Writing and reading chunk trees, and the reader's handling of bad data.
#include "ChunkTestSupport.h"
#include "LogTestSupport.h"

#include "NativeTools/BitPacking.h"
#include "NativeTools/ChunkStreams.h"
#include "NativeTools/GlobalLogger.h"
#include "NativeTools/Logger.h"
#include "NativeTools/StringTools.h"

#include <gtest/gtest.h>

namespace ChunkStreamsTests
{

using namespace Zantiv;
using TestSupport::Hex;
using TestSupport::MemoryChunkReader;
using TestSupport::MemoryChunkWriter;

namespace
{

/// Every test gets a quiet assertion manager that counts its reports.
class ChunkTest : public ::testing::Test
{
protected:
    // Installs the counting manager through scoped_ and a silent global logger, so that expected
    // failures neither print nor go unnoticed.
    ChunkTest()
        : manager_(GetAssertLogger(), nullptr)
        , scoped_(&manager_)
    {
        manager_.stackDepth = 0;
        quiet_.threshold = Log::Level::None;
        Log::SetLogger(&quiet_);
    }
    // Runs before the members are destroyed, so the global logger pointer is cleared while quiet_
    // still exists.
    ~ChunkTest() override { Log::SetLogger(nullptr); }

    // Gives the condition text of the latest report, or an empty string when nothing was reported
    // or the failure had no condition.
    std::string Reported() const
    {
        const AssertFailure* last = manager_.GetLastFailure();
        return last != nullptr && last->condition ? last->condition.get() : "";
    }

    // Members are initialised in this order and destroyed in reverse: scoped_ needs manager_ to
    // exist before it and to outlive it.
    AssertManager manager_;
    TestSupport::ScopedAssertManager scoped_;
    Log::Logger quiet_;
};

// Takes values from 0 to 255 and keeps zero bytes, which a string literal would end at when
// converted.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

/// An output stream that accepts a number of bytes and then fails.
class FailingOutput : public IOutputStream
{
public:
    explicit FailingOutput(int capacity)
        : capacity_(capacity)
    {
    }
    bool IsGood() const override { return good_; }
    bool IsEndOfStream() const override { return false; }
    std::int32_t GetPosition() const override { return position_; }
    void SetPosition(std::int32_t position) override { position_ = position; }
    void Write(const char*, int count) override
    {
        // Counts attempts, including those that fail. A write that does not fit is dropped whole:
        // the position stays and the stream remains bad for good.
        ++writes;
        if (position_ + count > capacity_)
            good_ = false;
        else
            position_ += count;
    }
    int writes = 0;

private:
    int capacity_;
    std::int32_t position_ = 0;
    bool good_ = true;
};

/// An input stream whose reads fail without reaching the end of the data.
class BrokenInput : public IInputStream
{
public:
    bool IsGood() const override { return good_; }
    bool IsEndOfStream() const override { return false; }
    std::int32_t GetPosition() const override { return 0; }
    void SetPosition(std::int32_t) override {}
    // Turns bad while IsEndOfStream still says false, so the reader cannot take the failure for a
    // normal end of the data.
    void Read(char*, int) override { good_ = false; }

private:
    bool good_ = true;
};

} // namespace

TEST_F(ChunkTest, WritesLittleEndianHeadersAndPatchesSizes)
{
    MemoryChunkWriter writer;
    EXPECT_TRUE(WriteChunk(*writer.chunks, 7, std::uint32_t(1)));
    // The header is a 2-byte id and a 4-byte payload size, low byte first: 0700, then 04000000,
    // then the value 01000000.
    EXPECT_EQ(Hex(writer.Bytes()), "07000400000001000000");

    MemoryChunkWriter nested;
    {
        auto parent = nested.chunks->BeginChunk(0x1234);
        EXPECT_EQ(nested.chunks->GetDepth(), 1);
        // Declared after the parent, the child is released first at the closing brace, which is
        // the proper nesting order.
        auto child = nested.chunks->BeginChunk(2);
        EXPECT_EQ(nested.chunks->GetDepth(), 2);
    }
    auto empty = nested.chunks->BeginChunk(3);
    empty.reset();
    EXPECT_EQ(nested.chunks->GetDepth(), 0);
    // The parent's size of 6 is the header of its empty child. The third chunk starts after both
    // were closed and so stands beside the parent, not inside it.
    EXPECT_EQ(Hex(nested.Bytes()), "341206000000020000000000"
                                   "0300"
                                   "00000000");
    EXPECT_FALSE(nested.chunks->HasError());
}

TEST_F(ChunkTest, ReleasingAnOuterChunkClosesTheInnerOnesFirst)
{
    MemoryChunkWriter writer;
    auto outer = writer.chunks->BeginChunk(1);
    auto inner = writer.chunks->BeginChunk(2);
    EXPECT_TRUE(inner->Write("ab", 2));
    // The outer handle goes first although the inner one is still held. The inner size becomes 2
    // and the outer size 6 + 2 = 8.
    outer.reset();
    EXPECT_EQ(writer.chunks->GetDepth(), 0);
    EXPECT_EQ(Hex(writer.Bytes()), "010008000000"
                                   "0200020000006162");
    // The inner handle is closed already: writing through it is refused and reported.
    EXPECT_FALSE(inner->Write("c", 1));
    EXPECT_EQ(Reported(), "!stream_->chunks_.empty()");
    // Releasing a handle whose chunk is already closed must not patch a size a second time, so the
    // bytes stay the same.
    inner.reset();
    EXPECT_EQ(Hex(writer.Bytes()), "010008000000"
                                   "0200020000006162");

    // A chunk that is not the innermost one refuses writes.
    auto a = writer.chunks->BeginChunk(3);
    auto b = writer.chunks->BeginChunk(4);
    EXPECT_FALSE(a->Write("x", 1));
    EXPECT_EQ(Reported(), "stream_->chunks_.back() == this");
}

TEST_F(ChunkTest, ReservedIdIsRefused)
{
    MemoryChunkWriter writer;
    // The reserved id is the one PeekChunkId returns when there is no further chunk, so a real
    // chunk carrying it could not be told from the end. The refusal leaves neither an open chunk
    // nor any bytes behind.
    EXPECT_EQ(writer.chunks->BeginChunk(ChunkIdEnd), nullptr);
    EXPECT_EQ(writer.chunks->GetDepth(), 0);
    EXPECT_TRUE(writer.Bytes().empty());
    EXPECT_EQ(Reported(), "chunkId != ChunkIdEnd");
}

TEST_F(ChunkTest, FailedWritesAreSticky)
{
    // Room for exactly one 6-byte header and 2 bytes of payload.
    FailingOutput output(8);
    auto chunks = CreateChunkOutputStream(output);
    auto chunk = chunks->BeginChunk(1);
    ASSERT_NE(chunk, nullptr);
    EXPECT_TRUE(chunk->Write("ab", 2));
    // Three more bytes do not fit. From here on the error belongs to the chunk stream and not just
    // to this write.
    EXPECT_FALSE(chunk->Write("abc", 3));
    EXPECT_TRUE(chunks->HasError());
    const int writes = output.writes;
    EXPECT_FALSE(chunk->Write("a", 1)); // the byte stream is not touched again
    // An unchanged number of attempts proves that the refusal came from the chunk stream itself.
    EXPECT_EQ(output.writes, writes);
    EXPECT_EQ(chunks->BeginChunk(2), nullptr); // the header itself fails here

    FailingOutput roomy(100);
    auto other = CreateChunkOutputStream(roomy);
    EXPECT_TRUE(WriteChunk(*other, 1, std::uint64_t(5)));
}

TEST_F(ChunkTest, ReadsAreClippedToTheChunk)
{
    MemoryChunkWriter writer;
    // The bytes of this value are stored as 01 02 03 04, the order the read below expects.
    WriteChunk(*writer.chunks, 1, std::uint32_t(0x04030201));
    WriteChunk(*writer.chunks, 2, std::uint16_t(0x0605));
    MemoryChunkReader reader(writer.Bytes());
    std::int32_t size = -1;
    // Peeking does not consume the header: BeginChunk still finds chunk 1 afterwards.
    EXPECT_EQ(reader.chunks->PeekChunkId(&size), 1);
    EXPECT_EQ(size, 4);
    {
        auto chunk = reader.chunks->BeginChunk();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->GetId(), 1);
        EXPECT_EQ(chunk->GetSize(), 4);
        char data[10] = {};
        // Asking for 10 bytes yields the 4 in the chunk and does not run into the next header. A
        // further read returns 0, which means the end and not an error.
        EXPECT_EQ(chunk->Read(data, 10), 4);
        EXPECT_EQ(Hex(std::string(data, 4)), "01020304");
        EXPECT_EQ(chunk->Read(data, 10), 0);
    }
    auto second = reader.chunks->BeginChunk();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetId(), 2);
    // Must be released before the next BeginChunk, which would otherwise look for a child inside
    // this chunk.
    second.reset();
    EXPECT_EQ(reader.chunks->BeginChunk(), nullptr);
    EXPECT_FALSE(reader.chunks->HasError());
    EXPECT_EQ(reader.chunks->PeekChunkId(nullptr), ChunkIdEnd);
}

TEST_F(ChunkTest, ReleasingSkipsTheUnreadRestAndParentsBoundChildren)
{
    MemoryChunkWriter writer;
    {
        auto parent = writer.chunks->BeginChunk(10);
        // Each child takes 6 + 4 = 10 bytes, so the parent's payload is 20. Chunk 20 follows
        // outside it.
        WriteChunk(*writer.chunks, 11, std::uint32_t(1));
        WriteChunk(*writer.chunks, 12, std::uint32_t(2));
    }
    WriteChunk(*writer.chunks, 20, std::uint32_t(3));

    MemoryChunkReader reader(writer.Bytes());
    {
        auto parent = reader.chunks->BeginChunk();
        ASSERT_EQ(parent->GetId(), 10);
        {
            auto first = reader.chunks->BeginChunk();
            char c;
            EXPECT_EQ(first->Read(&c, 1), 1); // read part of it only
        }
        // One of the four payload bytes was read. Releasing the first child skipped the other
        // three, so the stream stands at the header of chunk 12.
        auto second = reader.chunks->BeginChunk();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetId(), 12);
        second.reset();
        // The parent is fully read: no child beyond it although more data follow.
        EXPECT_EQ(reader.chunks->BeginChunk(), nullptr);
        // Finding no further child leaves the parent open, so the caller still has to release it.
        EXPECT_EQ(reader.chunks->GetDepth(), 1);
    }
    auto next = reader.chunks->BeginChunk();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetId(), 20);
    EXPECT_FALSE(reader.chunks->HasError());

    // Reading through a chunk that is not the innermost is refused.
    MemoryChunkReader nested(writer.Bytes());
    auto outer = nested.chunks->BeginChunk();
    auto inner = nested.chunks->BeginChunk();
    char c;
    // A refused read returns -1, unlike the 0 that marks the end of a chunk.
    EXPECT_EQ(outer->Read(&c, 1), -1);
    EXPECT_EQ(Reported(), "stream_->chunks_.back() == this");
}

TEST_F(ChunkTest, MaxLengthBoundsTheStream)
{
    // A 6-byte header and 14 bytes of payload use up the limit of 20 exactly; the trailing text
    // lies beyond it.
    const std::string fits = Bytes({1, 0, 14, 0, 0, 0}) + std::string(14, 'x') + "trailing";
    // The data begin at position 100, yet 20 is enough: the limit counts from where the reader
    // starts, not from position 0.
    MemoryChunkReader accepted(fits, 20, 100);
    auto chunk = accepted.chunks->BeginChunk();
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->GetSize(), 14);
    chunk.reset();
    EXPECT_EQ(accepted.chunks->BeginChunk(), nullptr); // the limit is met before the next header
    EXPECT_FALSE(accepted.chunks->HasError());

    // A header cut short by the limit means the data were truncated, as a header cut by the end of the data does.
    for (std::int32_t cut = 21; cut < 26; ++cut)
    {
        const std::string twoChunks = Bytes({1, 0, 14, 0, 0, 0}) + std::string(14, 'x') + Bytes({2, 0, 0, 0, 0, 0});
        MemoryChunkReader reader(twoChunks, cut);
        // The returned handle is a temporary, released at the end of the statement, so the reader
        // has skipped the payload when the next line peeks. Limits 21 to 25 then leave 1 to 5
        // bytes of the 6-byte header.
        ASSERT_NE(reader.chunks->BeginChunk(), nullptr) << cut;
        EXPECT_EQ(reader.chunks->PeekChunkId(nullptr), ChunkIdEnd) << cut;
        EXPECT_EQ(reader.chunks->BeginChunk(), nullptr) << cut;
        EXPECT_TRUE(reader.chunks->HasError()) << cut;
    }

    // One byte more than above: 6 + 15 = 21 exceeds 20, so the chunk is refused although its data
    // are all there.
    const std::string tooLong = Bytes({1, 0, 15, 0, 0, 0}) + std::string(15, 'x');
    MemoryChunkReader refused(tooLong, 20, 100);
    EXPECT_EQ(refused.chunks->BeginChunk(), nullptr);
    EXPECT_TRUE(refused.chunks->HasError());
    EXPECT_EQ(refused.bytes.GetPosition(), 100); // position restored
}

TEST_F(ChunkTest, EndOfDataBeforeAHeaderIsNoErrorButACutHeaderIs)
{
    MemoryChunkReader emptyData("");
    EXPECT_EQ(emptyData.chunks->BeginChunk(), nullptr);
    EXPECT_FALSE(emptyData.chunks->HasError());

    // Truncated data: 2 of the 6 header bytes.
    MemoryChunkReader shortHeader(Bytes({1, 0}));
    EXPECT_EQ(shortHeader.chunks->BeginChunk(), nullptr);
    EXPECT_TRUE(shortHeader.chunks->HasError());

    // Even a single byte of a header counts as cut; only no byte at all is a normal end.
    MemoryChunkReader oneByte(Bytes({1}));
    EXPECT_EQ(oneByte.chunks->BeginChunk(), nullptr);
    EXPECT_TRUE(oneByte.chunks->HasError());

    BrokenInput broken;
    // A length of 0 means that no limit is set.
    auto chunks = CreateChunkInputStream(broken, 0);
    EXPECT_EQ(chunks->BeginChunk(), nullptr);
    EXPECT_TRUE(chunks->HasError());
}

TEST_F(ChunkTest, BadSizesAreReadErrors)
{
    struct Case
    {
        const char* name;
        std::string data;
    };
    // FF FF FF FF is -1 and FE FF FF FF is -2. In the second case the parent has 10 - 6 = 4 bytes
    // left for a child that declares 8; data after the parent must not make up for that. In the
    // third the parent's 4 bytes cannot hold a 6-byte header.
    const Case cases[] = {
        {"negative size", Bytes({1, 0, 0xFF, 0xFF, 0xFF, 0xFF}) + "abcd"},
        {"child overruns parent",
         Bytes({1, 0, 10, 0, 0, 0}) + Bytes({2, 0, 8, 0, 0, 0}) + "abcd" + "more data after the parent"},
        {"child header overruns parent", Bytes({1, 0, 4, 0, 0, 0}) + Bytes({2, 0, 0, 0, 0, 0}) + "pad"},
        {"negative child size", Bytes({1, 0, 10, 0, 0, 0}) + Bytes({2, 0, 0xFE, 0xFF, 0xFF, 0xFF}) + "abcd"},
    };
    for (const Case& c : cases)
    {
        MemoryChunkReader reader(c.data);
        std::shared_ptr<IInputChunk> parent;
        // Byte 6 is the start of the second header, where nested cases have id 2; their parent is
        // opened first so that the bad chunk is the child. The negative-size case has only 10
        // bytes and skips this.
        if (c.data.size() > 12 && c.data[6] == 2)
        {
            parent = reader.chunks->BeginChunk();
            ASSERT_NE(parent, nullptr) << c.name;
        }
        EXPECT_EQ(reader.chunks->BeginChunk(), nullptr) << c.name;
        EXPECT_TRUE(reader.chunks->HasError()) << c.name;
    }
}

TEST_F(ChunkTest, SizesPastTheEndOfTheDataAreRefusedWithoutALength)
{
    // Without a length a declared size is checked against the data themselves, so no reader sizes anything by a
    // payload that is not there: a few bytes declaring almost 2 GiB are refused before anything is read.
    struct Case
    {
        const char* name;
        std::string data;
        std::int32_t maxLength;
    };
    // The first case has 99 of 100 bytes. The second declares 0x7FFFFF00, which is positive, so a
    // test for negative sizes would let it through. In the third the given length of 1000 allows
    // the chunk but the data do not.
    const Case cases[] = {
        {"one byte short", Bytes({1, 0, 100, 0, 0, 0}) + std::string(99, 'x'), 0},
        {"almost 2 GiB", Bytes({1, 0, 0x00, 0xFF, 0xFF, 0x7F}) + "abcd", 0},
        {"a length longer than the data", Bytes({1, 0, 100, 0, 0, 0}) + "abc", 1000},
    };
    for (const Case& c : cases)
    {
        // Takes the place of the quiet logger here, so that the error message can be counted and
        // read.
        TestSupport::ScopedCaptureLogger log;
        MemoryChunkReader reader(c.data, c.maxLength, 10);
        EXPECT_EQ(reader.chunks->BeginChunk(), nullptr) << c.name;
        EXPECT_TRUE(reader.chunks->HasError()) << c.name;
        // The header was read to learn the size, so the position has to be put back to the start
        // after the refusal.
        EXPECT_EQ(reader.bytes.GetPosition(), 10) << c.name;
        ASSERT_EQ(log.Messages().size(), 1u) << c.name;
        EXPECT_NE(log.Messages()[0].find(L"running past the end of the data"), std::wstring::npos) << c.name;
    }

    // A payload that ends exactly at the end of the data is read whole, the chunks inside it as well.
    const std::string nested = Bytes({1, 0, 10, 0, 0, 0}) + Bytes({2, 0, 4, 0, 0, 0}) + "abcd";
    // The parent's 10 bytes are the child's header and its 4 bytes, so both chunks end together
    // with the data.
    MemoryChunkReader reader(nested, 0, 10);
    auto parent = reader.chunks->BeginChunk();
    ASSERT_NE(parent, nullptr);
    auto child = reader.chunks->BeginChunk();
    ASSERT_NE(child, nullptr);
    char data[4];
    EXPECT_EQ(child->Read(data, 4), 4);
    EXPECT_EQ(std::string(data, 4), "abcd");
    child.reset();
    parent.reset();
    EXPECT_EQ(reader.chunks->BeginChunk(), nullptr);
    EXPECT_FALSE(reader.chunks->HasError());
}

TEST(BitPacking, PacksLeastSignificantBitFirst)
{
    const std::vector<bool> bits = {true, false, true, true, false, false, false, false, false, true};
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(PackBits(bits, bytes), 10u);
    // Bits 0, 2 and 3 give 1 + 4 + 8 = 0x0D. Bit 9 is bit 1 of the second byte, 0x02, whose unused
    // upper bits stay zero.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x0D, 0x02}));
    std::vector<bool> back;
    EXPECT_TRUE(UnpackBits(bytes, 10, back));
    EXPECT_EQ(back, bits);
    // Packing no bits also empties the output, so bytes from an earlier call do not remain.
    EXPECT_EQ(PackBits({}, bytes), 0u);
    EXPECT_TRUE(bytes.empty());

    // A count that claims more bits than the bytes hold is refused.
    back = {true};
    // Nine bits need two bytes. The output is emptied even on failure, so the old value set above
    // must be gone.
    EXPECT_FALSE(UnpackBits({0xFF}, 9, back));
    EXPECT_TRUE(back.empty());
    // Rounding this count up to bytes in 32 bits would wrap: 0xFFFFFFFF + 7 becomes 6, and 6 / 8
    // is 0 bytes, which an empty input would satisfy.
    EXPECT_FALSE(UnpackBits({}, 0xFFFFFFFFu, back));
    EXPECT_TRUE(UnpackBits({0xFF}, 8, back));
    EXPECT_EQ(back.size(), 8u);
}

} // namespace ChunkStreamsTests
