// Splitting a text at a separator character, as reading delimited records from a stream does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Zantiv
{

/// The pieces between separators, in order: two adjacent separators give an empty piece, a leading separator an
/// empty first piece; a separator at the end gives no further piece; an empty text gives no piece. Never fails.
std::vector<std::string> SplitString(std::string_view text, char separator);
std::vector<std::wstring> SplitString(std::wstring_view text, wchar_t separator);

} // namespace Zantiv
