#include "Alembic/AbcCoreOgawa/SpwImpl.h"

#include "Alembic/AbcCoreOgawa/AwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

void AppendStrings(std::string& out, const std::string* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        if (values[i].find('\0') != std::string::npos)
        {
            ABC_THROW("Strings stored in Alembic must not contain NUL characters");
        }
        out += values[i];
        out.push_back('\0');
    }
}

void AppendWstrings(std::string& out, const std::wstring* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        for (wchar_t c : values[i])
        {
            if (c == 0)
            {
                ABC_THROW("Wide strings stored in Alembic must not contain NUL characters");
            }
            AppendPod<Util::uint32_t>(out, static_cast<Util::uint32_t>(c));
        }
        AppendPod<Util::uint32_t>(out, 0);
    }
}

SpwImpl::SpwImpl(AwImpl* archive, const Util::shared_ptr<CpwImpl>& parent, std::size_t index)
    : archive_(archive)
    , parent_(parent)
    , index_(index)
    , header_(parent->data().record(index).header)
    , timeSamplingIndex_(parent->data().record(index).timeSamplingIndex)
    , samples_(1)
{
}

SpwImpl::~SpwImpl()
{
    try
    {
        PropertyRecord& record = parent_->data().record(index_);
        record.header = header_;
        record.timeSamplingIndex = timeSamplingIndex_;
        record.numSamples = samples_.getNumSamples();
        record.firstChanged = samples_.getFirstChanged();
        record.lastChanged = samples_.getLastChanged();
        record.isScalarLike = true;
        record.isHomogenous = true;
        record.group = archive_->stream().writeGroup(samples_.getSlots());
        record.hash = HashSimpleProperty(record, *header_.getTimeSampling(), samples_);
        archive_->setMaxNumSamplesForTimeSamplingIndex(timeSamplingIndex_, samples_.getMaxSamplesContribution());
    }
    catch (...)
    {
        archive_->markFailed();
    }
}

void SpwImpl::setTimeSamplingIndex(Util::uint32_t index)
{
    header_.setTimeSampling(archive_->getTimeSampling(index));
    timeSamplingIndex_ = index;
}

void SpwImpl::setSample(const void* sample)
{
    if (!sample)
    {
        ABC_THROW("Scalar property \"" << header_.getName() << "\": no sample given");
    }
    const AbcA::DataType& dataType = header_.getDataType();
    const void* bytes = sample;
    std::size_t size = 0;
    int podClass = 0;
    if (dataType.getPod() == Util::kStringPOD)
    {
        scratch_.clear();
        AppendStrings(scratch_, static_cast<const std::string*>(sample), dataType.getExtent());
        bytes = scratch_.data();
        size = scratch_.size();
        podClass = 1;
    }
    else if (dataType.getPod() == Util::kWstringPOD)
    {
        scratch_.clear();
        AppendWstrings(scratch_, static_cast<const std::wstring*>(sample), dataType.getExtent());
        bytes = scratch_.data();
        size = scratch_.size();
        podClass = 2;
    }
    else
    {
        size = Util::PODFileBytes(dataType.getPod()) * dataType.getExtent();
    }

    SampleIdentity id;
    id.numBytes = size;
    id.digest = Util::MurmurHash3_x64_128(bytes, size);
    if (samples_.isRepeat(id))
    {
        samples_.addRepeat();
        return;
    }
    const Util::uint64_t ref = archive_->writeSample(id.digest, {{bytes, size}}, podClass);
    samples_.add(id, &ref, id.digest);
}

} // namespace AbcCoreOgawa
} // namespace Alembic
