// The Ogawa array-property writer: writes each changed sample as a data block (plus a dimensions block for strings
// and higher ranks) and records the property in its compound when released.
#pragma once

#include "Alembic/AbcCoreOgawa/CpwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class ApwImpl : public AbcA::ArrayPropertyWriter, public Util::enable_shared_from_this<ApwImpl>
{
public:
    ApwImpl(AwImpl* archive, const Util::shared_ptr<CpwImpl>& parent, std::size_t index);
    ~ApwImpl() override;

    const AbcA::PropertyHeader& getHeader() const override { return header_; }
    AbcA::ObjectWriterPtr getObject() override { return parent_->getObject(); }
    AbcA::ArchiveWriterPtr getArchive() override { return parent_->getArchive(); }
    AbcA::CompoundPropertyWriterPtr getParent() override { return parent_; }
    AbcA::BasePropertyWriterPtr asBasePtr() override { return shared_from_this(); }

    void setSample(const AbcA::ArraySample& sample) override;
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
    bool isScalarLike_ = true;
    bool isHomogenous_ = true;
    std::string scratch_;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
