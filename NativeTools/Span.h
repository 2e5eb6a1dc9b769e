// A read-only view of contiguous elements: a pointer and a signed 32-bit count, with checked construction and
// indexing.
#pragma once

#include "NativeTools/Assert.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Zantiv
{

/// Span<T> and Span<const T> both give read-only access. A failed check is reported to the assertion manager
/// and throws std::out_of_range carrying the condition text.
template <class T>
class Span
{
public:
    Span() = default;

    /// Throws std::out_of_range "data == nullptr ? size() == 0 : size() >= 0" for a null pointer with a non-zero
    /// count or a negative count.
    Span(T* data, std::int32_t count)
        : data_(data)
        , size_(count)
    {
        ZANTIV_REQUIRE(data == nullptr ? size() == 0 : size() >= 0, std::out_of_range);
    }

    /// Throws std::out_of_range "0 <= index && index < size()" outside the span.
    const T& operator[](std::int32_t index) const
    {
        ZANTIV_REQUIRE(0 <= index && index < size(), std::out_of_range);
        return data_[index];
    }

    std::int32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* data() const { return data_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    T* data_ = nullptr;
    std::int32_t size_ = 0;
};

/// A view of a vector's elements (whatever its allocator), valid while the vector is neither resized nor destroyed.
/// The vector must hold fewer than 2^31 elements.
template <class T, class Allocator>
Span<const T> MakeSpan(const std::vector<T, Allocator>& values)
{
    return Span<const T>(values.data(), static_cast<std::int32_t>(values.size()));
}

} // namespace Zantiv
