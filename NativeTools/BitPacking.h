// Bit arrays stored as bytes, least significant bit first.
#pragma once

#include <cstdint>
#include <vector>

namespace Zantiv
{

/// Stores bits as (count + 7) / 8 bytes, bit i in byte i / 8 at bit i % 8; unused high bits are 0. Returns the
/// bit count.
std::uint32_t PackBits(const std::vector<bool>& bits, std::vector<std::uint8_t>& bytes);

/// Reads count bits back. False, leaving bits empty, when bytes holds fewer than (count + 7) / 8 bytes.
bool UnpackBits(const std::vector<std::uint8_t>& bytes, std::uint32_t count, std::vector<bool>& bits);

} // namespace Zantiv
