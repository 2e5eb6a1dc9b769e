#include "Alembic/Ogawa/OArchive.h"

#include <algorithm>
#include <cstring>

namespace Alembic
{
namespace Ogawa
{

namespace
{
const std::size_t kBufferSize = 1 << 20;
} // namespace

OArchive::OArchive(const std::string& fileName)
    : fileName_(fileName)
    , file_(fileName)
{
    if (fileName.empty())
    {
        ABC_THROW("Cannot create an Alembic archive with an empty file name");
    }
    if (!file_.Open())
    {
        const std::string reason = std::strerror(file_.ErrorCode());
        ABC_THROW("Could not create Alembic file \"" << fileName << "\": " << reason);
    }
    buffer_.reserve(kBufferSize);
    const unsigned char header[16] = {'O', 'g', 'a', 'w', 'a', 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    append(header, sizeof(header));
}

OArchive::~OArchive()
{
    abandon();
}

void OArchive::fail(const std::string& what)
{
    const std::string reason = std::strerror(file_.ErrorCode());
    abandon();
    ABC_THROW("Writing Alembic file \"" << fileName_ << "\" failed (" << what << "): " << reason);
}

void OArchive::writeAll(const void* data, std::size_t size)
{
    if (!file_.Write(data, size))
    {
        fail("write");
    }
}

void OArchive::flush()
{
    writeAll(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void OArchive::append(const void* data, std::size_t size)
{
    if (!file_.IsOpen())
    {
        ABC_THROW("Alembic file \"" << fileName_ << "\" is no longer open for writing");
    }
    position_ += size;
    if (buffer_.size() + size > kBufferSize)
    {
        flush();
        if (size >= kBufferSize)
        {
            // Large blocks go straight to the file without a copy.
            writeAll(data, size);
            return;
        }
    }
    const char* p = static_cast<const char*>(data);
    buffer_.insert(buffer_.end(), p, p + size);
}

Util::uint64_t OArchive::writeData(const std::vector<std::pair<const void*, std::size_t>>& pieces)
{
    Util::uint64_t size = 0;
    for (const auto& piece : pieces)
    {
        size += piece.second;
    }
    if (size == 0)
    {
        return kEmptyData;
    }
    const Util::uint64_t offset = position_;
    append(&size, 8);
    for (const auto& piece : pieces)
    {
        if (piece.second)
        {
            append(piece.first, piece.second);
        }
    }
    return offset | kDataBit;
}

Util::uint64_t OArchive::writeGroup(const std::vector<Util::uint64_t>& children)
{
    if (children.empty())
    {
        return kEmptyGroup;
    }
    const Util::uint64_t offset = position_;
    const Util::uint64_t count = children.size();
    append(&count, 8);
    append(children.data(), children.size() * 8);
    return offset;
}

void OArchive::writeAt(Util::uint64_t offset, const void* data, std::size_t size)
{
    if (!file_.WriteAt(offset, data, size))
    {
        fail("pwrite");
    }
}

void OArchive::readBack(Util::uint64_t offset, void* data, std::size_t size)
{
    if (offset > position_ || size > position_ - offset)
    {
        ABC_THROW("Alembic file \"" << fileName_ << "\": cannot read back " << size << " bytes at " << offset
                                    << ", past the " << position_ << " written");
    }
    // The file holds everything before the buffered bytes.
    const Util::uint64_t flushed = position_ - buffer_.size();
    char* out = static_cast<char*>(data);
    if (offset < flushed)
    {
        const std::size_t fromFile = static_cast<std::size_t>(std::min<Util::uint64_t>(size, flushed - offset));
        if (!file_.ReadAt(offset, out, fromFile))
        {
            fail("pread");
        }
        out += fromFile;
        offset += fromFile;
        size -= fromFile;
    }
    if (size > 0)
    {
        std::memcpy(out, buffer_.data() + (offset - flushed), size);
    }
}

bool OArchive::dataEquals(Util::uint64_t ref, std::size_t skip,
                          const std::vector<std::pair<const void*, std::size_t>>& pieces)
{
    Util::uint64_t total = 0;
    for (const auto& piece : pieces)
    {
        total += piece.second;
    }
    if (ref == kEmptyData)
    {
        return total == 0;
    }
    const Util::uint64_t offset = ref & ~kDataBit;
    Util::uint64_t size = 0;
    readBack(offset, &size, 8);
    if (size != skip + total)
    {
        return false;
    }
    // Compared a slice at a time, so that a large block needs no copy of its own.
    constexpr std::size_t kSlice = 1 << 16;
    std::vector<char> stored(static_cast<std::size_t>(std::min<Util::uint64_t>(total, kSlice)));
    Util::uint64_t at = offset + 8 + skip;
    for (const auto& piece : pieces)
    {
        const char* expected = static_cast<const char*>(piece.first);
        for (std::size_t done = 0; done < piece.second;)
        {
            const std::size_t n = std::min(kSlice, piece.second - done);
            readBack(at, stored.data(), n);
            if (std::memcmp(stored.data(), expected + done, n) != 0)
            {
                return false;
            }
            done += n;
            at += n;
        }
    }
    return true;
}

void OArchive::close(Util::uint64_t rootGroup)
{
    if (!file_.IsOpen())
    {
        ABC_THROW("Alembic file \"" << fileName_ << "\" is no longer open for writing");
    }
    flush();
    writeAt(8, &rootGroup, 8);
    const unsigned char frozen = 0xff;
    writeAt(5, &frozen, 1);
    if (!file_.Commit())
    {
        ABC_THROW("Could not move the finished Alembic file onto \"" << fileName_ << "\": " << file_.ErrorText());
    }
}

void OArchive::abandon()
{
    file_.Abandon();
}

} // namespace Ogawa
} // namespace Alembic
