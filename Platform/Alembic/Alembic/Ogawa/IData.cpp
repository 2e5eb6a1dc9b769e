#include "Alembic/Ogawa/IData.h"

namespace Alembic
{
namespace Ogawa
{

IData::IData(const IStreamsPtr& streams, Util::uint64_t offset)
    : streams_(streams)
    , offset_(offset)
{
    if (offset == 0)
    {
        return;
    }
    if (offset < 16)
    {
        ABC_THROW("Damaged Alembic file \"" << streams->getFileName() << "\": data block reference " << offset
                                            << " points into the file header");
    }
    size_ = streams->readU64(offset);
    if (size_ > streams->getSize() - offset - 8)
    {
        ABC_THROW("Damaged Alembic file \"" << streams->getFileName() << "\": data block at offset " << offset
                                            << " claims " << size_ << " bytes, more than the file holds");
    }
}

void IData::read(std::size_t size, void* into, Util::uint64_t offset) const
{
    if (size == 0)
    {
        return;
    }
    if (offset > size_ || size > size_ - offset)
    {
        ABC_THROW("Damaged Alembic file \"" << streams_->getFileName() << "\": read of " << size << " bytes at "
                                            << offset << " passes the end of the data block at " << offset_ << " ("
                                            << size_ << " bytes)");
    }
    streams_->read(offset_ + 8 + offset, into, size);
}

} // namespace Ogawa
} // namespace Alembic
