// The Ogawa object reader: the child headers of an object, its children (opened on demand) and its top compound.
// A child stored as an instance ("isInstance" metadata, the path of its source in ".instanceSource") is presented
// as its source: the source's metadata, properties and children, under the instance's name and path. As in the
// Alembic library, the source path is followed through the objects as stored: a source that is itself an instance
// is presented as its stub, and a path through an instance names no object. The child headers stay as stored
// (an instance's keeps the stub's "isInstance" metadata).
#pragma once

#include <mutex>

#include "Alembic/AbcCoreOgawa/ReadUtil.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class ArImpl;

class OrImpl : public AbcA::ObjectReader
{
public:
    // Reads the child headers of the object in group. Throws Util::Exception for damaged headers or nesting
    // deeper than kMaxNestingDepth.
    OrImpl(ArImpl* archive, const AbcA::ObjectReaderPtr& parent, const Ogawa::IGroupPtr& group,
           const AbcA::ObjectHeader& header, std::size_t depth);

    void setSelf(const AbcA::ObjectReaderPtr& self) { self_ = self; }

    const AbcA::ObjectHeader& getHeader() const override { return header_; }
    AbcA::ArchiveReaderPtr getArchive() override;
    AbcA::ObjectReaderPtr getParent() override { return parent_; }
    AbcA::CompoundPropertyReaderPtr getProperties() override;
    std::size_t getNumChildren() override { return childHeaders_.size(); }
    // The headers as stored. Throws Util::Exception for an index out of range.
    const AbcA::ObjectHeader& getChildHeader(std::size_t i) override;
    const AbcA::ObjectHeader* getChildHeader(const std::string& name) override;
    // For an instance child, these resolve it first: an instance whose source path names no object, or whose
    // source is one of its ancestors, throws Util::Exception.
    AbcA::ObjectReaderPtr getChild(const std::string& name) override;
    AbcA::ObjectReaderPtr getChild(std::size_t i) override;
    bool getPropertiesHash(Util::Digest& digest) override;
    bool getChildrenHash(Util::Digest& digest) override;
    const std::string& getInstanceSourcePath() const override { return instanceSource_; }
    AbcA::ObjectReaderPtr asObjectPtr() override { return self_.lock(); }

private:
    // Child i opened as stored (for an instance, the stub holding its source path).
    std::shared_ptr<OrImpl> openStored(std::size_t i);
    // The object instance child i presents, opened under the instance's name. Throws Util::Exception as getChild
    // does.
    std::shared_ptr<OrImpl> openInstance(std::size_t i);
    // The child named name as stored (an instance as its stub); null when there is none.
    std::shared_ptr<OrImpl> openStoredChild(const std::string& name);
    // The object at an absolute path, followed through the objects as stored; throws Util::Exception naming the
    // instance when there is none.
    std::shared_ptr<OrImpl> findSource(const std::string& path, const std::string& instance);

    ArImpl* archive_;
    AbcA::ObjectReaderPtr parent_;
    Ogawa::IGroupPtr group_;
    AbcA::ObjectHeader header_;
    std::size_t depth_;
    Util::weak_ptr<AbcA::ObjectReader> self_;
    std::vector<AbcA::ObjectHeader> childHeaders_;
    // Per child: whether it is stored as an instance.
    std::vector<bool> isInstance_;
    // The source path when this object presents an instance.
    std::string instanceSource_;
    bool hasHashes_ = false;
    Util::Digest propertiesHash_;
    Util::Digest childrenHash_;

    std::mutex mutex_;
    std::vector<Util::weak_ptr<AbcA::ObjectReader>> children_;
    Util::weak_ptr<AbcA::CompoundPropertyReader> properties_;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
