// The hash combination behind the ids that guide deltas give created guides: a 64-bit FNV-1a hash of each 32-bit
// value, folded into a running seed. Stored deltas depend on it bit for bit.
#pragma once

#include <cstdint>
#include <cstring>

namespace Zantiv
{
namespace Hirsuvel
{

// FNV-1a over the four bytes of the value in memory order.
inline std::uint64_t HashIdValue(std::int32_t value)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &value, sizeof(bytes));
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char byte : bytes)
    {
        hash ^= byte;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// seed = seed XOR (h(value) + 0x9E3779B9 + (seed << 6) + (seed >> 2)).
inline void CombineIdHash(std::uint64_t& seed, std::int32_t value)
{
    seed ^= HashIdValue(value) + 0x9E3779B9ull + (seed << 6) + (seed >> 2);
}

} // namespace Hirsuvel
} // namespace Zantiv
