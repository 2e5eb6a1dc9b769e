// MEL string literals.
#include "Plugins/Autodesk/Maya/MelText.h"

namespace Zantiv::Plugins::Autodesk::Maya
{

std::string ToMelStringLiteral(std::string_view text)
{
    std::string literal;
    literal.reserve(text.size() + 2);
    literal += '"';
    for (const char c : text)
    {
        switch (c)
        {
        case '"':
            literal += "\\\"";
            break;
        case '\\':
            literal += "\\\\";
            break;
        case '\n':
            literal += "\\n";
            break;
        case '\r':
            literal += "\\r";
            break;
        case '\t':
            literal += "\\t";
            break;
        default:
            literal += c;
        }
    }
    literal += '"';
    return literal;
}

std::string ToPythonStringLiteral(std::string_view text)
{
    return ToMelStringLiteral(text);
}

} // namespace Zantiv::Plugins::Autodesk::Maya
