#include "Alembic/AbcCoreOgawa/OrImpl.h"

#include <cstring>

#include "Alembic/AbcCoreOgawa/ArImpl.h"
#include "Alembic/AbcCoreOgawa/CprImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

OrImpl::OrImpl(ArImpl* archive, const AbcA::ObjectReaderPtr& parent, const Ogawa::IGroupPtr& group,
               const AbcA::ObjectHeader& header, std::size_t depth)
    : archive_(archive)
    , parent_(parent)
    , group_(group)
    , header_(header)
    , depth_(depth)
{
    const ArchiveTables& tables = archive->tables();
    CheckNestingDepth(depth, "objects", tables);
    const std::size_t n = group->getNumChildren();
    if (n > 0 && group->isChildData(n - 1))
    {
        const std::string bytes = ReadWholeData(group->getData(n - 1), ~Util::uint64_t(0));
        if (bytes.size() >= 32)
        {
            hasHashes_ = true;
            std::memcpy(propertiesHash_.d, bytes.data() + bytes.size() - 32, 16);
            std::memcpy(childrenHash_.d, bytes.data() + bytes.size() - 16, 16);
        }
        if (bytes.size() > 32)
        {
            childHeaders_ = ReadObjectHeaders(bytes.substr(0, bytes.size() - 32), header_.getFullName(), tables);
        }
        if (childHeaders_.size() + 2 > n && !childHeaders_.empty())
        {
            ABC_THROW("Damaged Alembic file \"" << tables.fileName << "\": object \"" << header_.getFullName()
                                                << "\" lists " << childHeaders_.size() << " children but stores "
                                                << (n >= 2 ? n - 2 : 0));
        }
    }
    children_.resize(childHeaders_.size());
}

AbcA::ArchiveReaderPtr OrImpl::getArchive()
{
    return archive_->asArchivePtr();
}

AbcA::CompoundPropertyReaderPtr OrImpl::getProperties()
{
    std::lock_guard<std::mutex> lock(mutex_);
    AbcA::CompoundPropertyReaderPtr properties = properties_.lock();
    if (!properties)
    {
        Ogawa::IGroupPtr group;
        if (group_->getNumChildren() > 0 && group_->isChildGroup(0))
        {
            group = group_->getGroup(0);
        }
        else
        {
            group = std::make_shared<Ogawa::IGroup>(group_->getStreams(), 0);
        }
        properties = std::make_shared<CprImpl>(archive_, self_.lock(), AbcA::CompoundPropertyReaderPtr(), group,
                                               AbcA::PropertyHeader("", AbcA::MetaData()), depth_);
        properties_ = properties;
    }
    return properties;
}

const AbcA::ObjectHeader& OrImpl::getChildHeader(std::size_t i)
{
    if (i >= childHeaders_.size())
    {
        ABC_THROW("Child index " << i << " is out of range (" << childHeaders_.size() << " children)");
    }
    return childHeaders_[i];
}

const AbcA::ObjectHeader* OrImpl::getChildHeader(const std::string& name)
{
    for (const AbcA::ObjectHeader& h : childHeaders_)
    {
        if (h.getName() == name)
        {
            return &h;
        }
    }
    return nullptr;
}

AbcA::ObjectReaderPtr OrImpl::getChild(const std::string& name)
{
    for (std::size_t i = 0; i < childHeaders_.size(); ++i)
    {
        if (childHeaders_[i].getName() == name)
        {
            return getChild(i);
        }
    }
    return AbcA::ObjectReaderPtr();
}

AbcA::ObjectReaderPtr OrImpl::getChild(std::size_t i)
{
    if (i >= childHeaders_.size())
    {
        ABC_THROW("Child index " << i << " is out of range (" << childHeaders_.size() << " children)");
    }
    std::lock_guard<std::mutex> lock(mutex_);
    AbcA::ObjectReaderPtr child = children_[i].lock();
    if (!child)
    {
        auto impl =
            std::make_shared<OrImpl>(archive_, self_.lock(), group_->getGroup(i + 1), childHeaders_[i], depth_ + 1);
        impl->setSelf(impl);
        child = impl;
        children_[i] = child;
    }
    return child;
}

bool OrImpl::getPropertiesHash(Util::Digest& digest)
{
    digest = propertiesHash_;
    return hasHashes_;
}

bool OrImpl::getChildrenHash(Util::Digest& digest)
{
    digest = childrenHash_;
    return hasHashes_;
}

} // namespace AbcCoreOgawa
} // namespace Alembic
