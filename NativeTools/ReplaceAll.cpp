// Text replacement shared by template expansion and the other subsystems.
#include "NativeTools/Assert.h"
#include "NativeTools/StringTools.h"

#include <stdexcept>

namespace Zantiv
{

namespace
{
template <class Char>
std::basic_string<Char> ReplaceAllImpl(std::basic_string_view<Char> text, std::basic_string_view<Char> from,
                                       std::basic_string_view<Char> to)
{
    ZANTIV_REQUIRE(!from.empty(), std::invalid_argument);
    std::basic_string<Char> result(text);
    std::size_t position = 0;
    while ((position = result.find(from.data(), position, from.size())) != std::basic_string<Char>::npos)
    {
        result.replace(position, from.size(), to.data(), to.size());
        position += to.size();
    }
    return result;
}
} // namespace

std::string ReplaceAll_(std::string_view text, std::string_view from, std::string_view to)
{
    return ReplaceAllImpl(text, from, to);
}

std::wstring ReplaceAll_(std::wstring_view text, std::wstring_view from, std::wstring_view to)
{
    return ReplaceAllImpl(text, from, to);
}

} // namespace Zantiv
