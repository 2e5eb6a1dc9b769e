#include "Alembic/AbcCoreOgawa/OwImpl.h"

#include "Alembic/AbcCoreOgawa/AwImpl.h"
#include "Alembic/AbcCoreOgawa/CpwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

OwImpl::OwImpl(AwImpl* archive, const AbcA::ObjectWriterPtr& parent, std::size_t index,
               const AbcA::ObjectHeader& header)
    : archive_(archive)
    , parent_(parent)
    , index_(index)
    , header_(header)
    , data_(std::make_shared<CpwData>())
{
}

OwImpl::~OwImpl()
{
    try
    {
        // Child headers first, then the properties: this is the order the metadata indices are handed out in.
        Util::SpookyHasher childrenHasher;
        std::string headers;
        for (const Child& child : children_)
        {
            childrenHasher.update(child.hash);
            AppendObjectRecord(headers, child.header, archive_->metaDataMap());
        }

        // The properties hash needs the sub-property hashes, which are final now that every property is closed.
        Util::SpookyHasher propertiesHasher;
        data_->hashProperties(propertiesHasher);
        const Util::Digest propertiesHash = propertiesHasher.final();
        const Util::Digest childrenHash = children_.empty() ? Util::Digest() : childrenHasher.final();
        headers.append(reinterpret_cast<const char*>(propertiesHash.d), 16);
        headers.append(reinterpret_cast<const char*>(childrenHash.d), 16);
        const Util::uint64_t headerRef = archive_->stream().writeData(headers.data(), headers.size());

        const Util::uint64_t propertiesGroup = data_->write(*archive_);

        std::vector<Util::uint64_t> groupChildren;
        groupChildren.reserve(children_.size() + 2);
        groupChildren.push_back(propertiesGroup);
        for (const Child& child : children_)
        {
            groupChildren.push_back(child.group);
        }
        groupChildren.push_back(headerRef);
        const Util::uint64_t group = archive_->stream().writeGroup(groupChildren);

        if (!parent_)
        {
            archive_->setTopGroup(group);
            return;
        }
        // The object's own hash continues from its children's hashes.
        Util::SpookyHasher ownHasher = childrenHasher;
        ownHasher.update(propertiesHash);
        ownHasher.update(header_.getMetaData().serialize());
        ownHasher.update(header_.getName());
        static_cast<OwImpl*>(parent_.get())->childWritten(index_, group, ownHasher.final());
    }
    catch (...)
    {
        archive_->markFailed();
    }
}

AbcA::ArchiveWriterPtr OwImpl::getArchive()
{
    return archive_->asArchivePtr();
}

AbcA::CompoundPropertyWriterPtr OwImpl::getProperties()
{
    return std::make_shared<CpwImpl>(archive_, self_.lock(), data_);
}

const AbcA::ObjectHeader& OwImpl::getChildHeader(std::size_t i)
{
    if (i >= children_.size())
    {
        ABC_THROW("Child index " << i << " is out of range (" << children_.size() << " children)");
    }
    return children_[i].header;
}

const AbcA::ObjectHeader* OwImpl::getChildHeader(const std::string& name)
{
    for (const Child& child : children_)
    {
        if (child.header.getName() == name)
        {
            return &child.header;
        }
    }
    return nullptr;
}

AbcA::ObjectWriterPtr OwImpl::getChild(const std::string& name)
{
    for (const Child& child : children_)
    {
        if (child.header.getName() == name)
        {
            return child.live.lock();
        }
    }
    return AbcA::ObjectWriterPtr();
}

AbcA::ObjectWriterPtr OwImpl::createChild(const AbcA::ObjectHeader& header)
{
    CheckName(header.getName(), "object");
    if (getChildHeader(header.getName()))
    {
        ABC_THROW("An object named \"" << header.getName() << "\" already exists under \"" << header_.getFullName()
                                       << "\"");
    }
    Child child;
    child.header = header;
    child.header.setFullName(header_.getFullName() == "/" ? "/" + header.getName()
                                                          : header_.getFullName() + "/" + header.getName());
    children_.push_back(child);
    auto writer = std::make_shared<OwImpl>(archive_, self_.lock(), children_.size() - 1, children_.back().header);
    writer->setSelf(writer);
    children_.back().live = writer;
    return writer;
}

void OwImpl::childWritten(std::size_t index, Util::uint64_t group, const Util::Digest& hash)
{
    children_[index].group = group;
    children_[index].hash = hash;
}

} // namespace AbcCoreOgawa
} // namespace Alembic
