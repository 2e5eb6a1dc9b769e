#include "Alembic/AbcCoreOgawa/SprImpl.h"

#include <cstring>

#include "Alembic/AbcCoreOgawa/ArImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

std::vector<std::string> SplitStrings(const char* bytes, std::size_t size)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < size)
    {
        const void* nul = std::memchr(bytes + start, 0, size - start);
        const std::size_t stop = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : size;
        out.emplace_back(bytes + start, stop - start);
        start = stop + 1;
    }
    return out;
}

std::vector<std::wstring> SplitWstrings(const char* bytes, std::size_t size)
{
    std::vector<std::wstring> out;
    std::wstring current;
    bool pending = false;
    for (std::size_t pos = 0; pos + 4 <= size; pos += 4)
    {
        Util::uint32_t unit;
        std::memcpy(&unit, bytes + pos, 4);
        if (unit == 0)
        {
            out.push_back(current);
            current.clear();
            pending = false;
        }
        else
        {
            current.push_back(static_cast<wchar_t>(unit));
            pending = true;
        }
    }
    if (pending)
    {
        out.push_back(current);
    }
    return out;
}

SprImpl::SprImpl(ArImpl* archive, const AbcA::CompoundPropertyReaderPtr& parent, const Ogawa::IGroupPtr& group,
                 const PropertyHeaderAndFriends& header)
    : archive_(archive)
    , parent_(parent)
    , group_(group)
    , header_(header)
{
    if (header_.numSlots() > group_->getNumChildren())
    {
        ABC_THROW("Damaged Alembic file \"" << archive->tables().fileName << "\": scalar property \""
                                            << header_.header.getName() << "\" stores " << group_->getNumChildren()
                                            << " samples, its header needs " << header_.numSlots());
    }
}

Ogawa::IDataPtr SprImpl::blockOf(AbcA::index_t index)
{
    if (index < 0 || static_cast<Util::uint64_t>(index) >= header_.numSamples)
    {
        ABC_THROW("Invalid sample index " << index << " for scalar property \"" << header_.header.getName()
                                          << "\" with " << header_.numSamples << " samples");
    }
    return group_->getData(static_cast<std::size_t>(header_.slotOf(static_cast<Util::uint64_t>(index))));
}

void SprImpl::getSample(AbcA::index_t index, void* into)
{
    const Ogawa::IDataPtr data = blockOf(index);
    const AbcA::DataType& dataType = header_.header.getDataType();
    const std::size_t extent = dataType.getExtent();
    const std::string& fileName = archive_->tables().fileName;
    if (dataType.getPod() == Util::kStringPOD || dataType.getPod() == Util::kWstringPOD)
    {
        if (data->getSize() < 16)
        {
            ABC_THROW("Damaged Alembic file \"" << fileName << "\": string sample of \"" << header_.header.getName()
                                                << "\" is too short");
        }
        std::string bytes(static_cast<std::size_t>(data->getSize() - 16), '\0');
        data->read(bytes.size(), &bytes[0], 16);
        if (dataType.getPod() == Util::kStringPOD)
        {
            const std::vector<std::string> values = SplitStrings(bytes.data(), bytes.size());
            std::string* out = static_cast<std::string*>(into);
            for (std::size_t i = 0; i < extent; ++i)
            {
                out[i] = i < values.size() ? values[i] : std::string();
            }
        }
        else
        {
            const std::vector<std::wstring> values = SplitWstrings(bytes.data(), bytes.size());
            std::wstring* out = static_cast<std::wstring*>(into);
            for (std::size_t i = 0; i < extent; ++i)
            {
                out[i] = i < values.size() ? values[i] : std::wstring();
            }
        }
        return;
    }
    const std::size_t bytes = Util::PODFileBytes(dataType.getPod()) * extent;
    if (data->getSize() != 16 + bytes)
    {
        ABC_THROW("Damaged Alembic file \"" << fileName << "\": sample " << index << " of scalar property \""
                                            << header_.header.getName() << "\" holds " << data->getSize()
                                            << " bytes, expected " << 16 + bytes);
    }
    data->read(bytes, into, 16);
}

bool SprImpl::getKey(AbcA::index_t index, AbcA::ArraySampleKey& key)
{
    const Ogawa::IDataPtr data = blockOf(index);
    key = AbcA::ArraySampleKey();
    key.origPOD = header_.header.getDataType().getPod();
    key.readPOD = key.origPOD;
    if (data->getSize() >= 16)
    {
        data->read(16, key.digest.d, 0);
        key.numBytes = data->getSize() - 16;
    }
    return true;
}

} // namespace AbcCoreOgawa
} // namespace Alembic
