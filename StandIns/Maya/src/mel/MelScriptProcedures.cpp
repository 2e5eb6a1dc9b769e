// The procedures of Maya's standard script library that pipeline scripts call, built into the host as MEL
// functions: names (longNameOf), strings (substituteAllString), string arrays (stringArrayCatenate,
// appendStringArray, stringArrayRemoveDuplicates) and the version (getApplicationVersionAsFloat).
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"
#include "StandIns/Maya/src/mel/MelFunctions.h"

namespace MayaHost
{
namespace
{
using ScriptArgs = std::vector<MHostValue>;

/// The strings of a value as a string array.
std::vector<std::string> StringElements(const MHostValue& value)
{
    return value.as(MHostValue::kStringArray).stringArray;
}

/// longNameOf(object): the long name of the one object the name matches; empty when it matches none or several.
MStatus LongNameOf(MelInterpreter&, ScriptArgs& args, MHostValue& result)
{
    Scene& scene = Session::Get().scene();
    std::vector<SelectionItem> items;
    result = MHostValue::String("");
    if (!ResolveSelectionString(scene, args[0].asString(), items) || items.size() != 1 || !items[0].node)
        return MS::kSuccess;
    const SelectionItem& item = items[0];
    if (item.component || item.isPlug())
    {
        std::vector<std::string> names = SelectionItemNames(scene, item);
        if (names.size() == 1)
            result = MHostValue::String(names[0]);
        return MS::kSuccess;
    }
    std::vector<Node*> path;
    for (const auto& n : item.path)
        path.push_back(n.get());
    result = MHostValue::String(path.empty() ? NodeName(item.node.get(), true) : Scene::pathName(path));
    return MS::kSuccess;
}

/// substituteAllString(text, search, replacement): every occurrence of the search text, left to right, replaced.
MStatus SubstituteAllString(MelInterpreter&, ScriptArgs& args, MHostValue& result)
{
    std::string text = args[0].asString();
    const std::string search = args[1].asString(), replacement = args[2].asString();
    if (search.empty())
    {
        result = MHostValue::String(text);
        return MS::kSuccess;
    }
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(search); at != std::string::npos; at = text.find(search, from))
    {
        out.append(text, from, at - from).append(replacement);
        from = at + search.size();
    }
    out.append(text, from, std::string::npos);
    result = MHostValue::String(out);
    return MS::kSuccess;
}

MStatus StringArrayCatenate(MelInterpreter&, ScriptArgs& args, MHostValue& result)
{
    std::vector<std::string> joined = StringElements(args[0]);
    const std::vector<std::string> second = StringElements(args[1]);
    joined.insert(joined.end(), second.begin(), second.end());
    result = MHostValue::StringArray(std::move(joined));
    return MS::kSuccess;
}

/// appendStringArray(to, from, count): the first count strings of from go to the end of to (all of them when it
/// has fewer; none for a count below one).
MStatus AppendStringArray(MelInterpreter&, ScriptArgs& args, MHostValue& result)
{
    if (args[0].type != MHostValue::kStringArray && args[0].type != MHostValue::kNone)
        return MStatus(MS::kInvalidParameter, "appendStringArray: the first argument must be a string array");
    std::vector<std::string> to = StringElements(args[0]);
    const std::vector<std::string> from = StringElements(args[1]);
    long long count = std::min<long long>(args[2].asInt(), static_cast<long long>(from.size()));
    if (count > 0)
        to.insert(to.end(), from.begin(), from.begin() + count);
    args[0] = MHostValue::StringArray(std::move(to));
    result = MHostValue();
    return MS::kSuccess;
}

/// stringArrayRemoveDuplicates(list): each string once, where it first appears.
MStatus StringArrayRemoveDuplicates(MelInterpreter&, ScriptArgs& args, MHostValue& result)
{
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const auto& s : StringElements(args[0]))
        if (seen.insert(s).second)
            unique.push_back(s);
    result = MHostValue::StringArray(std::move(unique));
    return MS::kSuccess;
}

/// "4.0.3" -> 4.03: the major number, a point, then the digits of the other parts one after another.
double VersionAsFloat(const std::string& version)
{
    std::string major, minor;
    bool afterPoint = false;
    for (char c : version)
    {
        if (c == '.')
            afterPoint = true;
        else if (std::isdigit(static_cast<unsigned char>(c)))
            (afterPoint ? minor : major) += c;
        else
            break;
    }
    if (major.empty())
        return 0.0;
    return std::strtod((major + "." + (minor.empty() ? "0" : minor)).c_str(), nullptr);
}

MStatus ApplicationVersionAsFloat(MelInterpreter&, ScriptArgs&, MHostValue& result)
{
    result = MHostValue::Float(VersionAsFloat(kApplicationVersion));
    return MS::kSuccess;
}
} // namespace

void AddScriptProcedures(std::map<std::string, MelFunction>& functions)
{
    functions.insert({
        {"longNameOf", {&LongNameOf, 1, 1}},
        {"substituteAllString", {&SubstituteAllString, 3, 3}},
        {"stringArrayCatenate", {&StringArrayCatenate, 2, 2}},
        {"appendStringArray", {&AppendStringArray, 3, 3, false, true}},
        {"stringArrayRemoveDuplicates", {&StringArrayRemoveDuplicates, 1, 1}},
        {"getApplicationVersionAsFloat", {&ApplicationVersionAsFloat, 0, 0}},
    });
}

} // namespace MayaHost
