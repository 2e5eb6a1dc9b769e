#include "Zuvo/solver/IdSet.h"

#include <algorithm>

namespace Zantiv
{
namespace Zuvo
{

namespace
{

// The first range whose end is at or above id (a range ending at id touches it).
std::uint32_t FirstRangeEndingAtOrAfter(const std::vector<std::uint32_t>& ranges, std::uint32_t id)
{
    std::uint32_t low = 0;
    std::uint32_t high = static_cast<std::uint32_t>(ranges.size() / 2);
    while (low < high)
    {
        const std::uint32_t middle = low + (high - low) / 2;
        if (ranges[2 * middle + 1] < id)
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    return low;
}

// The first range whose start is above id (when inclusive is false: at or above id).
std::uint32_t FirstRangeStartingAfter(const std::vector<std::uint32_t>& ranges, std::uint32_t id, bool inclusive)
{
    std::uint32_t low = 0;
    std::uint32_t high = static_cast<std::uint32_t>(ranges.size() / 2);
    while (low < high)
    {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::uint32_t start = ranges[2 * middle];
        if (inclusive ? start <= id : start < id)
        {
            low = middle + 1;
        }
        else
        {
            high = middle;
        }
    }
    return low;
}

} // namespace

void IdSet::Insert(std::uint32_t id)
{
    InsertRange(id, id + 1);
}

void IdSet::Erase(std::uint32_t id)
{
    EraseRange(id, id + 1);
}

void IdSet::InsertRange(std::uint32_t first, std::uint32_t last)
{
    if (!(first < last))
    {
        return;
    }
    // Ranges from `low` to `high` (exclusive) overlap or touch [first, last) and merge with it.
    const std::uint32_t low = FirstRangeEndingAtOrAfter(ranges, first);
    const std::uint32_t high = FirstRangeStartingAfter(ranges, last, true);
    if (high == low + 1 && ranges[2 * low] <= first && ranges[2 * low + 1] >= last)
    {
        return;
    }
    std::uint32_t merged[2] = {first, last};
    if (low < high)
    {
        merged[0] = std::min(first, ranges[2 * low]);
        merged[1] = std::max(last, ranges[2 * high - 1]);
    }
    ReplaceRanges(low, high, merged, 2);
}

void IdSet::EraseRange(std::uint32_t first, std::uint32_t last)
{
    if (!(first < last))
    {
        return;
    }
    // Ranges from `low` to `high` (exclusive) overlap [first, last).
    const std::uint32_t low = FirstRangeEndingAtOrAfter(ranges, first + 1);
    const std::uint32_t high = FirstRangeStartingAfter(ranges, last, false);
    if (low >= high)
    {
        return;
    }
    std::uint32_t kept[4];
    std::uint32_t keptCount = 0;
    if (ranges[2 * low] < first)
    {
        kept[keptCount++] = ranges[2 * low];
        kept[keptCount++] = first;
    }
    if (ranges[2 * high - 1] > last)
    {
        kept[keptCount++] = last;
        kept[keptCount++] = ranges[2 * high - 1];
    }
    ReplaceRanges(low, high, kept, keptCount);
}

void IdSet::UnionWith(const IdSet& other)
{
    for (std::size_t k = 0; k + 1 < other.ranges.size(); k += 2)
    {
        InsertRange(other.ranges[k], other.ranges[k + 1]);
    }
}

void IdSet::SubtractSet(const IdSet& other)
{
    for (std::size_t k = 0; k + 1 < other.ranges.size(); k += 2)
    {
        EraseRange(other.ranges[k], other.ranges[k + 1]);
    }
}

void IdSet::Clear()
{
    ranges.clear();
    Rebuild();
}

std::uint32_t IdSet::Find(std::uint32_t id) const
{
    const auto boundary = std::upper_bound(ranges.begin(), ranges.end(), id);
    const auto index = static_cast<std::uint32_t>(boundary - ranges.begin());
    if (index % 2 == 0)
    {
        return count;
    }
    const std::uint32_t range = index / 2;
    return prefixCounts[range] + (id - ranges[2 * range]);
}

std::uint32_t IdSet::operator[](std::uint32_t i) const
{
    const auto next = std::upper_bound(prefixCounts.begin(), prefixCounts.end(), i);
    const auto range = static_cast<std::uint32_t>(next - prefixCounts.begin()) - 1;
    return ranges[2 * range] + (i - prefixCounts[range]);
}

void IdSet::ReplaceRanges(std::uint32_t firstRange, std::uint32_t lastRange, const std::uint32_t* boundaries,
                          std::uint32_t boundaryCount)
{
    const auto begin = ranges.begin() + 2 * firstRange;
    const auto end = ranges.begin() + 2 * lastRange;
    const auto replaced = static_cast<std::uint32_t>(end - begin);
    if (replaced >= boundaryCount)
    {
        std::copy(boundaries, boundaries + boundaryCount, begin);
        ranges.erase(begin + boundaryCount, end);
    }
    else
    {
        std::copy(boundaries, boundaries + replaced, begin);
        ranges.insert(begin + replaced, boundaries + replaced, boundaries + boundaryCount);
    }
    Rebuild();
}

void IdSet::Rebuild()
{
    const std::size_t rangeCount = ranges.size() / 2;
    prefixCounts.resize(rangeCount + 1);
    prefixCounts[0] = 0;
    for (std::size_t k = 0; k < rangeCount; ++k)
    {
        prefixCounts[k + 1] = prefixCounts[k] + (ranges[2 * k + 1] - ranges[2 * k]);
    }
    count = prefixCounts[rangeCount];
}

bool operator==(const IdSet& a, const IdSet& b)
{
    return a.engineId == b.engineId && a.ranges == b.ranges;
}

} // namespace Zuvo
} // namespace Zantiv
