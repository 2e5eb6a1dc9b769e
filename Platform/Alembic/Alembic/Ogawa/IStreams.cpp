#include "Alembic/Ogawa/IStreams.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Alembic
{
namespace Ogawa
{

IStreams::IStreams(const std::string& fileName)
    : fileName_(fileName)
{
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
    {
        const std::string reason = std::strerror(errno);
        ABC_THROW("Could not open Alembic file \"" << fileName << "\": " << reason);
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd_);
        fd_ = -1;
        ABC_THROW("\"" << fileName << "\" is not a regular file");
    }
    size_ = static_cast<Util::uint64_t>(st.st_size);
}

IStreams::~IStreams()
{
    if (fd_ >= 0)
    {
        ::close(fd_);
    }
}

void IStreams::read(Util::uint64_t offset, void* into, std::size_t size) const
{
    if (offset > size_ || size > size_ - offset)
    {
        ABC_THROW("Damaged Alembic file \"" << fileName_ << "\": read of " << size << " bytes at offset " << offset
                                            << " passes the end of the file (" << size_ << " bytes)");
    }
    char* p = static_cast<char*>(into);
    while (size > 0)
    {
        const ssize_t n = ::pread(fd_, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            ABC_THROW("Reading Alembic file \"" << fileName_ << "\" failed at offset " << offset);
        }
        p += n;
        offset += static_cast<Util::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
}

} // namespace Ogawa
} // namespace Alembic
