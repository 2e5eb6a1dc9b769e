#include "Core/NumberArrayText.h"

#include "NativeTools/StringTools.h"

#include <sstream>

namespace Zantiv
{

std::vector<std::wstring> SplitString(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring> pieces;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find(separator, start);
        if (end == std::wstring_view::npos)
        {
            pieces.emplace_back(text.substr(start));
            break;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

void StringToIntArray(std::wstring_view text, wchar_t separator, std::vector<int>& values)
{
    const std::vector<std::wstring> pieces = SplitString(text, separator);
    values.clear();
    values.reserve(pieces.size());
    for (const std::wstring& piece : pieces)
    {
        values.push_back(StringToInt(ToNarrowStringLossy(piece)));
    }
}

void StringToFloatArray(std::wstring_view text, wchar_t separator, std::vector<float>& values)
{
    const std::vector<std::wstring> pieces = SplitString(text, separator);
    values.clear();
    values.reserve(pieces.size());
    for (const std::wstring& piece : pieces)
    {
        values.push_back(static_cast<float>(StringToDouble(ToNarrowStringLossy(piece))));
    }
}

namespace
{

template <typename T>
std::wstring ArrayToString(const std::vector<T>& values, wchar_t separator)
{
    std::wostringstream stream;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0 && separator != NoSeparator)
        {
            stream << separator;
        }
        stream << values[i];
    }
    return stream.str();
}

} // namespace

std::wstring IntArrayToString(const std::vector<int>& values, wchar_t separator)
{
    return ArrayToString(values, separator);
}

std::wstring FloatArrayToString(const std::vector<float>& values, wchar_t separator)
{
    return ArrayToString(values, separator);
}

} // namespace Zantiv
