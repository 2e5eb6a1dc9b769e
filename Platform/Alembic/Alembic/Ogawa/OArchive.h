// Writing side of the Ogawa container: appends data and group blocks to a temporary file beside the target, then
// writes the root reference, marks the file frozen and renames it into place.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Alembic/Util/Foundation.h"
#include "Platform/AtomicSave/AtomicFileWriter.h"

namespace Alembic
{
namespace Ogawa
{

// Reference bit of a data block; group references have it clear.
const Util::uint64_t kDataBit = 0x8000000000000000ULL;
// Reference of a group that has no children.
const Util::uint64_t kEmptyGroup = 0;
// Reference of a data block of no bytes.
const Util::uint64_t kEmptyData = kDataBit;

class OArchive
{
public:
    // Creates a temporary file beside fileName and writes the container header. Throws Util::Exception when the
    // file cannot be created.
    explicit OArchive(const std::string& fileName);
    // Without a successful close, removes the temporary file and leaves the target untouched.
    ~OArchive();

    OArchive(const OArchive&) = delete;
    OArchive& operator=(const OArchive&) = delete;

    // Appends a data block made of the given pieces and returns its reference (kEmptyData for no bytes).
    // Throws Util::Exception on an I/O failure.
    Util::uint64_t writeData(const std::vector<std::pair<const void*, std::size_t>>& pieces);
    Util::uint64_t writeData(const void* data, std::size_t size) { return writeData({{data, size}}); }
    // Appends a group block and returns its reference (kEmptyGroup for no children). Throws on an I/O failure.
    Util::uint64_t writeGroup(const std::vector<Util::uint64_t>& children);

    // True when the data block at reference ref (written before) holds, after its first skip bytes, exactly the
    // concatenation of the pieces; the empty block (kEmptyData) equals pieces of no bytes. Throws Util::Exception
    // when the block cannot be read back.
    bool dataEquals(Util::uint64_t ref, std::size_t skip,
                    const std::vector<std::pair<const void*, std::size_t>>& pieces);

    // Stores the root group reference, marks the file frozen, flushes it to the disk and renames it onto the target.
    // Throws Util::Exception on an I/O failure (the temporary file is then removed).
    void close(Util::uint64_t rootGroup);
    // Removes the temporary file; the target is not touched. Never fails.
    void abandon();

    bool isOpen() const { return file_.IsOpen(); }
    const std::string& getFileName() const { return fileName_; }

private:
    void append(const void* data, std::size_t size);
    // Writes size bytes at the end of the file. Throws Util::Exception (the temporary file removed) on failure.
    void writeAll(const void* data, std::size_t size);
    void flush();
    void writeAt(Util::uint64_t offset, const void* data, std::size_t size);
    // Reads size bytes written at offset, from the file or from the bytes not written out yet.
    void readBack(Util::uint64_t offset, void* data, std::size_t size);
    [[noreturn]] void fail(const std::string& what);

    std::string fileName_;
    Zantiv::AtomicFileWriter file_;
    Util::uint64_t position_ = 0;
    std::vector<char> buffer_;
};

} // namespace Ogawa
} // namespace Alembic
