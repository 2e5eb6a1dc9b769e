// The contents of a compound property being written: its sub-property records, kept until the compound is closed
// and written as a header block and a group.
#pragma once

#include <map>
#include <mutex>

#include "Alembic/AbcCoreOgawa/WriteUtil.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class AwImpl;

class CpwData
{
public:
    std::size_t getNumProperties() const { return records_.size(); }
    // Throws Util::Exception for an index out of range.
    const AbcA::PropertyHeader& getPropertyHeader(std::size_t i) const;
    const AbcA::PropertyHeader* getPropertyHeader(const std::string& name) const;
    AbcA::BasePropertyWriterPtr getProperty(const std::string& name) const;

    // Adds a record for a new sub-property and returns its index. Throws Util::Exception for an empty name, a name
    // holding '/', or a name already used.
    std::size_t addProperty(const AbcA::PropertyHeader& header, Util::uint32_t timeSamplingIndex);
    void setLive(std::size_t index, const AbcA::BasePropertyWriterPtr& writer) { live_[index] = writer; }
    PropertyRecord& record(std::size_t index) { return records_[index]; }

    // Writes the header block and the group of the compound (the empty group when it has no sub-property) and
    // returns the group reference. Throws Util::Exception on an I/O failure.
    Util::uint64_t write(AwImpl& archive);
    // Adds the sub-property hashes, in order, to hasher (final once every sub-property is closed).
    void hashProperties(Util::SpookyHasher& hasher) const;

private:
    std::vector<PropertyRecord> records_;
    std::vector<Util::weak_ptr<AbcA::BasePropertyWriter>> live_;
    std::map<std::string, std::size_t> byName_;
};

// Throws Util::Exception when name is empty or holds '/'; what names the kind of thing named.
void CheckName(const std::string& name, const char* what);

} // namespace AbcCoreOgawa
} // namespace Alembic
