// What the Ogawa scalar- and array-property writers share: their place in the parent compound, the sample
// bookkeeping, the file bytes of a run of values, and recording the property in its compound when released.
#pragma once

#include "Alembic/AbcCoreOgawa/AwImpl.h"
#include "Alembic/AbcCoreOgawa/CpwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

template <class INTERFACE>
class BasePwImpl : public INTERFACE, public Util::enable_shared_from_this<BasePwImpl<INTERFACE>>
{
public:
    // The property recorded at index of parent; refsPerSlot block references are kept per stored sample.
    BasePwImpl(AwImpl* archive, const Util::shared_ptr<CpwImpl>& parent, std::size_t index, std::size_t refsPerSlot)
        : archive_(archive)
        , parent_(parent)
        , index_(index)
        , header_(parent->data().record(index).header)
        , timeSamplingIndex_(parent->data().record(index).timeSamplingIndex)
        , samples_(refsPerSlot)
    {
    }
    // Writes the sample group and completes the record; a failure marks the archive as failed.
    ~BasePwImpl() override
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

    const AbcA::PropertyHeader& getHeader() const override { return header_; }
    AbcA::ObjectWriterPtr getObject() override { return parent_->getObject(); }
    AbcA::ArchiveWriterPtr getArchive() override { return parent_->getArchive(); }
    AbcA::CompoundPropertyWriterPtr getParent() override { return parent_; }
    AbcA::BasePropertyWriterPtr asBasePtr() override { return this->shared_from_this(); }

    void setFromPreviousSample() override { samples_.addRepeat(); }
    std::size_t getNumSamples() override { return samples_.getNumSamples(); }
    // Throws Util::Exception for an index past the archive's table.
    void setTimeSamplingIndex(Util::uint32_t index) override
    {
        header_.setTimeSampling(archive_->getTimeSampling(index));
        timeSamplingIndex_ = index;
    }

protected:
    // The bytes a file stores for a run of values, and their kind for block sharing: plain values (0), strings (1)
    // or wide strings (2).
    struct FileBytes
    {
        const void* data;
        std::size_t size;
        int podClass;
    };

    // The file bytes of count values of the property's plain type at values (strings are encoded into a scratch
    // buffer valid until the next call). Throws Util::Exception for a string holding a NUL character.
    FileBytes fileBytes(const void* values, std::size_t count)
    {
        const Util::PlainOldDataType pod = header_.getDataType().getPod();
        if (pod == Util::kStringPOD)
        {
            scratch_.clear();
            AppendStrings(scratch_, static_cast<const std::string*>(values), count);
            return {scratch_.data(), scratch_.size(), 1};
        }
        if (pod == Util::kWstringPOD)
        {
            scratch_.clear();
            AppendWstrings(scratch_, static_cast<const std::wstring*>(values), count);
            return {scratch_.data(), scratch_.size(), 2};
        }
        return {values, count * Util::PODFileBytes(pod), 0};
    }

    // True when a sample of this identity and these file bytes repeats the previous one: a digest match alone is no
    // proof (wide-string digests cover only part of the bytes), so the stored bytes are compared too. Throws
    // Util::Exception when they cannot be read back.
    bool repeatsPrevious(const SampleIdentity& id, const FileBytes& bytes)
    {
        return samples_.isRepeat(id) &&
               archive_->stream().dataEquals(samples_.getLastRefs()[0], 16, {{bytes.data, bytes.size}});
    }

    AwImpl* archive_;
    Util::shared_ptr<CpwImpl> parent_;
    std::size_t index_;
    AbcA::PropertyHeader header_;
    Util::uint32_t timeSamplingIndex_;
    SampleStore samples_;
    bool isScalarLike_ = true;
    bool isHomogenous_ = true;

private:
    std::string scratch_;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
