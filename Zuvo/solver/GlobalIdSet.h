// An ordered set of global ids that may span engines: one IdSet per engine, in order of first insertion. Its
// elements are those of the first IdSet, then of the second, and so on; arrays filled from a set follow this order.
#pragma once

#include "Zuvo/solver/IdSet.h"
#include "Zuvo/solver/ZuvoBasicTypes.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

/// Not thread-safe. An IdSet that becomes empty is removed, the later ones moving up.
class GlobalIdSet
{
public:
    /// Inserts the local id into its engine's IdSet, appending one for the engine when missing.
    void Insert(Zuvo_GlobalId id);
    /// Erases the local id from its engine's IdSet.
    void Erase(Zuvo_GlobalId id);
    /// Nothing for an empty set; else unites it into the IdSet of the same engine, appended when missing.
    void AddIdSet(const IdSet& ids);
    /// AddIdSet of every IdSet of the other set, in order.
    void Union(const GlobalIdSet& other);
    /// Subtracts from the IdSet of the same engine, if any.
    void SubtractIdSet(const IdSet& ids);
    void Subtract(const GlobalIdSet& other);
    void Clear() { sets_.clear(); }

    std::uint32_t Count() const;
    bool Empty() const { return sets_.empty(); }
    /// Whether the id is an element.
    bool Contains(Zuvo_GlobalId id) const;
    /// The global id at a position. Throws std::runtime_error "Global id set: index out of bounds." at or beyond
    /// the count, and "Local id or solver id exceeds available range." for an id that cannot be formed.
    Zuvo_GlobalId At(std::uint32_t position) const;

    const std::vector<IdSet>& IdSets() const { return sets_; }

private:
    IdSet* FindEngine(std::uint32_t engineId);
    void RemoveEmpty();

    std::vector<IdSet> sets_;
};

} // namespace Zuvo
} // namespace Zantiv
