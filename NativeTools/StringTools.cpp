// String conversions, hex text, number parsing, trimming and stream lines.
#include "NativeTools/StringTools.h"

#include "NativeTools/ConversionBuffer.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>
#include <type_traits>

namespace Zantiv
{

namespace
{

constexpr wchar_t ReplacementCharacter = 0xFFFD;

/// Decodes one well-formed UTF-8 sequence at text[i]; malformed input gives U+FFFD and consumes the longest
/// valid prefix (at least one byte).
wchar_t DecodeStrict(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80)
    {
        ++i;
        return b;
    }
    int need = 0;
    std::uint32_t value = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
    {
        need = 1;
        value = b & 0x1F;
    }
    else if (b >= 0xE0 && b <= 0xEF)
    {
        need = 2;
        value = b & 0x0F;
        if (b == 0xE0)
            low = 0xA0;
        if (b == 0xED)
            high = 0x9F;
    }
    else if (b >= 0xF0 && b <= 0xF4)
    {
        need = 3;
        value = b & 0x07;
        if (b == 0xF0)
            low = 0x90;
        if (b == 0xF4)
            high = 0x8F;
    }
    else
    {
        ++i;
        return ReplacementCharacter;
    }
    ++i;
    for (int k = 0; k < need; ++k)
    {
        if (i >= text.size())
        {
            return ReplacementCharacter;
        }
        const unsigned char c = byte(i);
        const unsigned char lo = k == 0 ? low : 0x80;
        const unsigned char hi = k == 0 ? high : 0xBF;
        if (c < lo || c > hi)
        {
            return ReplacementCharacter;
        }
        value = (value << 6) | (c & 0x3F);
        ++i;
    }
    return static_cast<wchar_t>(value);
}

/// The length of the run of units below 0x80 at the start of text, looked at in blocks of 16 that the compiler
/// can test at once.
template <class Char>
std::size_t CountLeadingAscii(const Char* text, std::size_t size)
{
    using Unit = std::make_unsigned_t<Char>;
    std::size_t count = 0;
    for (; count + 16 <= size; count += 16)
    {
        Unit high = 0;
        for (std::size_t k = 0; k < 16; ++k)
        {
            high |= static_cast<Unit>(text[count + k]);
        }
        if (high >= 0x80)
        {
            break;
        }
    }
    while (count < size && static_cast<Unit>(text[count]) < 0x80)
    {
        ++count;
    }
    return count;
}

/// Appends the leading ASCII run of text to out unit for unit (text is mostly ASCII: one pass over plain pointers)
/// and returns its length.
template <class OutChar, class InChar>
std::size_t AppendLeadingAscii(std::basic_string<OutChar>& out, std::basic_string_view<InChar> text)
{
    const std::size_t ascii = CountLeadingAscii(text.data(), text.size());
    const std::size_t start = out.size();
    out.resize(start + ascii);
    OutChar* copied = out.data() + start;
    for (std::size_t i = 0; i < ascii; ++i)
    {
        copied[i] = static_cast<OutChar>(text[i]);
    }
    return ascii;
}

void AppendUtf8(std::string& out, std::uint32_t u)
{
    if (u < 0x80)
    {
        out += static_cast<char>(u);
    }
    else if (u < 0x800)
    {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    else if (u < 0x10000)
    {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | ((u >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

template <class Char>
std::basic_string_view<Char> TrimImpl(std::basic_string_view<Char> text, std::basic_string_view<Char> set)
{
    while (!text.empty() && set.find(text.back()) != std::basic_string_view<Char>::npos)
    {
        text.remove_suffix(1);
    }
    while (!text.empty() && set.find(text.front()) != std::basic_string_view<Char>::npos)
    {
        text.remove_prefix(1);
    }
    return text;
}

template <class Char>
bool StringsEqualImpl(const Char* a, const Char* b)
{
    if (a == nullptr || b == nullptr)
    {
        return a == b;
    }
    for (;; ++a, ++b)
    {
        if (*a != *b)
        {
            return false;
        }
        if (*a == Char(0))
        {
            return true;
        }
    }
}

template <class Char>
std::basic_string<Char> ReadAllTextImpl(std::basic_istream<Char>& stream)
{
    std::basic_string<Char> result, line;
    while (std::getline(stream, line))
    {
        result += line;
        result += Char('\r');
        result += Char('\n');
    }
    return result;
}

template <class Char>
void ReadLinesImpl(std::basic_istream<Char>& stream, std::vector<std::basic_string<Char>>& lines)
{
    std::basic_string<Char> line;
    while (std::getline(stream, line))
    {
        lines.push_back(line);
    }
}

template <class Char>
void WriteLinesImpl(std::basic_ostream<Char>& stream, const std::vector<std::basic_string<Char>>& lines)
{
    for (const auto& line : lines)
    {
        if (!stream.good())
        {
            return;
        }
        stream << line << std::endl;
    }
}

template <class Char, class Fill>
std::basic_string<Char> GetStringFromCallbackImpl(Fill fill, void* user1, void* user2)
{
    std::vector<Char> buffer;
    for (std::uint32_t size = 256;; size *= 2)
    {
        buffer.assign(size + 1, Char(0));
        fill(buffer.data(), size, user1, user2);
        if (buffer[size - 1] == Char(0) || size >= 16384)
        {
            break;
        }
    }
    buffer.back() = Char(0);
    return std::basic_string<Char>(buffer.data());
}

} // namespace

void AppendWideString(std::wstring& out, std::string_view text)
{
    const std::size_t ascii = AppendLeadingAscii(out, text);
    if (ascii == text.size())
    {
        return;
    }
    out.reserve(out.size() + text.size() - ascii);
    for (std::size_t i = ascii; i < text.size();)
    {
        out += DecodeStrict(text, i);
    }
}

std::wstring ToWideString(std::string_view text)
{
    std::wstring result;
    AppendWideString(result, text);
    return result;
}

std::wstring ToWideString(std::wstring_view text)
{
    return std::wstring(text);
}

void AppendNarrowString(std::string& out, std::wstring_view text)
{
    const std::size_t start = out.size();
    const std::size_t ascii = AppendLeadingAscii(out, text);
    if (ascii == text.size())
    {
        return;
    }
    out.reserve(start + text.size());
    for (std::size_t i = ascii; i < text.size(); ++i)
    {
        std::uint32_t u = static_cast<std::uint32_t>(text[i]);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size())
        {
            const std::uint32_t next = static_cast<std::uint32_t>(text[i + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF)
            {
                u = 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            }
        }
        if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF)
        {
            out += '?';
            continue;
        }
        AppendUtf8(out, u);
    }
}

std::string ToNarrowString(std::wstring_view text)
{
    std::string result;
    AppendNarrowString(result, text);
    return result;
}

std::string ToNarrowString(std::string_view text)
{
    return std::string(text);
}

std::string ToNarrowStringLossy(std::wstring_view text)
{
    std::string result(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const std::uint32_t u = static_cast<std::uint32_t>(text[i]);
        result[i] = static_cast<char>(u < 256 ? u : 255);
    }
    return result;
}

std::string ToUtf8(std::wstring_view text)
{
    std::string result;
    result.reserve(text.size() * 2);
    for (wchar_t c : text)
    {
        AppendUtf8(result, static_cast<std::uint32_t>(c) & 0x1FFFFF);
    }
    return result;
}

std::wstring FromUtf8(std::string_view text)
{
    std::wstring result;
    result.reserve(text.size());
    const std::size_t n = text.size();
    const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[k])); };
    for (std::size_t i = 0; i < n;)
    {
        const std::uint32_t b = byte(i);
        std::size_t length = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (i + length > n)
        {
            // A sequence cut short by the end of the input.
            result += ReplacementCharacter;
            break;
        }
        std::uint32_t unit = 0;
        switch (length)
        {
        case 1:
            unit = b;
            break;
        case 2:
            unit = ((b & 0x1F) << 6) | (byte(i + 1) & 0x3F);
            break;
        case 3:
            unit = ((b & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
            break;
        default:
            unit =
                ((b & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) | (byte(i + 3) & 0x3F);
            break;
        }
        result += static_cast<wchar_t>(unit);
        i += length;
    }
    return result;
}

std::string ToHexString(const void* data, std::uint32_t length, std::uint32_t groupSize, char separator,
                        std::uint32_t bytesPerLine)
{
    std::string result;
    std::size_t reserve = 2u * length;
    if (groupSize != 0 && separator != 0)
        reserve += length / groupSize;
    if (bytesPerLine != 0)
        reserve += length / bytesPerLine;
    result.reserve(reserve);
    static const char digits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint32_t inLine = 0, inGroup = 0;
    for (std::uint32_t i = 0; i < length; ++i)
    {
        result += digits[bytes[i] >> 4];
        result += digits[bytes[i] & 0x0F];
        ++inLine;
        ++inGroup;
        if (bytesPerLine != 0 && inLine >= bytesPerLine)
        {
            result += '\n';
            inLine = 0;
            inGroup = 0;
        }
        else if (separator != 0 && groupSize != 0 && inGroup >= groupSize)
        {
            result += separator;
            inGroup = 0;
        }
    }
    if (!result.empty() && ((separator != 0 && result.back() == separator) || result.back() == '\n'))
    {
        result.pop_back();
    }
    return result;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string FromHexString(std::string_view text)
{
    const auto isAlnum = [](char c)
    { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    std::string result;
    result.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (!isAlnum(text[i]))
        {
            continue;
        }
        if (i + 1 >= text.size() || !isAlnum(text[i + 1]))
        {
            return {};
        }
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0)
        {
            return {};
        }
        result += static_cast<char>((high << 4) | low);
        ++i;
    }
    return result;
}

bool TryStringToInt(std::string_view text, int& value)
{
    const ConversionBuffer buffer(text);
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(buffer.Get(), &end, 10);
    if (end == buffer.Get() || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
    {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

int StringToInt(std::string_view text)
{
    const ConversionBuffer buffer(text);
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(buffer.Get(), &end, 10);
    if (end == buffer.Get())
    {
        throw std::invalid_argument("invalid StringToInt argument");
    }
    // long is 64 bits here: values outside 32 bits are out of range as well.
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
    {
        throw std::out_of_range("StringToInt argument out of range");
    }
    return static_cast<int>(parsed);
}

bool TryStringToInt64(std::string_view text, std::int64_t& value)
{
    const ConversionBuffer buffer(text);
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(buffer.Get(), &end, 10);
    if (end == buffer.Get() || errno == ERANGE)
    {
        return false;
    }
    value = static_cast<std::int64_t>(parsed);
    return true;
}

std::int64_t StringToInt64(std::string_view text)
{
    const ConversionBuffer buffer(text);
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(buffer.Get(), &end, 10);
    if (end == buffer.Get())
    {
        throw std::invalid_argument("invalid StringToInt64 argument");
    }
    if (errno == ERANGE)
    {
        throw std::out_of_range("StringToInt64 argument out of range");
    }
    return static_cast<std::int64_t>(parsed);
}

namespace
{

enum class DoubleParse
{
    Parsed,
    NoNumber,
    OutOfRange,
};

/// The C conversion's rules without its locale: leading white space and a sign skipped, the longest decimal or
/// "inf"/"nan" prefix taken, the rest ignored. A result beyond double's range, or a non-zero one below its normal
/// range, is out of range.
DoubleParse ParseDouble(std::string_view text, double& value)
{
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || (text[start] >= '\t' && text[start] <= '\r')))
    {
        ++start;
    }
    if (start < text.size() && text[start] == '+')
    {
        ++start;
        if (start < text.size() && text[start] == '-')
        {
            return DoubleParse::NoNumber;
        }
    }
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    double parsed = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, parsed, std::chars_format::general);
    if (result.ptr == first)
    {
        return DoubleParse::NoNumber;
    }
    if (result.ec == std::errc::result_out_of_range || std::fpclassify(parsed) == FP_SUBNORMAL)
    {
        return DoubleParse::OutOfRange;
    }
    value = parsed;
    return DoubleParse::Parsed;
}

} // namespace

bool TryStringToDouble(std::string_view text, double& value)
{
    return ParseDouble(text, value) == DoubleParse::Parsed;
}

double StringToDouble(std::string_view text)
{
    double value = 0.0;
    switch (ParseDouble(text, value))
    {
    case DoubleParse::NoNumber:
        throw std::invalid_argument("invalid StringToDouble argument");
    case DoubleParse::OutOfRange:
        throw std::out_of_range("StringToDouble argument out of range");
    case DoubleParse::Parsed:
        break;
    }
    return value;
}

std::string_view Trim(std::string_view text, std::string_view set)
{
    return TrimImpl(text, set);
}
std::wstring_view Trim(std::wstring_view text, std::wstring_view set)
{
    return TrimImpl(text, set);
}

bool StringsEqual(const char* a, const char* b)
{
    return StringsEqualImpl(a, b);
}
bool StringsEqual(const wchar_t* a, const wchar_t* b)
{
    return StringsEqualImpl(a, b);
}

bool IsAllZero(std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 4; n -= 4, p += 4)
    {
        std::uint32_t word;
        std::memcpy(&word, p, 4);
        if (word != 0)
        {
            return false;
        }
    }
    for (; n > 0; --n, ++p)
    {
        if (*p != 0)
        {
            return false;
        }
    }
    return true;
}

std::istream& ReadLine(std::istream& stream, std::string& line)
{
    line.clear();
    const std::istream::sentry sentry(stream, true);
    if (!sentry)
    {
        return stream;
    }
    std::streambuf* buffer = stream.rdbuf();
    for (;;)
    {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
        {
            stream.setstate(line.empty() ? (std::ios::eofbit | std::ios::failbit) : std::ios::eofbit);
            return stream;
        }
        if (c == '\n')
        {
            return stream;
        }
        if (c == '\r')
        {
            if (buffer->sgetc() == '\n')
            {
                buffer->sbumpc();
            }
            return stream;
        }
        line += static_cast<char>(c);
    }
}

std::string ReadAllText(std::istream& stream)
{
    return ReadAllTextImpl(stream);
}
std::wstring ReadAllText(std::wistream& stream)
{
    return ReadAllTextImpl(stream);
}

void ReadLines(std::istream& stream, std::vector<std::string>& lines)
{
    ReadLinesImpl(stream, lines);
}
void ReadLines(std::wistream& stream, std::vector<std::wstring>& lines)
{
    ReadLinesImpl(stream, lines);
}

void WriteLines(std::ostream& stream, const std::vector<std::string>& lines)
{
    WriteLinesImpl(stream, lines);
}
void WriteLines(std::wostream& stream, const std::vector<std::wstring>& lines)
{
    WriteLinesImpl(stream, lines);
}

std::string GetStringFromCallback(FillStringFunction fill, void* user1, void* user2)
{
    return GetStringFromCallbackImpl<char>(fill, user1, user2);
}

std::wstring GetStringFromCallback(FillWideStringFunction fill, void* user1, void* user2)
{
    return GetStringFromCallbackImpl<wchar_t>(fill, user1, user2);
}

} // namespace Zantiv
