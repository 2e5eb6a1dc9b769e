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

    if (samples_.isRepeat(id))
    {
        samples_.addRepeat();
        return;
    }
    Util::uint64_t refs[2];
    refs[0] = archive_->writeSample(id.digest, {{bytes.data, bytes.size}}, bytes.podClass);
    refs[1] = Ogawa::kEmptyData;
    if (bytes.podClass != 0 || id.dims.size() > 1)
    {
        refs[1] = archive_->stream().writeData(id.dims.data(), id.dims.size() * 8);
    }
    samples_.add(id, refs, hashDigest);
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
