// The pairs of collision groups whose objects are tested for contact, stored unordered as (min, max), sorted and
// without duplicates, with the dense lookup table the GPU broad phase reads.
#pragma once

#include "Zuvo/solver/ZuvoBasicTypes.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

/// Not thread-safe; read-only during collision detection.
class CollidingGroupPairs
{
public:
    using Pair = std::pair<Zuvo_CollisionGroup, Zuvo_CollisionGroup>;

    /// Inserts (min, max) at its sorted place unless already present.
    void Add(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b);
    /// Erases the pair when present.
    void Remove(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b);
    /// Either order; (g, g) lets objects of group g collide with each other.
    bool Contains(Zuvo_CollisionGroup a, Zuvo_CollisionGroup b) const;
    void Clear() { pairs_.clear(); }

    /// Refills the map with a dense index per group (in the order groups are first met walking the sorted pairs)
    /// and the table with the packed lower triangle of k(k+1)/2 bytes: entry j(j+1)/2 + i for indices i <= j is
    /// 1 where the groups collide. Groups in no pair get no index.
    void BuildLookupTable(std::vector<std::int8_t>& table,
                          std::unordered_map<Zuvo_CollisionGroup, std::uint32_t>& groupIndices) const;

    const std::vector<Pair>& Pairs() const { return pairs_; }

private:
    std::vector<Pair> pairs_;
};

} // namespace Zuvo
} // namespace Zantiv
