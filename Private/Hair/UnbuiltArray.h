// A fixed-size array whose elements are made by the loops that fill it. Allocating it writes nothing, so a large
// per-pass array of records with a writing default constructor (strand frames start as the identity) is built block
// by block in the parallel loop that fills it instead of first in one serial pass over the whole array. Large arrays
// take and leave their storage through the large-block cache, as unset vectors do, so that an array made again each
// pass at the same size finds its pages mapped.
#pragma once

#include "Private/Hair/UnsetVector.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Zantiv
{
namespace Hirsuvel
{

template <typename T>
class UnbuiltArray
{
    static_assert(std::is_trivially_destructible<T>::value, "elements are released without being destroyed");

public:
    UnbuiltArray()
        : UnbuiltArray(0)
    {
    }

    // Storage for size elements, none of them made yet. Propagates allocation failures.
    explicit UnbuiltArray(std::size_t size)
        : data_(size > 0 ? DefaultInitAllocator<T>().allocate(size) : nullptr, Release{size})
        , size_(size)
    {
    }

    // Default-constructs the elements [first, last), which must lie inside the array; cannot fail for the records
    // this is for (their default constructors do not throw).
    void Build(std::size_t first, std::size_t last)
    {
        std::uninitialized_default_construct(data_.get() + first, data_.get() + last);
    }

    // Only elements made by Build may be read or assigned.
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](std::size_t index) { return data_[index]; }
    const T& operator[](std::size_t index) const { return data_[index]; }
    std::size_t size() const { return size_; }

private:
    struct Release
    {
        std::size_t size;
        void operator()(T* data) const { DefaultInitAllocator<T>().deallocate(data, size); }
    };

    std::unique_ptr<T[], Release> data_;
    std::size_t size_;
};

} // namespace Hirsuvel
} // namespace Zantiv
