#include "Plugins/Hirsuvel/Private/BrushScripts.h"

#include <regex>
#include <sstream>

namespace Zantiv::Plugins::Hirsuvel
{
namespace
{

/// Whether the line opens or closes a triple-quoted string (an odd number of triple quotes of one kind).
bool TogglesTripleQuote(const std::string& line, const char* quote)
{
    std::size_t count = 0;
    for (std::size_t at = line.find(quote); at != std::string::npos; at = line.find(quote, at + 3))
    {
        ++count;
    }
    return count % 2 == 1;
}

} // namespace

BrushScriptDeclaration ReadBrushScriptDeclaration(std::string_view script)
{
    static const std::regex evaluate(R"(^def\s+Evaluate\s*\()");
    static const std::regex name(R"re(^BrushName\s*=\s*(?:"([^"\\]*)"|'([^'\\]*)')\s*(#.*)?$)re");
    BrushScriptDeclaration declaration;
    std::istringstream lines{std::string(script)};
    std::string line;
    const char* openQuote = nullptr;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (openQuote != nullptr)
        {
            if (TogglesTripleQuote(line, openQuote))
            {
                openQuote = nullptr;
            }
            continue;
        }
        std::smatch match;
        if (std::regex_search(line, evaluate))
        {
            declaration.hasEvaluate = true;
        }
        else if (std::regex_match(line, match, name))
        {
            declaration.brushName = match[1].matched ? match[1].str() : match[2].str();
        }
        for (const char* quote : {"\"\"\"", "'''"})
        {
            if (TogglesTripleQuote(line, quote))
            {
                openQuote = quote;
                break;
            }
        }
    }
    return declaration;
}

} // namespace Zantiv::Plugins::Hirsuvel
