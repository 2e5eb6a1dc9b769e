// Host extension (not part of Maya's API): the storage of double arrays, shared by MDoubleArray and MEL's float
// arrays so that a command's array result moves into MEL without a copy. Growing it without a value (resize with a
// size only, MDoubleArray::setLength) leaves the new elements unset, as Maya's setLength does, so that a large
// result is written once; every other way of making elements gives them their value.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

template <typename T>
class MHostUninitializedAllocator : public std::allocator<T>
{
public:
    template <typename U>
    struct rebind
    {
        using other = MHostUninitializedAllocator<U>;
    };

    MHostUninitializedAllocator() = default;
    template <typename U>
    MHostUninitializedAllocator(const MHostUninitializedAllocator<U>&) noexcept
    {
    }

    /// An element made without a value is left unset.
    template <typename U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U* place, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

using MHostDoubles = std::vector<double, MHostUninitializedAllocator<double>>;
