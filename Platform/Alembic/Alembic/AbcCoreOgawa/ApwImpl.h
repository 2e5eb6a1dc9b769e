// The Ogawa array-property writer: writes each changed sample as a data block (plus a dimensions block for strings
// and higher ranks) and records the property in its compound when released.
#pragma once

#include "Alembic/AbcCoreOgawa/BasePwImpl.h"

namespace Alembic
{
namespace AbcCoreOgawa
{

class ApwImpl : public BasePwImpl<AbcA::ArrayPropertyWriter>
{
public:
    ApwImpl(AwImpl* archive, const Util::shared_ptr<CpwImpl>& parent, std::size_t index)
        : BasePwImpl(archive, parent, index, 2)
    {
    }

    void setSample(const AbcA::ArraySample& sample) override;
};

} // namespace AbcCoreOgawa
} // namespace Alembic
