// What the Ogawa scalar- and array-property readers share: the header, the check that the stored samples cover
// it, the block holding a sample (the index checked) and sample keys.
#pragma once

#include "Alembic/AbcCoreOgawa/ArImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

template <class INTERFACE>
class BasePrImpl : public INTERFACE, public Util::enable_shared_from_this<BasePrImpl<INTERFACE>>
{
public:
    // A property whose stored samples take blocksPerSlot blocks each in group. Throws Util::Exception when group
    // stores fewer samples than the header claims.
    BasePrImpl(ArImpl* archive, const AbcA::CompoundPropertyReaderPtr& parent, const Ogawa::IGroupPtr& group,
               const PropertyHeaderAndFriends& header, std::size_t blocksPerSlot)
        : archive_(archive)
        , parent_(parent)
        , group_(group)
        , header_(header)
        , blocksPerSlot_(blocksPerSlot)
    {
        if (header_.numSlots() * blocksPerSlot_ > group_->getNumChildren())
        {
            ABC_THROW("Damaged Alembic file \""
                      << archive->tables().fileName << "\": " << kind() << " property \"" << header_.header.getName()
                      << "\" stores " << group_->getNumChildren() / blocksPerSlot_ << " samples, its header needs "
                      << header_.numSlots());
        }
    }

    const AbcA::PropertyHeader& getHeader() const override { return header_.header; }
    AbcA::ObjectReaderPtr getObject() override { return parent_->getObject(); }
    AbcA::CompoundPropertyReaderPtr getParent() override { return parent_; }

    std::size_t getNumSamples() override { return header_.numSamples; }
    bool isConstant() override { return header_.firstChanged == 0 && header_.lastChanged == 0; }
    // The digest and byte count of a sample's values, read without the values. Fails like dataBlock.
    bool getKey(AbcA::index_t index, AbcA::ArraySampleKey& key) override
    {
        const Ogawa::IDataPtr data = dataBlock(slotOf(index));
        key = AbcA::ArraySampleKey();
        key.origPOD = header_.header.getDataType().getPod();
        key.readPOD = key.origPOD;
        if (data->getSize() >= 16)
        {
            data->read(16, key.digest.d, 0);
            key.numBytes = data->getSize() - 16;
        }
        return true;
    }

protected:
    const char* kind() const { return header_.header.isScalar() ? "scalar" : "array"; }

    // The storage slot of a sample. Throws Util::Exception for an index out of range.
    std::size_t slotOf(AbcA::index_t index) const
    {
        if (index < 0 || static_cast<Util::uint64_t>(index) >= header_.numSamples)
        {
            ABC_THROW("Invalid sample index " << index << " for " << kind() << " property \""
                                              << header_.header.getName() << "\" with " << header_.numSamples
                                              << " samples");
        }
        return static_cast<std::size_t>(header_.slotOf(static_cast<Util::uint64_t>(index)));
    }
    // The block holding the digest and values of a slot. Throws Util::Exception when the reference is damaged.
    Ogawa::IDataPtr dataBlock(std::size_t slot) const { return group_->getData(slot * blocksPerSlot_); }

    ArImpl* archive_;
    AbcA::CompoundPropertyReaderPtr parent_;
    Ogawa::IGroupPtr group_;
    PropertyHeaderAndFriends header_;
    std::size_t blocksPerSlot_;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
