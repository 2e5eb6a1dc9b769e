#include "Zuvo/solver/ValidIdsMap.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <stdexcept>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

void ValidIdsMap::Set(std::uint32_t id, bool valid)
{
    ZANTIV_REQUIRE(id < idsMap_.size(), std::out_of_range);
    idsMap_[id] = valid;
    if (!valid)
    {
        firstFree_ = std::min(firstFree_, id);
    }
}

std::uint32_t ValidIdsMap::AllocateId()
{
    const auto size = static_cast<std::uint32_t>(idsMap_.size());
    while (firstFree_ < size && idsMap_[firstFree_])
    {
        ++firstFree_;
    }
    if (firstFree_ == size)
    {
        idsMap_.push_back(false);
    }
    return firstFree_;
}

void ValidIdsMap::Clear()
{
    idsMap_.clear();
    firstFree_ = 0;
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
