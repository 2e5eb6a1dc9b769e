// Large lookup tables that searches read at random (face corners and records, the near-vertex grid's cells and
// blocks): their storage is aligned to and rounded up to whole 2 MB pages, which are asked to be backed by huge
// pages before they are first written, so that lookups spread over many megabytes miss the address translation
// caches far less often. Only a hint to the kernel: nothing changes when it declines.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

namespace Zantiv::Geometry
{

/// Allocates arrays of at least LeastBytes on whole huge pages (see above), smaller ones as operator new does.
/// Failure: allocate throws std::bad_alloc when storage cannot be obtained.
template <class T>
struct HugePageAllocator
{
    using value_type = T;

    static constexpr std::size_t HugePage = std::size_t(2) << 20;
    /// Smaller arrays would waste most of a huge page.
    static constexpr std::size_t LeastBytes = std::size_t(512) << 10;

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T) - HugePage)
        {
            throw std::bad_alloc();
        }
        const std::size_t bytes = count * sizeof(T);
        if (bytes < LeastBytes)
        {
            return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
        }
        const std::size_t rounded = (bytes + HugePage - 1) & ~(HugePage - 1);
        void* storage = std::aligned_alloc(HugePage, rounded);
        if (storage == nullptr)
        {
            throw std::bad_alloc();
        }
        ::madvise(storage, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(storage);
    }

    void deallocate(T* values, std::size_t count) noexcept
    {
        if (count * sizeof(T) < LeastBytes)
        {
            ::operator delete(values, std::align_val_t(alignof(T)));
        }
        else
        {
            std::free(values);
        }
    }

    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const HugePageAllocator<U>&) const noexcept
    {
        return false;
    }
};

/// A table on huge pages.
template <class T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;

/// Makes values hold count elements of T() on fresh storage (on huge pages from HugePageAllocator::LeastBytes).
///
/// Failure: std::bad_alloc when storage cannot be obtained (values is then unchanged).
template <class T>
void ResizeOnHugePages(HugePageVector<T>& values, std::size_t count)
{
    HugePageVector<T> fresh(count);
    values.swap(fresh);
}

} // namespace Zantiv::Geometry
