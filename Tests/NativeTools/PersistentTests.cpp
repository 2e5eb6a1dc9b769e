// Persistent objects: the registry, the exact bytes of a small object tree, round trips and bad data.
#include "ChunkTestSupport.h"
#include "LogTestSupport.h"

#include "NativeTools/GlobalLogger.h"
#include "NativeTools/Logger.h"
#include "NativeTools/Persistent.h"
#include "NativeTools/StringTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <thread>

namespace PersistentTests
{

using namespace Zantiv;
using TestSupport::Hex;
using TestSupport::MemoryChunkReader;
using TestSupport::MemoryChunkWriter;

namespace
{

constexpr std::uint32_t LeafId = 0x100;
constexpr std::uint32_t GroupId = 0x101;
constexpr std::uint32_t UnregisteredId = 0x1FF;

/// A value in chunk 1.
class Leaf final : public IPersistent
{
public:
    std::uint32_t GetPersistentId() const override { return LeafId; }
    bool SaveChunks(IChunkOutputStream& stream) override { return WriteChunk(stream, 1, value); }
    bool LoadChunk(IInputChunk& chunk) override { return chunk.GetId() != 1 || chunk.Read(&value, 4) == 4; }
    std::int32_t value = 0;
};

/// A name in chunk 1 and children in chunk 2.
class Group final : public IPersistent
{
public:
    std::uint32_t GetPersistentId() const override { return GroupId; }
    bool SaveChunks(IChunkOutputStream& stream) override
    {
        {
            auto chunk = stream.BeginChunk(1);
            if (!chunk || !chunk->Write(name.data(), static_cast<int>(name.size())))
                return false;
        }
        auto chunk = stream.BeginChunk(2);
        return chunk && WritePersistentArray(*chunk, children);
    }
    bool LoadChunk(IInputChunk& chunk) override
    {
        if (chunk.GetId() == 1)
        {
            // Read in pieces: a declared size is not trusted for an allocation.
            name.clear();
            char piece[64];
            std::int32_t n;
            while ((n = chunk.Read(piece, sizeof piece)) > 0)
                name.append(piece, static_cast<std::size_t>(n));
            return static_cast<std::int32_t>(name.size()) == chunk.GetSize();
        }
        if (chunk.GetId() == 2)
            return ReadPersistentArray(chunk, children);
        return true;
    }
    std::string name;
    std::vector<std::shared_ptr<IPersistent>> children;
};

class Unregistered : public IPersistent
{
public:
    std::uint32_t GetPersistentId() const override { return UnregisteredId; }
    bool SaveChunks(IChunkOutputStream& stream) override { return WriteChunk(stream, 1, std::uint32_t(1)); }
};

void RegisterTestClasses()
{
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            IPersistent::Register(LeafId, [] { return std::shared_ptr<IPersistent>(std::make_shared<Leaf>()); });
            IPersistent::Register(GroupId, [] { return std::shared_ptr<IPersistent>(std::make_shared<Group>()); });
        });
}

std::shared_ptr<IPersistent> MakeLeaf(std::int32_t value)
{
    auto leaf = std::make_shared<Leaf>();
    leaf->value = value;
    return leaf;
}

std::shared_ptr<Group> MakeTree()
{
    auto group = std::make_shared<Group>();
    group->name = "g";
    group->children = {MakeLeaf(7), nullptr, MakeLeaf(9)};
    return group;
}

// The saved bytes of MakeTree().
const char* const TreeHex = "000004000000"
                            "01010000" // chunk 0: persistent id 0x101
                            "010001000000"
                            "67"           // chunk 1: name "g"
                            "020048000000" // chunk 2: children, 72 bytes
                            "000004000000"
                            "03000000"     //   count 3
                            "010014000000" //   element 0
                            "000004000000"
                            "00010000"
                            "010004000000"
                            "07000000"
                            "020004000000"
                            "00000000"     //   element 1: empty
                            "010014000000" //   element 2
                            "000004000000"
                            "00010000"
                            "010004000000"
                            "09000000";

class PersistentTest : public ::testing::Test
{
protected:
    PersistentTest()
        : manager_(GetAssertLogger(), nullptr)
        , scoped_(&manager_)
    {
        manager_.stackDepth = 0;
        quiet_.threshold = Log::Level::None;
        Log::SetLogger(&quiet_);
        RegisterTestClasses();
    }
    ~PersistentTest() override { Log::SetLogger(nullptr); }

    AssertManager manager_;
    TestSupport::ScopedAssertManager scoped_;
    Log::Logger quiet_;
};

std::string ReadFixture(const char* name)
{
    std::ifstream file(std::string(HV_TEST_DATA_DIR) + "/NativeTools/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ExpectTree(const std::shared_ptr<IPersistent>& object)
{
    auto* group = dynamic_cast<Group*>(object.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name, "g");
    ASSERT_EQ(group->children.size(), 3u);
    auto* first = dynamic_cast<Leaf*>(group->children[0].get());
    auto* third = dynamic_cast<Leaf*>(group->children[2].get());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(group->children[1], nullptr);
    EXPECT_EQ(third->value, 9);
}

} // namespace

TEST_F(PersistentTest, SmallTreeBytesAndRoundTrip)
{
    MemoryChunkWriter writer;
    ASSERT_TRUE(MakeTree()->Save(*writer.chunks));
    EXPECT_FALSE(writer.chunks->HasError());
    EXPECT_EQ(Hex(writer.Bytes()), TreeHex);

    MemoryChunkReader reader(writer.Bytes());
    ExpectTree(IPersistent::Create(*reader.chunks));

    // The same bytes kept as a file read back the same.
    const std::string fixture = ReadFixture("small_tree.chunks");
    EXPECT_EQ(Hex(fixture), TreeHex);
    MemoryChunkReader fromFile(fixture);
    ExpectTree(IPersistent::Create(*fromFile.chunks));
}

TEST_F(PersistentTest, SaveInItsOwnChunkAndCreateWithAFactory)
{
    MemoryChunkWriter writer;
    ASSERT_TRUE(MakeLeaf(5)->Save(*writer.chunks, 9));
    WriteChunk(*writer.chunks, 3, std::uint32_t(77));
    EXPECT_EQ(Hex(writer.Bytes()), "090014000000"
                                   "00000400000000010000"
                                   "01000400000005000000"
                                   "0300040000004D000000");

    MemoryChunkReader reader(writer.Bytes());
    {
        auto chunk = reader.chunks->BeginChunk();
        ASSERT_EQ(chunk->GetId(), 9);
        auto leaf = IPersistent::Create(*reader.chunks);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(static_cast<Leaf*>(leaf.get())->value, 5);
    }
    // With a factory the id chunk is not needed: the next chunks are loaded directly.
    auto leaf =
        IPersistent::Create(*reader.chunks, [] { return std::shared_ptr<IPersistent>(std::make_shared<Leaf>()); });
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(static_cast<Leaf*>(leaf.get())->value, 0); // chunk 3 is skipped
}

TEST_F(PersistentTest, Registry)
{
    EXPECT_FALSE(IPersistent::Register(LeafId, [] { return std::shared_ptr<IPersistent>(); }));
    // clang-format off
    EXPECT_STREQ(manager_.GetLastFailure()->condition.get(), "Registry().count( persistentId ) == 0");
    // clang-format on
    EXPECT_NE(IPersistent::GetFactory(LeafId)(), nullptr); // the first registration stays
    EXPECT_EQ(IPersistent::GetFactory(UnregisteredId), nullptr);

    MemoryChunkWriter writer;
    Unregistered object;
    EXPECT_FALSE(object.Save(*writer.chunks));
    EXPECT_TRUE(writer.Bytes().empty());
    // clang-format off
    EXPECT_STREQ(manager_.GetLastFailure()->condition.get(), "GetFactory( GetPersistentId() )");
    // clang-format on
}

TEST_F(PersistentTest, RegistryIsSafeFromSeveralThreads)
{
    std::vector<std::thread> threads;
    std::atomic<int> registered{0};
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [t, &registered]
            {
                for (std::uint32_t i = 0; i < 200; ++i)
                {
                    const std::uint32_t id = 0x10000 + static_cast<std::uint32_t>(t) * 1000 + i;
                    if (IPersistent::Register(id,
                                              [] { return std::shared_ptr<IPersistent>(std::make_shared<Leaf>()); }))
                        ++registered;
                    EXPECT_NE(IPersistent::GetFactory(id), nullptr);
                    IPersistent::GetFactory(LeafId);
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(registered.load(), 800);
}

TEST_F(PersistentTest, BadDataGivesNoObject)
{
    struct Case
    {
        const char* name;
        const char* hex;
    };
    const Case cases[] = {
        {"no data", ""},
        {"first chunk is not the id", "01000400000001010000"},
        {"id chunk too short", "0000020000000101"},
        {"unknown id", "000004000000FF010000"},
        {"array count larger than the elements", "000004000000010100000200140000000000040000004042"
                                                 "0F00"
                                                 "020004000000"
                                                 "00000000"},
        {"element chunk that is not an object", "000004000000010100000200100000000000040000000100000001000000"},
        {"child running past its parent", "000004000000010100000200060000000000FF0000000100"},
    };
    for (const Case& c : cases)
    {
        MemoryChunkReader reader(FromHexString(c.hex));
        EXPECT_EQ(IPersistent::Create(*reader.chunks), nullptr) << c.name;
    }
}

TEST_F(PersistentTest, TruncatedOrCorruptedTreesNeverCrash)
{
    MemoryChunkWriter writer;
    ASSERT_TRUE(MakeTree()->Save(*writer.chunks));
    const std::string bytes = writer.Bytes();
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        MemoryChunkReader reader(bytes.substr(0, length));
        auto object = IPersistent::Create(*reader.chunks);
        if (object != nullptr)
        {
            // Only a cut between whole chunks can load, and then with fewer parts.
            EXPECT_TRUE(reader.chunks->GetDepth() == 0);
        }
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        for (int value : {0x00, 0x7F, 0x80, 0xFF})
        {
            std::string corrupt = bytes;
            corrupt[i] = static_cast<char>(value);
            MemoryChunkReader reader(corrupt);
            IPersistent::Create(*reader.chunks);
            EXPECT_EQ(reader.chunks->GetDepth(), 0);
        }
    }
}

} // namespace PersistentTests
