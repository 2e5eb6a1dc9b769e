// Standard Base64 text for binary payloads carried as text (alphabet A-Z a-z 0-9 + /, fill character '=').
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Zantiv
{

/// The length of the text of length bytes: 4 x ceil(length / 3).
constexpr std::size_t Base64Length(std::uint32_t length)
{
    return 4 * ((static_cast<std::size_t>(length) + 2) / 3);
}
/// Encodes length bytes as 4 x ceil(length / 3) characters, padded with '='.
std::string ToBase64(const void* data, std::uint32_t length);
/// The same into out, which must hold Base64Length(length) characters; returns the end of what was written.
char* ToBase64(const void* data, std::uint32_t length, char* out);

/// Decodes into buffer, skipping every character outside the alphabet ('=', white space, bytes above 127).
/// Returns the number of bytes decoded; when the text holds more than capacity bytes decoding stops and
/// capacity + 1 is returned. Never fails on bad characters.
int FromBase64(std::string_view text, void* buffer, int capacity);

/// Decodes into a new byte string (room for 3 x length / 4 bytes, then cut to the bytes decoded).
std::string FromBase64(std::string_view text);

} // namespace Zantiv
