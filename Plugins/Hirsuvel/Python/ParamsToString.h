// ParamsToString: the text of a parameter file of a physics script: the assignment of a tuple of parameter entries
// to ZuvoSavedParameters, one line per parameter, in the entry format of the script's default parameter list.
#pragma once

#include "Plugins/Hirsuvel/Python/ZuvoPythonContext.h"

#include <string>
#include <vector>

namespace Zantiv::Plugins::Hirsuvel
{

/// Floats are written as the shortest text that reads back as the same float (0.5, 2, 1e-06); texts as literals
/// between single quotes with backslash escapes, so that they read back unchanged.
class ParamsToString
{
public:
    /// Appends the parameter's line: "(name, type text, values...)," and a line break. A type outside the known
    /// ones is written as 'Invalid' without values (logged at Debug).
    void AddParam(const ZuvoPythonContext::Parameter& parameter);
    /// The first line "ZuvoSavedParameters = (", the parameter lines, and ")"; written with a line break after
    /// each, they make the file.
    std::vector<std::string> GetLines() const;

private:
    std::string buffer_;
};

/// The shortest decimal text that reads back as the same float.
std::string FloatToShortestText(float value);
/// A Python string literal of the UTF-8 text: single quotes; backslash, quote, line feed and carriage return
/// escaped as \\, \', \n and \r, other control characters as \xNN.
std::string ToPythonStringLiteral(const std::string& text);

} // namespace Zantiv::Plugins::Hirsuvel
