/*
 * Checks that damaged archives are reported as errors, by reading them completely through
 * ReadFailure, which turns an exception from DumpArchive into text. One test patches chosen fields
 * of a stored file and expects a particular message for each. Another truncates a generated
 * archive at many lengths and changes its bytes one at a time. The last goes the other way: a
 * valid archive with its blocks in a different order must give the same dump.
 */
#include <cstring>
#include <filesystem>

#include "ArchiveDump.h"
#include "SampleArchives.h"

namespace DamagedFileTest
{

using namespace Alembic::AbcGeom;
using namespace AlembicTest;

namespace
{
// Reads the whole file; returns the error text, or empty when everything could be read.
std::string ReadFailure(const std::string& path)
{
    // The dump text is dropped, since only a thrown exception matters here. Anything not derived
    // from std::exception passes through and fails the calling test.
    try
    {
        DumpArchive(path);
        return std::string();
    }
    catch (const std::exception& e)
    {
        // An empty string means success, so an exception without text needs a placeholder to count
        // as a failure.
        return e.what()[0] ? e.what() : "(empty message)";
    }
}

// T sets how many bytes are overwritten, so callers name it explicitly. The range from offset to
// offset + sizeof(T) must lie inside the vector. Copying bytes also works at unaligned offsets
// such as 0x429.
template <class T>
void Patch(std::vector<std::uint8_t>& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}
} // namespace

TEST(AlembicDamagedFiles, NamedDamageFailsWithAClearMessage)
{
    const std::vector<std::uint8_t> golden = ReadBytes(DataFile("worked_example.abc"));
    // The offsets in the table fit only this exact file, so a data file of another size stops the
    // test here.
    ASSERT_EQ(golden.size(), 1424u);
    ScratchFolder folder;
    struct Case
    {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        // A part of the expected error text, not the whole of it.
        const char* message;
    };
    // Offsets count from the start of the file. The root group's child count is at 0x558 (1368),
    // so cutting the file to 1000 bytes leaves the root reference pointing outside. The group at
    // 0x268 has its count there and its first reference at 0x270, so writing 0x268 into that
    // reference makes the group its own child. In the two header bytes the upper four bits matter:
    // 0x90 gives metadata index 9 and 0xe1 gives type code 14.
    const std::vector<Case> cases = {
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, "wrong magic"},
        {"HDF5 signature",
         [](auto& b)
         {
             // The HDF5 signature also replaces the Ogawa magic, so it has to be recognised before
             // the general "wrong magic" error is given.
             const unsigned char sig[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1a, '\n'};
             std::memcpy(b.data(), sig, 8);
         },
         "HDF5 Alembic archives are not supported"},
        {"not cleanly closed", [](auto& b) { b[5] = 0; }, "not cleanly closed"},
        {"container version 2", [](auto& b) { b[7] = 2; }, "container version 2"},
        {"truncated", [](auto& b) { b.resize(1000); }, "outside the file"},
        {"root past the end", [](auto& b) { Patch<std::uint64_t>(b, 8, 0x100000); }, "outside the file"},
        {"five root children", [](auto& b) { Patch<std::uint64_t>(b, 0x558, 5); }, "Invalid Alembic file"},
        {"layout version 1", [](auto& b) { Patch<std::int32_t>(b, 0x18, 1); }, "layout version 1"},
        {"library version 9998", [](auto& b) { Patch<std::int32_t>(b, 0x24, 9998); }, "library version 9998"},
        {"huge group count", [](auto& b) { Patch<std::uint64_t>(b, 0x268, 0xffffffffffffULL); }, "children"},
        {"reference into the header", [](auto& b) { Patch<std::uint64_t>(b, 0x570, 5); }, "group reference"},
        {"group referencing itself", [](auto& b) { Patch<std::uint64_t>(b, 0x270, 0x268); }, "group reference"},
        {"data size past the end", [](auto& b) { Patch<std::uint64_t>(b, 0x28, 1ULL << 40); }, "more than the file"},
        {"metadata index beyond the table", [](auto& b) { b[0x20f] = 0x90; }, "metadata index 9"},
        {"unknown value type", [](auto& b) { b[0x20d] = 0xe1; }, "unknown value type code 14"},
        {"more samples than stored",
         [](auto& b)
         {
             b[0x21d] = 0x30;
             b[0x220] = 3;
         },
         "its header needs"},
        {"time sampling with huge time count", [](auto& b) { Patch<std::uint32_t>(b, 0x429, 0xffffffffu); },
         "stored times"},
        {"scalar sample of the wrong size", [](auto& b) { Patch<std::uint64_t>(b, 0xa8, 19); }, "expected 20"},
        {"object name length past the block", [](auto& b) { Patch<std::uint32_t>(b, 0x312 + 8, 1000); }, "cut short"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh copy per case, so that damage does not add up.
        std::vector<std::uint8_t> bytes = golden;
        c.damage(bytes);
        const std::string path = folder.File("damaged.abc");
        WriteBytes(path, bytes);
        const std::string failure = ReadFailure(path);
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;

        // Under the quiet policy the factory gives an invalid archive or the damage shows as invalid objects.
        Alembic::AbcCoreFactory::IFactory factory;
        // Must be set before getArchive, which would otherwise throw on the cases that fail at
        // opening.
        factory.setPolicy(ErrorHandler::kQuietNoopPolicy);
        Alembic::AbcCoreFactory::IFactory::CoreType core;
        IArchive archive = factory.getArchive(path, core);
        if (!archive.valid())
        {
            // No core accepted the file, so the type is unknown and the reason is found only in
            // the invalid archive's log.
            EXPECT_EQ(core, Alembic::AbcCoreFactory::IFactory::kUnknown);
            EXPECT_FALSE(archive.getErrorHandler().getErrorLog().empty());
        }
    }
}

TEST(AlembicDamagedFiles, EveryTruncationAndByteChangeFailsCleanly)
{
    ScratchFolder folder;
    const std::string original = folder.File("rich.abc");
    WriteRichArchive(original);
    const std::vector<std::uint8_t> bytes = ReadBytes(original);
    // The undamaged file has to be readable, or the failures counted below would prove nothing.
    ASSERT_TRUE(ReadFailure(original).empty()) << ReadFailure(original);
    // Thousands of small files are written: in memory when the machine offers it.
    const ScratchFolder memory(std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path(),
                               "alembic-damaged");
    const std::string path = memory.File("damaged.abc");

    // Starts with an empty file and stops short of the full length. As 7 and 8 have no common
    // factor, the cuts fall at all positions within an 8-byte word.
    for (std::size_t length = 0; length < bytes.size(); length += 7)
    {
        WriteBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(length)));
        EXPECT_FALSE(ReadFailure(path).empty()) << "truncated to " << length;
    }
    // Byte changes may leave a readable file (a changed value); they must never crash, hang or exhaust memory.
    std::size_t failures = 0;
    for (std::size_t offset = 0; offset < bytes.size(); ++offset)
    {
        // Tries a large value and a flip of the lowest bit: 0x40 becomes 0xff and then 0x41. A
        // byte that is already 0xff is tried only as 0xfe.
        for (std::uint8_t value : {std::uint8_t(0xff), std::uint8_t(bytes[offset] ^ 0x01)})
        {
            if (value == bytes[offset])
            {
                continue;
            }
            std::vector<std::uint8_t> damaged = bytes;
            damaged[offset] = value;
            WriteBytes(path, damaged);
            failures += ReadFailure(path).empty() ? 0 : 1;
        }
    }
    // Guards against a reader that ignores damage. With up to two changes per byte, a file of 4000
    // bytes gives nearly 8000 attempts, of which more than 1000 must fail.
    EXPECT_GT(failures, bytes.size() / 4);
}

TEST(AlembicDamagedFiles, ParentsFirstLayoutWithoutSharingReadsTheSame)
{
    ScratchFolder folder;
    const std::string original = folder.File("rich.abc");
    const std::string relaid = folder.File("relaid.abc");
    WriteRichArchive(original);
    RelayoutParentsFirst(original, relaid);
    const std::vector<std::uint8_t> bytes = ReadBytes(relaid);
    std::uint64_t root = 0;
    // The root reference is the 8 bytes at offset 8. The value 16 means that the root group
    // follows the 16-byte header directly, so parents do come first.
    std::memcpy(&root, bytes.data() + 8, 8);
    EXPECT_EQ(root, 16u);
    // If the bytes were equal, comparing the dumps would show nothing about the layout.
    EXPECT_NE(ReadBytes(original), bytes);
    const std::string a = DumpArchive(original);
    EXPECT_EQ(a, DumpArchive(relaid));
    // Makes sure the two equal dumps have real content.
    EXPECT_NE(a.find("/groom/hair"), std::string::npos);
}

} // namespace DamagedFileTest
