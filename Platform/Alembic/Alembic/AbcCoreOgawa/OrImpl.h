// The Ogawa object reader: the child headers of an object, its children (opened on demand) and its top compound.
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
    const AbcA::ObjectHeader& getChildHeader(std::size_t i) override;
    const AbcA::ObjectHeader* getChildHeader(const std::string& name) override;
    AbcA::ObjectReaderPtr getChild(const std::string& name) override;
    AbcA::ObjectReaderPtr getChild(std::size_t i) override;
    bool getPropertiesHash(Util::Digest& digest) override;
    bool getChildrenHash(Util::Digest& digest) override;
    AbcA::ObjectReaderPtr asObjectPtr() override { return self_.lock(); }

private:
    ArImpl* archive_;
    AbcA::ObjectReaderPtr parent_;
    Ogawa::IGroupPtr group_;
    AbcA::ObjectHeader header_;
    std::size_t depth_;
    Util::weak_ptr<AbcA::ObjectReader> self_;
    std::vector<AbcA::ObjectHeader> childHeaders_;
    bool hasHashes_ = false;
    Util::Digest propertiesHash_;
    Util::Digest childrenHash_;

    std::mutex mutex_;
    std::vector<Util::weak_ptr<AbcA::ObjectReader>> children_;
    Util::weak_ptr<AbcA::CompoundPropertyReader> properties_;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
