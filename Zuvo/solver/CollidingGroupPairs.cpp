#include "Zuvo/solver/CollidingGroupPairs.h"

#include <algorithm>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

CollidingGroupPairs::Pair Normalised(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b)
{
    return a <= b ? CollidingGroupPairs::Pair(a, b) : CollidingGroupPairs::Pair(b, a);
}

// The group's dense index, given the next free one (and growing the table by a row) when it has none yet.
std::uint32_t IndexOf(Zuvo_CollisionGroup group, std::vector<std::int8_t>& table,
                      std::unordered_map<Zuvo_CollisionGroup, std::uint32_t>& groupIndices)
{
    const auto found = groupIndices.find(group);
    if (found != groupIndices.end())
    {
        return found->second;
    }
    const auto index = static_cast<std::uint32_t>(groupIndices.size());
    groupIndices.emplace(group, index);
    table.resize(table.size() + index + 1, 0);
    return index;
}

} // namespace

void CollidingGroupPairs::Add(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b)
{
    const Pair pair = Normalised(a, b);
    const auto place = std::lower_bound(pairs_.begin(), pairs_.end(), pair);
    if (place == pairs_.end() || *place != pair)
    {
        pairs_.insert(place, pair);
    }
}

void CollidingGroupPairs::Remove(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b)
{
    const Pair pair = Normalised(a, b);
    const auto place = std::lower_bound(pairs_.begin(), pairs_.end(), pair);
    if (place != pairs_.end() && *place == pair)
    {
        pairs_.erase(place);
    }
}

bool CollidingGroupPairs::Contains(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b) const
{
    return std::binary_search(pairs_.begin(), pairs_.end(), Normalised(a, b));
}

void CollidingGroupPairs::BuildLookupTable(std::vector<std::int8_t>& table,
                                           std::unordered_map<Zuvo_CollisionGroup, std::uint32_t>& groupIndices) const
{
    table.clear();
    groupIndices.clear();
    for (const Pair& pair : pairs_)
    {
        const std::uint32_t first = IndexOf(pair.first, table, groupIndices);
        const std::uint32_t second = IndexOf(pair.second, table, groupIndices);
        const std::uint32_t i = std::min(first, second);
        const std::uint32_t j = std::max(first, second);
        table[static_cast<std::size_t>(j) * (j + 1) / 2 + i] = 1;
    }
}

} // namespace Zuvo
} // namespace Zantiv
