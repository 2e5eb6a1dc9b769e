// A data block of an Ogawa file open for reading: its size and bounds-checked reads of its bytes.
#pragma once

#include "Alembic/Ogawa/IStreams.h"

namespace Alembic
{
namespace Ogawa
{

class IData
{
public:
    // The data block at offset, or the empty block for offset 0. Throws Util::Exception when the block's size
    // field or payload passes the end of the file.
    IData(const IStreamsPtr& streams, Util::uint64_t offset);

    Util::uint64_t getSize() const { return size_; }
    Util::uint64_t getPos() const { return offset_; }

    // Reads size bytes starting offset bytes into the payload. Throws Util::Exception outside the payload.
    void read(std::size_t size, void* into, Util::uint64_t offset) const;

private:
    IStreamsPtr streams_;
    Util::uint64_t offset_;
    Util::uint64_t size_ = 0;
};

typedef Util::shared_ptr<IData> IDataPtr;

} // namespace Ogawa
} // namespace Alembic
