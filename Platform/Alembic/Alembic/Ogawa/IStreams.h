// Bounds-checked reads from an open Ogawa file; safe to use from several threads at once.
#pragma once

#include <string>

#include "Alembic/Util/Foundation.h"

namespace Alembic
{
namespace Ogawa
{

class IStreams
{
public:
    // Opens fileName for reading. Throws Util::Exception when it cannot be opened.
    explicit IStreams(const std::string& fileName);
    ~IStreams();

    IStreams(const IStreams&) = delete;
    IStreams& operator=(const IStreams&) = delete;

    const std::string& getFileName() const { return fileName_; }
    Util::uint64_t getSize() const { return size_; }

    // Reads size bytes at offset. Throws Util::Exception when the range passes the end of the file or the read
    // fails.
    void read(Util::uint64_t offset, void* into, std::size_t size) const;
    Util::uint64_t readU64(Util::uint64_t offset) const
    {
        Util::uint64_t v;
        read(offset, &v, 8);
        return v;
    }

private:
    std::string fileName_;
    int fd_ = -1;
    Util::uint64_t size_ = 0;
};

typedef Util::shared_ptr<IStreams> IStreamsPtr;

} // namespace Ogawa
} // namespace Alembic
