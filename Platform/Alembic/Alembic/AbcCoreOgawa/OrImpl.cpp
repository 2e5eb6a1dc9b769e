#include "Alembic/AbcCoreOgawa/OrImpl.h"

#include <algorithm>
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
    for (const AbcA::ObjectHeader& child : childHeaders_)
    {
        isInstance_.push_back(!child.getMetaData().get("isInstance").empty());
    }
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
    for (std::size_t i = 0; i < childHeaders_.size(); ++i)
    {
        if (childHeaders_[i].getName() == name)
        {
            return &childHeaders_[i];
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (AbcA::ObjectReaderPtr child = children_[i].lock())
        {
            return child;
        }
    }
    // Opened without the lock: resolving an instance may open other children of this object.
    const std::shared_ptr<OrImpl> opened = isInstance_[i] ? openInstance(i) : openStored(i);
    std::lock_guard<std::mutex> lock(mutex_);
    AbcA::ObjectReaderPtr child = children_[i].lock();
    if (!child)
    {
        child = opened;
        children_[i] = child;
    }
    return child;
}

std::shared_ptr<OrImpl> OrImpl::openStored(std::size_t i)
{
    auto impl = std::make_shared<OrImpl>(archive_, self_.lock(), group_->getGroup(i + 1), childHeaders_[i], depth_ + 1);
    impl->setSelf(impl);
    return impl;
}

std::shared_ptr<OrImpl> OrImpl::openInstance(std::size_t i)
{
    const std::string& instance = childHeaders_[i].getFullName();
    const std::shared_ptr<OrImpl> stored = openStored(i);

    std::string path;
    const AbcA::CompoundPropertyReaderPtr properties = stored->getProperties();
    const AbcA::PropertyHeader* sourceHeader = properties->getPropertyHeader(".instanceSource");
    if (!sourceHeader || !sourceHeader->isScalar() ||
        sourceHeader->getDataType() != AbcA::DataType(Util::kStringPOD, 1))
    {
        ABC_THROW("Instance \"" << instance << "\" in \"" << archive_->tables().fileName
                                << "\" names no source (a string .instanceSource)");
    }
    const AbcA::ScalarPropertyReaderPtr sourceProperty = properties->getScalarProperty(".instanceSource");
    if (sourceProperty->getNumSamples() == 0)
    {
        ABC_THROW("Instance \"" << instance << "\" in \"" << archive_->tables().fileName
                                << "\" names no source (.instanceSource has no sample)");
    }
    sourceProperty->getSample(0, &path);

    const std::shared_ptr<OrImpl> source = findSource(path, instance);
    // Presenting an ancestor (or the instance's own parent) below itself would make the hierarchy endless.
    for (OrImpl* ancestor = this; ancestor; ancestor = dynamic_cast<OrImpl*>(ancestor->parent_.get()))
    {
        if (ancestor->group_->getPos() == source->group_->getPos())
        {
            ABC_THROW("Instance \"" << instance << "\" in \"" << archive_->tables().fileName << "\" presents \"" << path
                                    << "\", which holds the instance itself");
        }
    }
    const AbcA::ObjectHeader presented(childHeaders_[i].getName(), instance, source->getHeader().getMetaData());
    auto impl = std::make_shared<OrImpl>(archive_, self_.lock(), source->group_, presented, depth_ + 1);
    impl->setSelf(impl);
    impl->instanceSource_ = path;
    return impl;
}

std::shared_ptr<OrImpl> OrImpl::openStoredChild(const std::string& name)
{
    for (std::size_t i = 0; i < childHeaders_.size(); ++i)
    {
        if (childHeaders_[i].getName() == name)
        {
            return isInstance_[i] ? openStored(i) : std::static_pointer_cast<OrImpl>(getChild(i));
        }
    }
    return std::shared_ptr<OrImpl>();
}

std::shared_ptr<OrImpl> OrImpl::findSource(const std::string& path, const std::string& instance)
{
    std::shared_ptr<OrImpl> object = std::static_pointer_cast<OrImpl>(archive_->getTop());
    std::size_t begin = 0;
    bool named = false;
    while (object && begin < path.size())
    {
        std::size_t end = path.find('/', begin);
        end = end == std::string::npos ? path.size() : end;
        if (end > begin)
        {
            object = object->openStoredChild(path.substr(begin, end - begin));
            named = true;
        }
        begin = end + 1;
    }
    if (!object || !named || path.front() != '/')
    {
        ABC_THROW("Instance \"" << instance << "\" in \"" << archive_->tables().fileName << "\" refers to \"" << path
                                << "\", which is no object of the archive");
    }
    return object;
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
