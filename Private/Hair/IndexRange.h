// The bounds check of the array operations of the hair and mesh objects: whether the elements [first, first + count)
// a caller asks for lie within an array.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zantiv
{
namespace Hirsuvel
{

// Whether [first, first + count) lies within size elements; false for a negative first or count. No overflow for
// any int arguments.
inline bool IsRange(int first, int count, std::size_t size)
{
    return first >= 0 && count >= 0 && std::uint64_t(first) + std::uint64_t(count) <= std::uint64_t(size);
}

} // namespace Hirsuvel
} // namespace Zantiv
