/*
 * Reads array samples, and their dimensions alone, from an Ogawa group. A sample index is mapped
 * to a slot, the slot's data block supplies a 16-byte digest followed by the values, and a
 * companion block supplies the shape. Strings are split out of the raw bytes into their own
 * sample, while other types are read into one buffer that the returned sample keeps alive. Shapes
 * are checked against the bytes really stored before memory is sized from them.
 */
#include "Alembic/AbcCoreOgawa/AprImpl.h"

#include <cstring>
#include <limits>

#include "Alembic/AbcCoreOgawa/ArImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

namespace
{
const std::size_t kMaxRank = 16;

// A sample of the strings (or wide strings) values, extent of them per element.
template <class STRING>
AbcA::ArraySamplePtr StringSample(std::vector<STRING> values, const AbcA::DataType& dataType)
{
    const std::size_t extent = dataType.getExtent();
    // Rounds up so that a partly filled last element still has room: 7 strings of extent 3 give 3
    // elements, and the last two strings keep their allocated state.
    AbcA::ArraySamplePtr sample =
        AbcA::AllocateArraySample(dataType, Util::Dimensions((values.size() + extent - 1) / extent));
    STRING* out = const_cast<STRING*>(static_cast<const STRING*>(sample->getData()));
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        // Swapping takes over the text without copying it; values was passed by value, so it can
        // be emptied.
        out[i].swap(values[i]);
    }
    return sample;
}
} // namespace

Util::Dimensions AprImpl::readDimensions(std::size_t slot, Util::uint64_t numBytes)
{
    const AbcA::DataType& dataType = header_.header.getDataType();
    const Util::uint64_t elementBytes = Util::PODFileBytes(dataType.getPod()) * dataType.getExtent();
    // Element count if the data were one-dimensional, rounded up: 30 bytes of 12-byte elements
    // give (30 + 11) / 12 = 3.
    const Util::uint64_t implied = (numBytes + elementBytes - 1) / elementBytes;
    // Shape blocks sit at the odd positions of the group, so slot 3 reads entry 7.
    const Ogawa::IDataPtr dimsBlock = group_->getData(2 * slot + 1);
    const Util::uint64_t dimsSize = dimsBlock->getSize();
    // An empty block stands for a plain one-dimensional array whose length follows from the data
    // size.
    if (dimsSize == 0)
    {
        return Util::Dimensions(static_cast<std::size_t>(implied));
    }
    // The block must hold whole 64-bit extents; the rank limit also bounds the read into dims
    // below.
    if (dimsSize % 8 != 0 || dimsSize / 8 > kMaxRank)
    {
        ABC_THROW("Damaged Alembic file \"" << archive_->tables().fileName << "\": array property \""
                                            << header_.header.getName() << "\" has a dimensions block of " << dimsSize
                                            << " bytes");
    }
    Util::Dimensions dims;
    dims.setRank(static_cast<std::size_t>(dimsSize / 8));
    dimsBlock->read(static_cast<std::size_t>(dimsSize), &dims[0], 0);
    Util::uint64_t product = 1;
    for (std::size_t i = 0; i < dims.rank(); ++i)
    {
        // Tests for overflow by division before multiplying, and skips zero extents to avoid
        // dividing by zero.
        if (dims[i] != 0 && product > std::numeric_limits<Util::uint64_t>::max() / dims[i])
        {
            return Util::Dimensions(static_cast<std::size_t>(implied));
        }
        product *= dims[i];
    }
    // A shape claiming more elements than the data holds is dropped for the flat one, so a damaged
    // block cannot cause a huge allocation in getSample.
    if (product > implied)
    {
        return Util::Dimensions(static_cast<std::size_t>(implied));
    }
    return dims;
}

void AprImpl::getSample(AbcA::index_t index, AbcA::ArraySamplePtr& sample)
{
    const std::size_t slot = slotOf(index);
    const Ogawa::IDataPtr data = dataBlock(slot);
    const AbcA::DataType& dataType = header_.header.getDataType();
    // A block too short to hold the digest is treated as an empty sample.
    const Util::uint64_t numBytes = data->getSize() >= 16 ? data->getSize() - 16 : 0;

    if (dataType.getPod() == Util::kStringPOD || dataType.getPod() == Util::kWstringPOD)
    {
        std::string bytes(static_cast<std::size_t>(numBytes), '\0');
        if (numBytes > 0)
        {
            data->read(bytes.size(), &bytes[0], 16);
        }
        sample = dataType.getPod() == Util::kStringPOD
                     ? StringSample(SplitStrings(bytes.data(), bytes.size()), dataType)
                     : StringSample(SplitWstrings(bytes.data(), bytes.size()), dataType);
        return;
    }

    if (numBytes == 0)
    {
        sample = AbcA::AllocateArraySample(dataType, Util::Dimensions(0));
        return;
    }
    const Util::Dimensions dims = readDimensions(slot, numBytes);
    const std::size_t elementBytes = Util::PODFileBytes(dataType.getPod()) * dataType.getExtent();
    const std::size_t valueBytes = dims.numPoints() * elementBytes;
    // The data may end inside the last element: with 12-byte elements and 30 stored bytes,
    // valueBytes is 36, 30 are read and the remaining 6 are zeroed below.
    const std::size_t readBytes = std::min<std::size_t>(valueBytes, static_cast<std::size_t>(numBytes));
    // One allocation, one read of the digest and values; the values start 16 bytes in (aligned for any type).
    const std::size_t bufferBytes = 16 + valueBytes;
    Util::uint8_t* buffer = AllocateReadBuffer(bufferBytes);
    try
    {
        data->read(16 + readBytes, buffer, 0);
    }
    catch (...)
    {
        // No sample owns the buffer yet, so a failed read has to release it here.
        FreeReadBuffer(buffer, bufferBytes);
        throw;
    }
    if (readBytes < valueBytes)
    {
        std::memset(buffer + 16 + readBytes, 0, valueBytes - readBytes);
    }
    // The sample only points into the buffer, so the deleter releases both together when the last
    // reference goes; it captures the size because FreeReadBuffer needs it.
    sample = AbcA::ArraySamplePtr(new AbcA::ArraySample(buffer + 16, dataType, dims),
                                  [buffer, bufferBytes](AbcA::ArraySample* p)
                                  {
                                      FreeReadBuffer(buffer, bufferBytes);
                                      delete p;
                                  });
}

void AprImpl::getDimensions(AbcA::index_t index, Util::Dimensions& dims)
{
    const AbcA::DataType& dataType = header_.header.getDataType();
    if (dataType.getPod() == Util::kStringPOD || dataType.getPod() == Util::kWstringPOD)
    {
        // The number of strings is known only after splitting the bytes, so asking for dimensions
        // costs a full read here.
        AbcA::ArraySamplePtr sample;
        getSample(index, sample);
        dims = sample->getDimensions();
        return;
    }
    const std::size_t slot = slotOf(index);
    const Ogawa::IDataPtr data = dataBlock(slot);
    const Util::uint64_t numBytes = data->getSize() >= 16 ? data->getSize() - 16 : 0;
    // Other types need just the block size and the shape block; the values are not read.
    dims = numBytes == 0 ? Util::Dimensions(0) : readDimensions(slot, numBytes);
}

} // namespace AbcCoreOgawa
} // namespace Alembic
