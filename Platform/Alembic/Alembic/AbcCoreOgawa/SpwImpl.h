// The Ogawa scalar-property writer: writes each changed sample as a block and records the property in its
// compound when released.
#pragma once

#include "Alembic/AbcCoreOgawa/CpwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class SpwImpl : public AbcA::ScalarPropertyWriter, public Util::enable_shared_from_this<SpwImpl>
{
public:
    SpwImpl(AwImpl* archive, const Util::shared_ptr<CpwImpl>& parent, std::size_t index);
    ~SpwImpl() override;

    const AbcA::PropertyHeader& getHeader() const override { return header_; }
    AbcA::ObjectWriterPtr getObject() override { return parent_->getObject(); }
    AbcA::ArchiveWriterPtr getArchive() override { return parent_->getArchive(); }
    AbcA::CompoundPropertyWriterPtr getParent() override { return parent_; }
    AbcA::BasePropertyWriterPtr asBasePtr() override { return shared_from_this(); }

    void setSample(const void* sample) override;
    void setFromPreviousSample() override { samples_.addRepeat(); }
    std::size_t getNumSamples() override { return samples_.getNumSamples(); }
    void setTimeSamplingIndex(Util::uint32_t index) override;

private:
    AwImpl* archive_;
    Util::shared_ptr<CpwImpl> parent_;
    std::size_t index_;
    AbcA::PropertyHeader header_;
    Util::uint32_t timeSamplingIndex_;
    SampleStore samples_;
    std::string scratch_;
};

// Appends the file bytes of count strings (each followed by a NUL) to out. Throws Util::Exception when a string
// holds a NUL character.
void AppendStrings(std::string& out, const std::string* values, std::size_t count);
// Appends the file bytes of count wide strings (32-bit units, each followed by a 0 unit) to out. Throws for an
// embedded 0.
void AppendWstrings(std::string& out, const std::wstring* values, std::size_t count);

} // namespace AbcCoreOgawa
} // namespace Alembic
