// Resizing of group-major value arrays, the layout of a hair's data channels: group g (a channel) keeps its values
// at g * count .. g * count + count - 1, so changing the element count moves every group's block.
#pragma once

#include "NativeTools/Assert.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Zantiv
{

// Rebuilds the array for newCount elements per group: each group keeps its first min(oldCount, newCount) values and
// the rest are fillValue. An empty array or an old count of 0 gives newCount * groupCount fill values. When the
// array holds fewer than oldCount * groupCount values the shortfall is reported and only the values present are
// kept. Negative counts are taken as 0.
template <typename T>
void ResizeInterlacedArray(std::vector<T>& array, T fillValue, int oldCount, int newCount, int groupCount)
{
    oldCount = std::max(oldCount, 0);
    newCount = std::max(newCount, 0);
    groupCount = std::max(groupCount, 0);
    const std::size_t newSize = std::size_t(newCount) * std::size_t(groupCount);
    if (oldCount == 0 || array.empty())
    {
        array.assign(newSize, fillValue);
        return;
    }
    if (oldCount == newCount && array.size() == newSize)
    {
        return;
    }
    const std::size_t copiedDataCount = std::size_t(oldCount) * std::size_t(groupCount);
    ZANTIV_CHECK(copiedDataCount <= array.size());
    std::vector<T> resized(newSize, fillValue);
    const std::size_t kept = std::size_t(std::min(oldCount, newCount));
    for (std::size_t group = 0; group < std::size_t(groupCount); ++group)
    {
        const std::size_t source = group * std::size_t(oldCount);
        if (source >= array.size())
        {
            break;
        }
        const std::size_t available = std::min(kept, array.size() - source);
        std::copy_n(array.begin() + std::ptrdiff_t(source), available,
                    resized.begin() + std::ptrdiff_t(group * std::size_t(newCount)));
    }
    array.swap(resized);
}

} // namespace Zantiv
