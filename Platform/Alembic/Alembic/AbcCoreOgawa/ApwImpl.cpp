#include "Alembic/AbcCoreOgawa/ApwImpl.h"

#include "Alembic/AbcCoreOgawa/AwImpl.h"
#include "Alembic/AbcCoreOgawa/SpwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

ApwImpl::ApwImpl(AwImpl* archive, const Util::shared_ptr<CpwImpl>& parent, std::size_t index)
    : archive_(archive)
    , parent_(parent)
    , index_(index)
    , header_(parent->data().record(index).header)
    , timeSamplingIndex_(parent->data().record(index).timeSamplingIndex)
    , samples_(2)
{
}

ApwImpl::~ApwImpl()
{
    try
    {
        PropertyRecord& record = parent_->data().record(index_);
        record.header = header_;
        record.timeSamplingIndex = timeSamplingIndex_;
        record.numSamples = samples_.getNumSamples();
        record.firstChanged = samples_.getFirstChanged();
        record.lastChanged = samples_.getLastChanged();
        record.isScalarLike = isScalarLike_;
        record.isHomogenous = isHomogenous_;
        record.group = archive_->stream().writeGroup(samples_.getSlots());
        record.hash = HashSimpleProperty(record, *header_.getTimeSampling(), samples_);
        archive_->setMaxNumSamplesForTimeSamplingIndex(timeSamplingIndex_, samples_.getMaxSamplesContribution());
    }
    catch (...)
    {
        archive_->markFailed();
    }
}

void ApwImpl::setTimeSamplingIndex(Util::uint32_t index)
{
    header_.setTimeSampling(archive_->getTimeSampling(index));
    timeSamplingIndex_ = index;
}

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
    const std::size_t count = numPoints * dataType.getExtent();

    const void* bytes = sample.getData();
    std::size_t size = 0;
    int podClass = 0;
    const bool isString = dataType.getPod() == Util::kStringPOD || dataType.getPod() == Util::kWstringPOD;
    if (dataType.getPod() == Util::kStringPOD)
    {
        scratch_.clear();
        AppendStrings(scratch_, static_cast<const std::string*>(sample.getData()), count);
        bytes = scratch_.data();
        size = scratch_.size();
        podClass = 1;
    }
    else if (dataType.getPod() == Util::kWstringPOD)
    {
        scratch_.clear();
        AppendWstrings(scratch_, static_cast<const std::wstring*>(sample.getData()), count);
        bytes = scratch_.data();
        size = scratch_.size();
        podClass = 2;
    }
    else
    {
        size = count * Util::PODFileBytes(dataType.getPod());
    }

    SampleIdentity id;
    id.numBytes = size;
    id.digest = size ? Util::MurmurHash3_x64_128(bytes, size) : Util::Digest();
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
    refs[0] = archive_->writeSample(id.digest, {{bytes, size}}, podClass);
    refs[1] = Ogawa::kEmptyData;
    if (isString || id.dims.size() > 1)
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
