// Base64 encoding and decoding.
#include "NativeTools/Base64.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <climits>

namespace Zantiv
{

namespace
{
const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// Six-bit value of each character, -1 outside the alphabet.
struct DecodeTable
{
    signed char values[256];
    DecodeTable()
    {
        for (signed char& v : values)
            v = -1;
        for (int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(Alphabet[i])] = static_cast<signed char>(i);
    }
};

const DecodeTable& Decoding()
{
    static const DecodeTable table;
    return table;
}
} // namespace

char* ToBase64(const void* data, std::uint32_t length, char* out)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t i = 0;
    for (; i + 3 <= length; i += 3)
    {
        const std::uint32_t group = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                    (static_cast<std::uint32_t>(bytes[i + 1]) << 8) | bytes[i + 2];
        *out++ = Alphabet[(group >> 18) & 63];
        *out++ = Alphabet[(group >> 12) & 63];
        *out++ = Alphabet[(group >> 6) & 63];
        *out++ = Alphabet[group & 63];
    }
    if (length - i == 2)
    {
        const std::uint32_t group =
            (static_cast<std::uint32_t>(bytes[i]) << 16) | (static_cast<std::uint32_t>(bytes[i + 1]) << 8);
        *out++ = Alphabet[(group >> 18) & 63];
        *out++ = Alphabet[(group >> 12) & 63];
        *out++ = Alphabet[(group >> 6) & 63];
        *out++ = '=';
    }
    else if (length - i == 1)
    {
        const std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        *out++ = Alphabet[(group >> 18) & 63];
        *out++ = Alphabet[(group >> 12) & 63];
        *out++ = '=';
        *out++ = '=';
    }
    return out;
}

std::string ToBase64(const void* data, std::uint32_t length)
{
    std::string result(Base64Length(length), '\0');
    char* const end = ToBase64(data, length, &result[0]);
    ZANTIV_CHECK(end == &result[0] + result.size());
    return result;
}

int FromBase64(std::string_view text, void* buffer, int capacity)
{
    const DecodeTable& table = Decoding();
    auto* bytes = static_cast<unsigned char*>(buffer);
    int count = 0;
    std::uint32_t pending = 0;
    int pendingBits = 0;
    for (const char c : text)
    {
        const int value = table.values[static_cast<unsigned char>(c)];
        if (value < 0)
        {
            continue;
        }
        pending = (pending << 6) | static_cast<std::uint32_t>(value);
        pendingBits += 6;
        if (pendingBits >= 8)
        {
            ++count;
            if (count > capacity)
            {
                break;
            }
            pendingBits -= 8;
            bytes[count - 1] = static_cast<unsigned char>(pending >> pendingBits);
            pending &= (1u << pendingBits) - 1u;
        }
    }
    return count;
}

std::string FromBase64(std::string_view text)
{
    std::string decodedData(3 * text.size() / 4, '\0');
    const int capacity = static_cast<int>(std::min<std::size_t>(decodedData.size(), INT_MAX - 1));
    const auto size = static_cast<std::size_t>(FromBase64(text, &decodedData[0], capacity));
    ZANTIV_CHECK(size <= decodedData.size());
    decodedData.resize(std::min(size, decodedData.size()));
    return decodedData;
}

} // namespace Zantiv
