#include "Alembic/AbcCoreOgawa/CprImpl.h"

#include "Alembic/AbcCoreOgawa/AprImpl.h"
#include "Alembic/AbcCoreOgawa/ArImpl.h"
#include "Alembic/AbcCoreOgawa/SprImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

CprImpl::CprImpl(ArImpl* archive, const AbcA::ObjectReaderPtr& object, const AbcA::CompoundPropertyReaderPtr& parent,
                 const Ogawa::IGroupPtr& group, const AbcA::PropertyHeader& header, std::size_t depth)
    : archive_(archive)
    , object_(object)
    , parent_(parent)
    , group_(group)
    , header_(header)
    , depth_(depth)
{
    const ArchiveTables& tables = archive->tables();
    if (depth > kMaxNestingDepth)
    {
        ABC_THROW("Damaged Alembic file \"" << tables.fileName << "\": properties are nested more than "
                                            << kMaxNestingDepth << " deep");
    }
    const std::size_t n = group->getNumChildren();
    if (n > 0 && group->isChildData(n - 1))
    {
        headers_ = ReadPropertyHeaders(ReadWholeData(group->getData(n - 1), ~Util::uint64_t(0)), tables);
        if (headers_.size() + 1 > n)
        {
            ABC_THROW("Damaged Alembic file \"" << tables.fileName << "\": compound \"" << header_.getName()
                                                << "\" lists " << headers_.size() << " properties but stores "
                                                << n - 1);
        }
    }
    live_.resize(headers_.size());
}

const AbcA::PropertyHeader& CprImpl::getPropertyHeader(std::size_t i)
{
    if (i >= headers_.size())
    {
        ABC_THROW("Property index " << i << " is out of range (" << headers_.size() << " properties)");
    }
    return headers_[i].header;
}

std::size_t CprImpl::find(const std::string& name) const
{
    for (std::size_t i = 0; i < headers_.size(); ++i)
    {
        if (headers_[i].header.getName() == name)
        {
            return i;
        }
    }
    return headers_.size();
}

const AbcA::PropertyHeader* CprImpl::getPropertyHeader(const std::string& name)
{
    const std::size_t i = find(name);
    return i < headers_.size() ? &headers_[i].header : nullptr;
}

Ogawa::IGroupPtr CprImpl::subGroup(std::size_t i) const
{
    return group_->getGroup(i);
}

AbcA::ScalarPropertyReaderPtr CprImpl::getScalarProperty(const std::string& name)
{
    const std::size_t i = find(name);
    if (i == headers_.size() || !headers_[i].header.isScalar())
    {
        return AbcA::ScalarPropertyReaderPtr();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    AbcA::BasePropertyReaderPtr live = live_[i].lock();
    if (!live)
    {
        live = std::make_shared<SprImpl>(archive_, shared_from_this(), subGroup(i), headers_[i]);
        live_[i] = live;
    }
    return std::static_pointer_cast<AbcA::ScalarPropertyReader>(live);
}

AbcA::ArrayPropertyReaderPtr CprImpl::getArrayProperty(const std::string& name)
{
    const std::size_t i = find(name);
    if (i == headers_.size() || !headers_[i].header.isArray())
    {
        return AbcA::ArrayPropertyReaderPtr();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    AbcA::BasePropertyReaderPtr live = live_[i].lock();
    if (!live)
    {
        live = std::make_shared<AprImpl>(archive_, shared_from_this(), subGroup(i), headers_[i]);
        live_[i] = live;
    }
    return std::static_pointer_cast<AbcA::ArrayPropertyReader>(live);
}

AbcA::CompoundPropertyReaderPtr CprImpl::getCompoundProperty(const std::string& name)
{
    const std::size_t i = find(name);
    if (i == headers_.size() || !headers_[i].header.isCompound())
    {
        return AbcA::CompoundPropertyReaderPtr();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    AbcA::BasePropertyReaderPtr live = live_[i].lock();
    if (!live)
    {
        live = std::make_shared<CprImpl>(archive_, object_, shared_from_this(), subGroup(i), headers_[i].header,
                                         depth_ + 1);
        live_[i] = live;
    }
    return std::static_pointer_cast<AbcA::CompoundPropertyReader>(live);
}

} // namespace AbcCoreOgawa
} // namespace Alembic
