#include "Core/NumberArrayText.h"

#include "NativeTools/StringTools.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace Zantiv
{

namespace
{

/// Calls add with every piece of the text as SplitString cuts it (an empty text has none; a trailing separator adds
/// no empty piece), each narrowed as ToNarrowStringLossy does, in a buffer reused from piece to piece.
template <typename Add>
void ForEachNarrowPiece(std::wstring_view text, wchar_t separator, Add&& add)
{
    std::string narrow;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(separator, start);
        if (end == std::wstring_view::npos)
        {
            end = text.size();
        }
        narrow.resize(end - start);
        for (std::size_t i = start; i < end; ++i)
        {
            const auto code = static_cast<std::uint32_t>(text[i]);
            narrow[i - start] = static_cast<char>(code < 256 ? code : 255);
        }
        add(std::string_view(narrow));
        start = end + 1;
    }
}

/// The pieces a text holds, for reserving room.
std::size_t PieceCount(std::wstring_view text, wchar_t separator)
{
    if (text.empty())
    {
        return 0;
    }
    const auto separators = std::size_t(std::count(text.begin(), text.end(), separator));
    return text.back() == separator ? separators : separators + 1;
}

/// The value in the form a default wide stream writes it (six significant digits for floats), in the classic
/// locale; returns the end of what was written. The buffer holds any int or float.
char* WriteNumber(char* first, char* last, int value)
{
    return std::to_chars(first, last, value).ptr;
}

char* WriteNumber(char* first, char* last, float value)
{
    return std::to_chars(first, last, double(value), std::chars_format::general, 6).ptr;
}

template <typename T>
std::wstring ArrayToString(const std::vector<T>& values, wchar_t separator)
{
    std::wstring text;
    text.reserve(values.size() * 8);
    char buffer[64];
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0 && separator != NoSeparator)
        {
            text.push_back(separator);
        }
        char* const end = WriteNumber(buffer, buffer + sizeof(buffer), values[i]);
        text.append(buffer, end);
    }
    return text;
}

} // namespace

void StringToIntArray(std::wstring_view text, wchar_t separator, std::vector<int>& values)
{
    values.clear();
    values.reserve(PieceCount(text, separator));
    ForEachNarrowPiece(text, separator, [&](std::string_view piece) { values.push_back(StringToInt(piece)); });
}

void StringToFloatArray(std::wstring_view text, wchar_t separator, std::vector<float>& values)
{
    values.clear();
    values.reserve(PieceCount(text, separator));
    ForEachNarrowPiece(text, separator,
                       [&](std::string_view piece) { values.push_back(static_cast<float>(StringToDouble(piece))); });
}

std::wstring IntArrayToString(const std::vector<int>& values, wchar_t separator)
{
    return ArrayToString(values, separator);
}

std::wstring FloatArrayToString(const std::vector<float>& values, wchar_t separator)
{
    return ArrayToString(values, separator);
}

} // namespace Zantiv
