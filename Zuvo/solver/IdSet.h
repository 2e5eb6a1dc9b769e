// The local ids of one engine as sorted, disjoint, non-touching half-open ranges, with a running count per range
// so that the i-th element is found by bisection. Engines hand out ids densely, so sets stay small.
#pragma once

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Zuvo
{

/// Not thread-safe. Ids must be below 0xFFFFFFFF (local ids never exceed 0x3FFFFFFF).
struct IdSet
{
    explicit IdSet(std::uint32_t engine = 0)
        : engineId(engine)
    {
    }

    /// Adds one id, extending or joining neighbouring ranges.
    void Insert(std::uint32_t id);
    /// Removes one id, shrinking or splitting its range; nothing when absent.
    void Erase(std::uint32_t id);
    /// Adds or removes the half-open range [first, last); nothing unless first < last.
    void InsertRange(std::uint32_t first, std::uint32_t last);
    void EraseRange(std::uint32_t first, std::uint32_t last);
    /// Range by range, whatever the other set's engine id.
    void UnionWith(const IdSet& other);
    void SubtractSet(const IdSet& other);
    /// Empties the set; the engine id stays.
    void Clear();

    /// The position of the id among the elements, or count when absent.
    std::uint32_t Find(std::uint32_t id) const;
    bool Contains(std::uint32_t id) const { return Find(id) < count; }
    /// The i-th element in ascending order; i must be below count.
    std::uint32_t operator[](std::uint32_t i) const;
    /// Calls visit(element) for every element in ascending order, range by range (no search per element).
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (std::size_t k = 0; k + 1 < ranges.size(); k += 2)
        {
            for (std::uint32_t id = ranges[k]; id < ranges[k + 1]; ++id)
            {
                visit(id);
            }
        }
    }
    bool Empty() const { return count == 0; }
    std::uint32_t RangeCount() const { return static_cast<std::uint32_t>(ranges.size() / 2); }

    /// Range k is [ranges[2k], ranges[2k+1]); boundaries strictly increase.
    std::vector<std::uint32_t> ranges;
    /// 0, then the running total of the range lengths (one more entry than ranges).
    std::vector<std::uint32_t> prefixCounts{0};
    std::uint32_t count = 0;
    std::uint32_t engineId = 0;

private:
    void ReplaceRanges(std::uint32_t firstRange, std::uint32_t lastRange, const std::uint32_t* boundaries,
                       std::uint32_t boundaryCount);
    void Rebuild();
};

bool operator==(const IdSet& a, const IdSet& b);

} // namespace Zuvo
} // namespace Zantiv
