// A vector whose new elements are default-initialised: plain records are left unset instead of zeroed. For large
// per-pass arrays that a parallel loop fills completely, so that no serial pass writes them first.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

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

    template <typename U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(place)) U;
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

} // namespace Hirsuvel
} // namespace Zantiv
