// The Ogawa array-property reader: maps a sample index to its stored blocks and reads values and dimensions with
// every size checked against the data actually stored.
#pragma once

#include "Alembic/AbcCoreOgawa/ReadUtil.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class ArImpl;

class AprImpl : public AbcA::ArrayPropertyReader, public Util::enable_shared_from_this<AprImpl>
{
public:
    // Throws Util::Exception when group stores fewer samples than the header claims.
    AprImpl(ArImpl* archive, const AbcA::CompoundPropertyReaderPtr& parent, const Ogawa::IGroupPtr& group,
            const PropertyHeaderAndFriends& header);

    const AbcA::PropertyHeader& getHeader() const override { return header_.header; }
    AbcA::ObjectReaderPtr getObject() override { return parent_->getObject(); }
    AbcA::CompoundPropertyReaderPtr getParent() override { return parent_; }
    AbcA::ArrayPropertyReaderPtr asArrayPtr() override { return shared_from_this(); }

    std::size_t getNumSamples() override { return header_.numSamples; }
    bool isConstant() override { return header_.firstChanged == 0 && header_.lastChanged == 0; }
    bool isScalarLike() override { return header_.isScalarLike; }
    void getSample(AbcA::index_t index, AbcA::ArraySamplePtr& sample) override;
    bool getKey(AbcA::index_t index, AbcA::ArraySampleKey& key) override;
    void getDimensions(AbcA::index_t index, Util::Dimensions& dims) override;

private:
    std::size_t slotOf(AbcA::index_t index) const;
    // The element count the stored dimensions give, or the count implied by the data size when they are absent or
    // claim more than the data holds.
    Util::Dimensions readDimensions(std::size_t slot, Util::uint64_t numBytes);

    ArImpl* archive_;
    AbcA::CompoundPropertyReaderPtr parent_;
    Ogawa::IGroupPtr group_;
    PropertyHeaderAndFriends header_;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
