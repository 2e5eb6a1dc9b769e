#include "Core/NumberArrayText.h"

#include "NativeTools/StringTools.h"

#include <sstream>

namespace Zantiv
{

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
