#include "RenderMan/RibCurves.h"

#include <sstream>

namespace RenderMan
{

namespace
{

/// Reads the bracketed list that follows at the stream's position; false when there is none.
bool ReadList(std::istringstream& in, std::vector<std::string>& values)
{
    values.clear();
    std::string token;
    if (!(in >> token) || token.empty() || token.front() != '[')
    {
        return false;
    }
    token.erase(0, 1);
    while (true)
    {
        const bool last = !token.empty() && token.back() == ']';
        if (last)
        {
            token.pop_back();
        }
        if (!token.empty())
        {
            values.push_back(token);
        }
        if (last)
        {
            return true;
        }
        if (!(in >> token))
        {
            return false;
        }
    }
}

/// Reads a quoted name, which may hold spaces ("uniform float scalpS").
bool ReadQuoted(std::istringstream& in, std::string& name)
{
    name.clear();
    char c = 0;
    if (!(in >> c) || c != '"')
    {
        return false;
    }
    while (in.get(c) && c != '"')
    {
        name += c;
    }
    return c == '"';
}

bool ReadStatement(const std::string& line, RibCurves& curves, std::string& error)
{
    std::istringstream in(line);
    std::string word;
    std::vector<std::string> values;
    in >> word;
    if (!ReadQuoted(in, curves.type) || !ReadList(in, values))
    {
        error = "a Curves statement without its type and vertex counts";
        return false;
    }
    for (const std::string& value : values)
    {
        curves.vertexCounts.push_back(std::stoi(value));
    }
    std::string wrap;
    if (!ReadQuoted(in, wrap))
    {
        error = "a Curves statement without its wrap mode";
        return false;
    }
    std::string name;
    while (ReadQuoted(in, name))
    {
        if (!ReadList(in, values))
        {
            error = "the parameter \"" + name + "\" has no list";
            return false;
        }
        if (name == "P")
            curves.positionValues = values.size();
        else if (name == "width")
            curves.widthValues = values.size();
        else if (name == "constantwidth")
            curves.constantWidth = true;
        else if (name == "uniform float scalpS")
            curves.scalpSValues = values.size();
        else if (name == "uniform float scalpT")
            curves.scalpTValues = values.size();
        else if (name == "uniform int index")
            curves.indexValues = values.size();
    }
    return true;
}

} // namespace

bool ReadRibCurves(std::string_view text, std::vector<RibCurves>& statements, std::string& error)
{
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind("Curves ", 0) != 0)
        {
            continue;
        }
        RibCurves curves;
        try
        {
            if (!ReadStatement(line, curves, error))
            {
                return false;
            }
        }
        catch (const std::exception&)
        {
            error = "a vertex count that is no number";
            return false;
        }
        statements.push_back(std::move(curves));
    }
    return true;
}

std::size_t VaryingCount(const RibCurves& curves)
{
    std::size_t count = 0;
    for (int n : curves.vertexCounts)
    {
        count += curves.type == "cubic" ? std::size_t((n - 4) / 3 + 2) : std::size_t(n);
    }
    return count;
}

std::string CheckRibCurvesCounts(const RibCurves& curves)
{
    std::size_t vertices = 0;
    for (int n : curves.vertexCounts)
    {
        vertices += std::size_t(n);
    }
    const std::size_t strands = curves.vertexCounts.size();
    std::ostringstream problems;
    if (curves.positionValues != 3 * vertices)
        problems << curves.positionValues << " position values for " << vertices << " vertices; ";
    if (!curves.constantWidth && curves.widthValues != VaryingCount(curves))
        problems << curves.widthValues << " widths for " << VaryingCount(curves) << " varying positions; ";
    if (curves.constantWidth && strands > 0)
        problems << "a constant width for " << strands << " curves; ";
    for (std::size_t uniform : {curves.scalpSValues, curves.scalpTValues, curves.indexValues})
    {
        if (uniform != strands)
            problems << uniform << " uniform values for " << strands << " curves; ";
    }
    return problems.str();
}

} // namespace RenderMan
