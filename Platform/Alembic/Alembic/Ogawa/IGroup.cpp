#include "Alembic/Ogawa/IGroup.h"

namespace Alembic
{
namespace Ogawa
{

IGroup::IGroup(const IStreamsPtr& streams, Util::uint64_t offset)
    : streams_(streams)
    , offset_(offset)
{
    if (offset == 0)
    {
        return;
    }
    const Util::uint64_t fileSize = streams->getSize();
    if (offset < 16 || offset > fileSize - 8)
    {
        ABC_THROW("Damaged Alembic file \"" << streams->getFileName() << "\": group reference " << offset
                                            << " is outside the file");
    }
    const Util::uint64_t count = streams->readU64(offset);
    if (count > (fileSize - offset - 8) / 8)
    {
        ABC_THROW("Damaged Alembic file \"" << streams->getFileName() << "\": group at offset " << offset << " claims "
                                            << count << " children, more than the file holds");
    }
    children_.resize(static_cast<std::size_t>(count));
    if (count)
    {
        streams->read(offset + 8, children_.data(), static_cast<std::size_t>(count) * 8);
    }
}

IGroupPtr IGroup::getGroup(std::size_t i) const
{
    if (!isChildGroup(i))
    {
        ABC_THROW("Damaged Alembic file \"" << streams_->getFileName() << "\": child " << i << " of the group at "
                                            << offset_ << " is not a group");
    }
    const Util::uint64_t ref = children_[i];
    if (ref != 0 && (ref <= 8 || ref == offset_))
    {
        ABC_THROW("Damaged Alembic file \"" << streams_->getFileName() << "\": bad group reference " << ref
                                            << " in the group at " << offset_);
    }
    return std::make_shared<IGroup>(streams_, ref);
}

IDataPtr IGroup::getData(std::size_t i) const
{
    if (!isChildData(i))
    {
        ABC_THROW("Damaged Alembic file \"" << streams_->getFileName() << "\": child " << i << " of the group at "
                                            << offset_ << " is not a data block");
    }
    return std::make_shared<IData>(streams_, children_[i] & 0x7fffffffffffffffULL);
}

} // namespace Ogawa
} // namespace Alembic
