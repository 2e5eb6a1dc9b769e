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
    CheckNestingDepth(depth, "properties", tables);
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

AbcA::BasePropertyReaderPtr CprImpl::property(const std::string& name, AbcA::PropertyType type)
{
    const std::size_t i = find(name);
    if (i == headers_.size() || headers_[i].header.getPropertyType() != type)
    {
        return AbcA::BasePropertyReaderPtr();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    AbcA::BasePropertyReaderPtr live = live_[i].lock();
    if (!live)
    {
        const Ogawa::IGroupPtr group = group_->getGroup(i);
        switch (type)
        {
        case AbcA::kScalarProperty:
            live = std::make_shared<SprImpl>(archive_, shared_from_this(), group, headers_[i]);
            break;
        case AbcA::kArrayProperty:
            live = std::make_shared<AprImpl>(archive_, shared_from_this(), group, headers_[i]);
            break;
        case AbcA::kCompoundProperty:
            live =
                std::make_shared<CprImpl>(archive_, object_, shared_from_this(), group, headers_[i].header, depth_ + 1);
            break;
        }
        live_[i] = live;
    }
    return live;
}

AbcA::ScalarPropertyReaderPtr CprImpl::getScalarProperty(const std::string& name)
{
    return std::static_pointer_cast<AbcA::ScalarPropertyReader>(property(name, AbcA::kScalarProperty));
}

AbcA::ArrayPropertyReaderPtr CprImpl::getArrayProperty(const std::string& name)
{
    return std::static_pointer_cast<AbcA::ArrayPropertyReader>(property(name, AbcA::kArrayProperty));
}

AbcA::CompoundPropertyReaderPtr CprImpl::getCompoundProperty(const std::string& name)
{
    return std::static_pointer_cast<AbcA::CompoundPropertyReader>(property(name, AbcA::kCompoundProperty));
}

} // namespace AbcCoreOgawa
} // namespace Alembic
