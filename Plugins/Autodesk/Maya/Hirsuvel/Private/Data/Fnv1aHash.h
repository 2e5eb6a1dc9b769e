// The 64-bit FNV-1a hash of a byte range: the change signatures of the hair display and the guide hashes build on
// it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

inline std::uint64_t Fnv1aHash(const void* data, std::size_t size)
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
