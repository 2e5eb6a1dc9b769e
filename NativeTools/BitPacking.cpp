// Bit packing.
#include "NativeTools/BitPacking.h"

namespace Zantiv
{

std::uint32_t PackBits(const std::vector<bool>& bits, std::vector<std::uint8_t>& bytes)
{
    const auto count = static_cast<std::uint32_t>(bits.size());
    bytes.assign((static_cast<std::size_t>(count) + 7) / 8, 0);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (bits[i])
        {
            bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | (1u << (i % 8)));
        }
    }
    return count;
}

bool UnpackBits(const std::vector<std::uint8_t>& bytes, std::uint32_t count, std::vector<bool>& bits)
{
    bits.clear();
    if (bytes.size() < (static_cast<std::size_t>(count) + 7) / 8)
    {
        return false;
    }
    bits.resize(count, false);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if ((bytes[i / 8] >> (i % 8)) & 1u)
        {
            bits[i] = true;
        }
    }
    return true;
}

} // namespace Zantiv
