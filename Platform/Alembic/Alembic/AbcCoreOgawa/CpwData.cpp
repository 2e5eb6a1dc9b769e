#include "Alembic/AbcCoreOgawa/CpwData.h"

#include "Alembic/AbcCoreOgawa/AwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

void CheckName(const std::string& name, const char* what)
{
    if (name.empty())
    {
        ABC_THROW("A " << what << " name must not be empty");
    }
    if (name.find('/') != std::string::npos)
    {
        ABC_THROW("The " << what << " name \"" << name << "\" must not contain '/'");
    }
}

const AbcA::PropertyHeader& CpwData::getPropertyHeader(std::size_t i) const
{
    if (i >= records_.size())
    {
        ABC_THROW("Property index " << i << " is out of range (" << records_.size() << " properties)");
    }
    return records_[i].header;
}

const AbcA::PropertyHeader* CpwData::getPropertyHeader(const std::string& name) const
{
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &records_[it->second].header;
}

AbcA::BasePropertyWriterPtr CpwData::getProperty(const std::string& name) const
{
    const auto it = byName_.find(name);
    return it == byName_.end() ? AbcA::BasePropertyWriterPtr() : live_[it->second].lock();
}

std::size_t CpwData::addProperty(const AbcA::PropertyHeader& header, Util::uint32_t timeSamplingIndex)
{
    CheckName(header.getName(), "property");
    if (byName_.count(header.getName()))
    {
        ABC_THROW("A property named \"" << header.getName() << "\" already exists");
    }
    PropertyRecord record;
    record.header = header;
    record.timeSamplingIndex = timeSamplingIndex;
    records_.push_back(record);
    live_.emplace_back();
    byName_[header.getName()] = records_.size() - 1;
    return records_.size() - 1;
}

Util::uint64_t CpwData::write(AwImpl& archive)
{
    if (records_.empty())
    {
        return Ogawa::kEmptyGroup;
    }
    std::string headers;
    std::vector<Util::uint64_t> children;
    children.reserve(records_.size() + 1);
    for (const PropertyRecord& record : records_)
    {
        AppendPropertyRecord(headers, record, archive.metaDataMap());
        children.push_back(record.group);
    }
    children.push_back(archive.stream().writeData(headers.data(), headers.size()));
    return archive.stream().writeGroup(children);
}

void CpwData::hashProperties(Util::SpookyHasher& hasher) const
{
    for (const PropertyRecord& record : records_)
    {
        hasher.update(record.hash);
    }
}

} // namespace AbcCoreOgawa
} // namespace Alembic
