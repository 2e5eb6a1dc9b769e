#include "Alembic/Ogawa/OArchive.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Alembic
{
namespace Ogawa
{

namespace
{
const std::size_t kBufferSize = 1 << 20;
std::atomic<unsigned> g_tempCounter{0};
} // namespace

OArchive::OArchive(const std::string& fileName)
    : fileName_(fileName)
{
    if (fileName.empty())
    {
        ABC_THROW("Cannot create an Alembic archive with an empty file name");
    }
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt)
    {
        tempName_ = fileName + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
        fd_ = ::open(tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
        {
            break;
        }
    }
    if (fd_ < 0)
    {
        const std::string reason = std::strerror(errno);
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
    const std::string reason = std::strerror(errno);
    abandon();
    ABC_THROW("Writing Alembic file \"" << fileName_ << "\" failed (" << what << "): " << reason);
}

void OArchive::writeAll(const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            fail("write");
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
}

void OArchive::flush()
{
    writeAll(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void OArchive::append(const void* data, std::size_t size)
{
    if (fd_ < 0)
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
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t n = ::pwrite(fd_, p, size, static_cast<off_t>(offset));
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            fail("pwrite");
        }
        p += n;
        offset += static_cast<Util::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
}

void OArchive::close(Util::uint64_t rootGroup)
{
    if (fd_ < 0)
    {
        ABC_THROW("Alembic file \"" << fileName_ << "\" is no longer open for writing");
    }
    flush();
    writeAt(8, &rootGroup, 8);
    const unsigned char frozen = 0xff;
    writeAt(5, &frozen, 1);
    if (::close(fd_) != 0)
    {
        fd_ = -1;
        fail("close");
    }
    fd_ = -1;
    if (::rename(tempName_.c_str(), fileName_.c_str()) != 0)
    {
        const std::string reason = std::strerror(errno);
        ::unlink(tempName_.c_str());
        tempName_.clear();
        ABC_THROW("Could not move the finished Alembic file onto \"" << fileName_ << "\": " << reason);
    }
    tempName_.clear();
}

void OArchive::abandon()
{
    if (fd_ >= 0)
    {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempName_.empty())
    {
        ::unlink(tempName_.c_str());
        tempName_.clear();
    }
}

} // namespace Ogawa
} // namespace Alembic
