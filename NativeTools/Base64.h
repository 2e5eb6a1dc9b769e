// Standard Base64 text for binary payloads carried as text (alphabet A-Z a-z 0-9 + /, fill character '=').
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Zantiv
{

/// Encodes length bytes as 4 x ceil(length / 3) characters, padded with '='.
std::string ToBase64(const void* data, std::uint32_t length);

/// Decodes into buffer, skipping every character outside the alphabet ('=', white space, bytes above 127).
/// Returns the number of bytes decoded; when the text holds more than capacity bytes decoding stops and
/// capacity + 1 is returned. Never fails on bad characters.
int FromBase64(std::string_view text, void* buffer, int capacity);

/// Decodes into a new byte string (room for 3 x length / 4 bytes, then cut to the bytes decoded).
std::string FromBase64(std::string_view text);

} // namespace Zantiv
