// Text that is put into MEL commands and Python code: a value becomes a string literal that the language reads
// back as exactly that value, whatever quotes, backslashes or line breaks it holds.
#pragma once

#include <string>
#include <string_view>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// The text in double quotes, with '"' and '\' escaped by a backslash and line feeds, carriage returns and tabs
/// written as \n, \r and \t.
std::string ToMelStringLiteral(std::string_view text);
/// The same quoting for Python source (the escapes MEL uses mean the same in Python).
std::string ToPythonStringLiteral(std::string_view text);

} // namespace Zantiv::Plugins::Autodesk::Maya
