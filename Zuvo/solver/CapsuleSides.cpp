#include "Zuvo/solver/CapsuleSides.h"

#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/SolverParallelism.h"

#include <algorithm>

namespace Zantiv
{
namespace Zuvo
{

namespace
{
// Capsules a task reads.
constexpr std::size_t SideBlock = 256;
} // namespace

void CapsuleSides::Load(ISolverManager& manager, const std::vector<std::uint32_t>& capsuleIds)
{
    std::array<std::uint32_t, 4> sizes = {0, 0, 0, 0};
    for (const std::uint32_t id : capsuleIds)
    {
        std::uint32_t& size = sizes[GetEngineId(id)];
        size = std::max(size, GetLocalId(id) + 1);
    }
    for (std::size_t engine = 0; engine < places_.size(); ++engine)
    {
        places_[engine].assign(sizes[engine], 0);
    }
    for (std::uint32_t k = 0; k < capsuleIds.size(); ++k)
    {
        places_[GetEngineId(capsuleIds[k])][GetLocalId(capsuleIds[k])] = k + 1;
    }
    sides_.resize(capsuleIds.size());
    ForEachBlock(capsuleIds.size(), SideBlock,
                 [&](std::size_t begin, std::size_t end)
                 {
                     for (std::size_t k = begin; k < end; ++k)
                     {
                         sides_[k] = LoadCapsuleSide(manager, capsuleIds[k]);
                     }
                 });
}

const CapsuleSide* CapsuleSides::Find(std::uint32_t capsuleId) const
{
    const std::vector<std::uint32_t>& places = places_[GetEngineId(capsuleId)];
    const std::uint32_t local = GetLocalId(capsuleId);
    return local < places.size() && places[local] != 0 ? &sides_[places[local] - 1] : nullptr;
}

void CapsuleSides::Clear()
{
    // The sides stay where they are, out of reach: the next Load of as many capsules then writes them without
    // setting up the list again.
    for (std::vector<std::uint32_t>& places : places_)
    {
        places.clear();
    }
}

} // namespace Zuvo
} // namespace Zantiv
