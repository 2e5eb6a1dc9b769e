// A vector whose new elements are default-initialised: plain records are left unset instead of zeroed. For large
// per-pass arrays that a parallel loop fills completely, so that no serial pass writes them first.
#pragma once

#include "LargeBlockCache.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// The argument that makes an element of a trivially copyable record type without writing it at all (not even by a
// default constructor that writes, as strand transforms' does), for elements a copy or fill writes next.
struct LeaveUnset
{
};

// std::allocator that constructs elements without arguments by default-initialisation (no zeroing).
template <typename T>
class DefaultInitAllocator : public std::allocator<T>
{
public:
    template <typename U>
    struct rebind
    {
        using other = DefaultInitAllocator<U>;
    };

    DefaultInitAllocator() = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>& other) noexcept
        : std::allocator<T>(other)
    {
    }

    // Large arrays take and leave their blocks through the large-block cache, so that an array made again at the
    // same size finds its pages mapped.
    T* allocate(std::size_t count)
    {
        if (alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ && count <= std::size_t(-1) / sizeof(T))
        {
            if (void* kept = LargeBlockCache::Take(count * sizeof(T)))
            {
                return static_cast<T*>(kept);
            }
        }
        return std::allocator<T>::allocate(count);
    }
    void deallocate(T* block, std::size_t count) noexcept
    {
        if (alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ && LargeBlockCache::Keep(block, count * sizeof(T)))
        {
            return;
        }
        std::allocator<T>::deallocate(block, count);
    }

    template <typename U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U>
    void construct(U* place, LeaveUnset) noexcept
    {
        static_assert(std::is_trivially_copyable<U>::value && std::is_trivially_destructible<U>::value,
                      "only plain records may be left unset");
        static_cast<void>(place);
    }
    template <typename U, typename... Arguments>
    void construct(U* place, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

// resize() leaves the new elements of a plain record type unset; everything else is std::vector's.
template <typename T>
using UnsetVector = std::vector<T, DefaultInitAllocator<T>>;

namespace UnsetVectorDetail
{

// A forward range of count LeaveUnset arguments, which a vector's range insert turns into unset elements.
class UnsetRange
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = LeaveUnset;
    using difference_type = std::ptrdiff_t;
    using pointer = const LeaveUnset*;
    using reference = LeaveUnset;

    explicit UnsetRange(std::size_t position)
        : position_(position)
    {
    }
    LeaveUnset operator*() const { return LeaveUnset(); }
    UnsetRange& operator++()
    {
        ++position_;
        return *this;
    }
    UnsetRange operator++(int)
    {
        UnsetRange before = *this;
        ++position_;
        return before;
    }
    bool operator==(const UnsetRange& other) const { return position_ == other.position_; }
    bool operator!=(const UnsetRange& other) const { return position_ != other.position_; }

private:
    std::size_t position_;
};

} // namespace UnsetVectorDetail

// An array of count elements that nothing writes, whatever the element type's default constructor does; for
// trivially copyable records that a copy or fill writes next. Its capacity is count. Propagates allocation failures.
template <typename T>
UnsetVector<T> MakeUnsetVector(std::size_t count)
{
    // The range constructor only constructs elements (from LeaveUnset, which leaves them as they are).
    return UnsetVector<T>(UnsetVectorDetail::UnsetRange(0), UnsetVectorDetail::UnsetRange(count));
}

} // namespace Hirsuvel
} // namespace Zantiv
