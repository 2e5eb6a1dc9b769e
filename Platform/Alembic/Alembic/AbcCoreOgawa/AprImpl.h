// The Ogawa array-property reader: maps a sample index to its stored blocks and reads values and dimensions with
// every size checked against the data actually stored.
#pragma once

#include "Alembic/AbcCoreOgawa/BasePrImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class AprImpl : public BasePrImpl<AbcA::ArrayPropertyReader>
{
public:
    // Throws Util::Exception when group stores fewer samples than the header claims.
    AprImpl(ArImpl* archive, const AbcA::CompoundPropertyReaderPtr& parent, const Ogawa::IGroupPtr& group,
            const PropertyHeaderAndFriends& header)
        : BasePrImpl(archive, parent, group, header, 2)
    {
    }

    AbcA::ArrayPropertyReaderPtr asArrayPtr() override { return shared_from_this(); }
    bool isScalarLike() override { return header_.isScalarLike; }
    void getSample(AbcA::index_t index, AbcA::ArraySamplePtr& sample) override;
    void getDimensions(AbcA::index_t index, Util::Dimensions& dims) override;

private:
    // The element count the stored dimensions give, or the count implied by the data size when they are absent or
    // claim more than the data holds.
    Util::Dimensions readDimensions(std::size_t slot, Util::uint64_t numBytes);
};

} // namespace AbcCoreOgawa
} // namespace Alembic
