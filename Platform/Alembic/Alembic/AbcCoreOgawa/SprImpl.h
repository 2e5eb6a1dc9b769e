// The Ogawa scalar-property reader: maps a sample index to its stored block and reads it with its size checked.
#pragma once

#include "Alembic/AbcCoreOgawa/BasePrImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class SprImpl : public BasePrImpl<AbcA::ScalarPropertyReader>
{
public:
    // Throws Util::Exception when group stores fewer samples than the header claims.
    SprImpl(ArImpl* archive, const AbcA::CompoundPropertyReaderPtr& parent, const Ogawa::IGroupPtr& group,
            const PropertyHeaderAndFriends& header)
        : BasePrImpl(archive, parent, group, header, 1)
    {
    }

    AbcA::ScalarPropertyReaderPtr asScalarPtr() override { return shared_from_this(); }
    void getSample(AbcA::index_t index, void* into) override;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
