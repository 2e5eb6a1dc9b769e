// The Ogawa object writer: keeps the object's top compound and its children's records, and writes the object
// (child headers, properties, group) into its parent when released.
#pragma once

#include "Alembic/AbcCoreOgawa/CpwData.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class OwImpl : public AbcA::ObjectWriter
{
public:
    // An object recorded at index of parent (the top object has no parent).
    OwImpl(AwImpl* archive, const AbcA::ObjectWriterPtr& parent, std::size_t index, const AbcA::ObjectHeader& header);
    ~OwImpl() override;

    // The pointer through which this object hands itself out (for the top object, one that owns the archive).
    void setSelf(const AbcA::ObjectWriterPtr& self) { self_ = self; }

    const AbcA::ObjectHeader& getHeader() const override { return header_; }
    AbcA::ArchiveWriterPtr getArchive() override;
    AbcA::ObjectWriterPtr getParent() override { return parent_; }
    AbcA::CompoundPropertyWriterPtr getProperties() override;
    std::size_t getNumChildren() override { return children_.size(); }
    const AbcA::ObjectHeader& getChildHeader(std::size_t i) override;
    const AbcA::ObjectHeader* getChildHeader(const std::string& name) override;
    AbcA::ObjectWriterPtr getChild(const std::string& name) override;
    AbcA::ObjectWriterPtr createChild(const AbcA::ObjectHeader& header) override;
    AbcA::ObjectWriterPtr asObjectPtr() override { return self_.lock(); }

    // Called by a child when it is written.
    void childWritten(std::size_t index, Util::uint64_t group, const Util::Digest& hash);

private:
    struct Child
    {
        AbcA::ObjectHeader header;
        Util::weak_ptr<AbcA::ObjectWriter> live;
        Util::uint64_t group = Ogawa::kEmptyGroup;
        Util::Digest hash;
    };

    AwImpl* archive_;
    AbcA::ObjectWriterPtr parent_;
    std::size_t index_;
    AbcA::ObjectHeader header_;
    Util::weak_ptr<AbcA::ObjectWriter> self_;
    std::shared_ptr<CpwData> data_;
    std::vector<Child> children_;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
