#include "NativeTools/SplitString.h"

namespace Zantiv
{
namespace
{
template <class TChar>
std::vector<std::basic_string<TChar>> SplitPieces(std::basic_string_view<TChar> text, TChar separator)
{
    std::vector<std::basic_string<TChar>> pieces;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find(separator, start);
        if (end == std::basic_string_view<TChar>::npos)
        {
            pieces.emplace_back(text.substr(start));
            break;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
} // namespace

std::vector<std::string> SplitString(std::string_view text, char separator)
{
    return SplitPieces(text, separator);
}

std::vector<std::wstring> SplitString(std::wstring_view text, wchar_t separator)
{
    return SplitPieces(text, separator);
}

} // namespace Zantiv
