// Large lookup tables that searches read at random (face records, the near-vertex grid's blocks): their storage is
// asked to be backed by 2 MB pages, so that lookups spread over many megabytes miss the address translation caches
// far less often. Only a hint to the kernel: nothing changes when it declines.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zantiv::Geometry
{

/// Makes values hold count elements of T() on fresh storage, asking for huge pages on the whole 2 MB pages of it
/// before it is first written. Arrays under 4 MB take ordinary pages.
///
/// Failure: std::bad_alloc when storage cannot be obtained (values is then unchanged).
template <class T>
void ResizeOnHugePages(std::vector<T>& values, std::size_t count)
{
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    std::vector<T> fresh;
    fresh.reserve(count);
    const std::size_t bytes = count * sizeof(T);
    if (bytes >= 2 * hugePage)
    {
        const auto begin = reinterpret_cast<std::uintptr_t>(fresh.data());
        const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
        const std::uintptr_t end = (begin + bytes) & ~(hugePage - 1);
        if (end > first)
        {
            ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
        }
    }
    fresh.resize(count);
    values.swap(fresh);
}

} // namespace Zantiv::Geometry
