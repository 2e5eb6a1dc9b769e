// The Ogawa scalar-property writer: writes each changed sample as a block and records the property in its
// compound when released.
#pragma once

#include "Alembic/AbcCoreOgawa/BasePwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class SpwImpl : public BasePwImpl<AbcA::ScalarPropertyWriter>
{
public:
    SpwImpl(AwImpl* archive, const Util::shared_ptr<CpwImpl>& parent, std::size_t index)
        : BasePwImpl(archive, parent, index, 1)
    {
    }

    void setSample(const void* sample) override;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
