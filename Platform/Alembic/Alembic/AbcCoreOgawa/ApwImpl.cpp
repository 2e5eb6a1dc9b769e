#include "Alembic/AbcCoreOgawa/ApwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

void ApwImpl::setSample(const AbcA::ArraySample& sample)
{
    const AbcA::DataType& dataType = header_.getDataType();
    if (sample.getDataType() != dataType)
    {
        ABC_THROW("Array property \"" << header_.getName() << "\": sample type (pod "
                                      << int(sample.getDataType().getPod()) << ", extent "
                                      << int(sample.getDataType().getExtent()) << ") differs from the property's (pod "
                                      << int(dataType.getPod()) << ", extent " << int(dataType.getExtent()) << ")");
    }
    const Util::Dimensions& dims = sample.getDimensions();
    const std::size_t numPoints = dims.numPoints();
    if (numPoints > 0 && !sample.getData())
    {
        ABC_THROW("Array property \"" << header_.getName() << "\": sample has elements but no data");
    }
    const FileBytes bytes = fileBytes(sample.getData(), numPoints * dataType.getExtent());

    SampleIdentity id;
    id.numBytes = bytes.size;
    id.digest = bytes.size ? Util::SampleDigest(bytes.data, bytes.size, dataType.getPod()) : Util::Digest();
    if (dims.rank() <= 1)
    {
        id.dims.push_back(numPoints);
    }
    else
    {
        id.dims.assign(dims.rootPtr(), dims.rootPtr() + dims.rank());
    }
    std::string hashBytes(reinterpret_cast<const char*>(id.dims.data()), id.dims.size() * 8);
    hashBytes.append(reinterpret_cast<const char*>(id.digest.d), 16);
    const Util::Digest hashDigest = Util::SpookyHash::Hash128(hashBytes.data(), hashBytes.size());

    if (repeatsPrevious(id, bytes))
    {
        samples_.addRepeat();
        return;
    }
    // Strings and arrays of a higher rank store their dimensions in a block of their own.
    const bool storesDimensions = bytes.podClass != 0 || id.dims.size() > 1;
    // As the Alembic library does, a repeat stored again with this change gets a dimensions block of its own,
    // written before the change's blocks.
    std::vector<Util::uint64_t> repeatRefs;
    if (storesDimensions)
    {
        const std::vector<Util::uint64_t>& lastDims = samples_.getLast().dims;
        for (Util::uint32_t k = samples_.getPendingRepeats(); k > 0; --k)
        {
            repeatRefs.push_back(samples_.getLastRefs()[0]);
            repeatRefs.push_back(archive_->stream().writeData(lastDims.data(), lastDims.size() * 8));
        }
    }
    Util::uint64_t refs[2];
    refs[0] = archive_->writeSample(id.digest, {{bytes.data, bytes.size}}, bytes.podClass);
    refs[1] = Ogawa::kEmptyData;
    if (storesDimensions)
    {
        refs[1] = archive_->stream().writeData(id.dims.data(), id.dims.size() * 8);
    }
    samples_.add(id, refs, hashDigest, repeatRefs.empty() ? nullptr : repeatRefs.data());
    if (numPoints != 1)
    {
        isScalarLike_ = false;
    }
    if (!(dataType.getExtent() == 1 || numPoints == 0))
    {
        isHomogenous_ = false;
    }
}

} // namespace AbcCoreOgawa
} // namespace Alembic
