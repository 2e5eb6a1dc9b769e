#include "Alembic/AbcCoreOgawa/SprImpl.h"

#include "Alembic/AbcCoreOgawa/ArImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

namespace
{
// Fills the extent strings at out from values (empty strings past their end).
template <class STRING>
void CopyStrings(const std::vector<STRING>& values, STRING* out, std::size_t extent)
{
    for (std::size_t i = 0; i < extent; ++i)
    {
        out[i] = i < values.size() ? values[i] : STRING();
    }
}
} // namespace

void SprImpl::getSample(AbcA::index_t index, void* into)
{
    const Ogawa::IDataPtr data = dataBlock(slotOf(index));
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
            CopyStrings(SplitStrings(bytes.data(), bytes.size()), static_cast<std::string*>(into), extent);
        }
        else
        {
            CopyStrings(SplitWstrings(bytes.data(), bytes.size()), static_cast<std::wstring*>(into), extent);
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

} // namespace AbcCoreOgawa
} // namespace Alembic
