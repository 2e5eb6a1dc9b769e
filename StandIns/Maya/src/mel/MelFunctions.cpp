// MEL's built-in functions on values.
#include "StandIns/Maya/src/mel/MelFunctions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <regex>

#include "StandIns/Maya/src/mel/MelInterpreter.h"

namespace MayaHost
{
namespace
{
using Args = std::vector<MHostValue>;

MStatus Fail(const std::string& function, const std::string& why)
{
    return MStatus(MS::kInvalidParameter, function + ": " + why);
}

/// A one-argument function of floats.
template <double (*F)(double)>
MStatus Math(MelInterpreter&, Args& args, MHostValue& result)
{
    result = MHostValue::Float(F(args[0].asFloat()));
    return MS::kSuccess;
}

MStatus Abs(MelInterpreter&, Args& args, MHostValue& result)
{
    const MHostValue& v = args[0];
    if (v.type == MHostValue::kInt)
        result = MHostValue::Int(
            v.intValue < 0 ? static_cast<long long>(0ULL - static_cast<unsigned long long>(v.intValue)) : v.intValue);
    else if (v.type == MHostValue::kVector)
        result =
            MHostValue::Vector(std::fabs(v.vectorValue[0]), std::fabs(v.vectorValue[1]), std::fabs(v.vectorValue[2]));
    else
        result = MHostValue::Float(std::fabs(v.asFloat()));
    return MS::kSuccess;
}

MStatus Pow(MelInterpreter&, Args& args, MHostValue& result)
{
    result = MHostValue::Float(std::pow(args[0].asFloat(), args[1].asFloat()));
    return MS::kSuccess;
}

MStatus Sqrt(MelInterpreter&, Args& args, MHostValue& result)
{
    double v = args[0].asFloat();
    if (v < 0)
        return Fail("sqrt", "the value must not be negative");
    result = MHostValue::Float(std::sqrt(v));
    return MS::kSuccess;
}

template <bool Largest>
MStatus Extreme(MelInterpreter&, Args& args, MHostValue& result)
{
    bool floats = args[0].type != MHostValue::kInt || args[1].type != MHostValue::kInt;
    double a = args[0].asFloat(), b = args[1].asFloat();
    double pick = Largest ? std::max(a, b) : std::min(a, b);
    result = floats ? MHostValue::Float(pick)
                    : MHostValue::Int(Largest ? std::max(args[0].asInt(), args[1].asInt())
                                              : std::min(args[0].asInt(), args[1].asInt()));
    return MS::kSuccess;
}

MStatus Size(MelInterpreter&, Args& args, MHostValue& result)
{
    const MHostValue& v = args[0];
    result = MHostValue::Int(v.type == MHostValue::kString ? static_cast<long long>(v.stringValue.size())
                             : v.isArray()                 ? static_cast<long long>(v.size())
                                                           : 1);
    return MS::kSuccess;
}

MStatus Clear(MelInterpreter&, Args& args, MHostValue& result)
{
    if (!args[0].isArray())
        return Fail("clear", "an array is expected");
    result = MHostValue::Int(static_cast<long long>(args[0].size()));
    MHostValue empty;
    empty.type = args[0].type;
    args[0] = empty;
    return MS::kSuccess;
}

MStatus Sort(MelInterpreter&, Args& args, MHostValue& result)
{
    result = args[0];
    if (!result.isArray())
        return Fail("sort", "an array is expected");
    std::sort(result.intArray.begin(), result.intArray.end());
    std::sort(result.floatArray.begin(), result.floatArray.end());
    std::sort(result.stringArray.begin(), result.stringArray.end());
    return MS::kSuccess;
}

/// substring(text, first, last): characters first to last, counted from 1, both included.
MStatus Substring(MelInterpreter&, Args& args, MHostValue& result)
{
    const std::string& text = args[0].asString();
    long long first = args[1].asInt(), last = args[2].asInt();
    if (first < 1 || last > static_cast<long long>(text.size()) || first > last + 1)
        return Fail("substring",
                    "the range " + std::to_string(first) + " to " + std::to_string(last) + " is outside the string");
    result = MHostValue::String(
        text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
    return MS::kSuccess;
}

/// tokenize(text, [separators,] buffer): the pieces between separators (white space when none are given) go to
/// the buffer; the count is the result.
MStatus Tokenize(MelInterpreter&, Args& args, MHostValue& result)
{
    std::string separators = args.size() == 3 ? args[1].asString() : std::string(" \t\n\r");
    MHostValue& buffer = args.back();
    if (buffer.type != MHostValue::kStringArray && buffer.type != MHostValue::kNone)
        return Fail("tokenize", "the last argument must be a string array");
    std::vector<std::string> tokens;
    std::string current;
    for (char c : args[0].asString())
    {
        if (separators.find(c) != std::string::npos)
        {
            if (!current.empty())
                tokens.push_back(current);
            current.clear();
        }
        else
            current += c;
    }
    if (!current.empty())
        tokens.push_back(current);
    result = MHostValue::Int(static_cast<long long>(tokens.size()));
    buffer = MHostValue::StringArray(std::move(tokens));
    return MS::kSuccess;
}

/// MEL's regular expressions: ., *, +, ?, ^, $, [...] and groups, as ECMAScript reads them.
MStatus Match(MelInterpreter&, Args& args, MHostValue& result)
{
    try
    {
        std::regex pattern(args[0].asString());
        std::smatch found;
        std::string text = args[1].asString();
        result = MHostValue::String(std::regex_search(text, found, pattern) ? found.str() : std::string());
    }
    catch (const std::regex_error&)
    {
        return Fail("match", "the pattern \"" + args[0].asString() + "\" is not a valid expression");
    }
    return MS::kSuccess;
}

/// Glob matching with *, ? and [set] (a leading ! or ^ negates the set).
bool Glob(const char* pattern, const char* text)
{
    for (; *pattern; ++pattern, ++text)
    {
        if (*pattern == '*')
        {
            for (const char* rest = text;; ++rest)
            {
                if (Glob(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*text)
            return false;
        if (*pattern == '[')
        {
            const char* p = pattern + 1;
            bool negate = *p == '!' || *p == '^';
            p += negate ? 1 : 0;
            bool inSet = false;
            for (; *p && *p != ']'; ++p)
            {
                if (p[1] == '-' && p[2] && p[2] != ']')
                {
                    inSet = inSet || (*text >= p[0] && *text <= p[2]);
                    p += 2;
                }
                else
                    inSet = inSet || *text == *p;
            }
            if (!*p || inSet == negate)
                return false;
            pattern = p;
            continue;
        }
        if (*pattern == '\\' && pattern[1])
            ++pattern;
        else if (*pattern == '?')
            continue;
        if (*pattern != *text)
            return false;
    }
    return !*text;
}

MStatus Gmatch(MelInterpreter&, Args& args, MHostValue& result)
{
    result = MHostValue::Int(Glob(args[1].asString().c_str(), args[0].asString().c_str()) ? 1 : 0);
    return MS::kSuccess;
}

template <int (*Convert)(int)>
MStatus ChangeCase(MelInterpreter&, Args& args, MHostValue& result)
{
    std::string text = args[0].asString();
    for (char& c : text)
        c = static_cast<char>(Convert(static_cast<unsigned char>(c)));
    result = MHostValue::String(text);
    return MS::kSuccess;
}

MStatus Strip(MelInterpreter&, Args& args, MHostValue& result)
{
    std::string text = args[0].asString();
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin]))
        ++begin;
    while (end > begin && space(text[end - 1]))
        --end;
    result = MHostValue::String(text.substr(begin, end - begin));
    return MS::kSuccess;
}

/// A node name made of the text: characters other than letters, digits and '_' become '_', and a leading digit
/// gets a '_' before it.
MStatus FormValidObjectName(MelInterpreter&, Args& args, MHostValue& result)
{
    std::string text = args[0].asString();
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            c = '_';
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front())))
        text.insert(text.begin(), '_');
    result = MHostValue::String(text);
    return MS::kSuccess;
}

MStatus Getenv(MelInterpreter&, Args& args, MHostValue& result)
{
    const char* value = std::getenv(args[0].asString().c_str());
    result = MHostValue::String(value ? value : "");
    return MS::kSuccess;
}

MStatus WhatIs(MelInterpreter& mel, Args& args, MHostValue& result)
{
    result = MHostValue::String(mel.whatIs(args[0].asString()));
    return MS::kSuccess;
}

MStatus Exists(MelInterpreter& mel, Args& args, MHostValue& result)
{
    std::string kind = mel.whatIs(args[0].asString());
    result = MHostValue::Int(kind != "Unknown" && args[0].asString().rfind('$', 0) != 0 ? 1 : 0);
    return MS::kSuccess;
}

MStatus StringArrayContains(MelInterpreter&, Args& args, MHostValue& result)
{
    const auto& list = args[1].as(MHostValue::kStringArray).stringArray;
    result = MHostValue::Int(std::find(list.begin(), list.end(), args[0].asString()) != list.end() ? 1 : 0);
    return MS::kSuccess;
}

MStatus StringArrayToString(MelInterpreter&, Args& args, MHostValue& result)
{
    const auto& list = args[0].as(MHostValue::kStringArray).stringArray;
    std::string separator = args.size() > 1 ? args[1].asString() : std::string();
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i ? separator : std::string()) + list[i];
    result = MHostValue::String(out);
    return MS::kSuccess;
}

/// substitute(expression, text, replacement): the first match of the regular expression (as match reads it) is
/// replaced by the replacement as it stands.
MStatus Substitute(MelInterpreter&, Args& args, MHostValue& result)
{
    std::string text = args[1].asString();
    try
    {
        std::regex pattern(args[0].asString());
        std::smatch found;
        if (std::regex_search(text, found, pattern))
            text = found.prefix().str() + args[2].asString() + found.suffix().str();
    }
    catch (const std::regex_error&)
    {
        return Fail("substitute", "the pattern \"" + args[0].asString() + "\" is not a valid expression");
    }
    result = MHostValue::String(text);
    return MS::kSuccess;
}

/// mag(vector): its length.
MStatus Mag(MelInterpreter&, Args& args, MHostValue& result)
{
    const MHostValue v = args[0].as(MHostValue::kVector);
    result = MHostValue::Float(std::hypot(v.vectorValue[0], v.vectorValue[1], v.vectorValue[2]));
    return MS::kSuccess;
}

template <bool AtStart>
MStatus Affix(MelInterpreter&, Args& args, MHostValue& result)
{
    std::string text = args[0].asString(), part = args[1].asString();
    bool found =
        part.size() <= text.size() && text.compare(AtStart ? 0 : text.size() - part.size(), part.size(), part) == 0;
    result = MHostValue::Int(found ? 1 : 0);
    return MS::kSuccess;
}
} // namespace

const std::map<std::string, MelFunction>& MelFunctions()
{
    static const std::map<std::string, MelFunction> functions = []
    {
        std::map<std::string, MelFunction> all = {
            {"abs", {&Abs, 1, 1}},
            {"floor", {&Math<std::floor>, 1, 1}},
            {"ceil", {&Math<std::ceil>, 1, 1}},
            {"sqrt", {&Sqrt, 1, 1}},
            {"pow", {&Pow, 2, 2}},
            {"sin", {&Math<std::sin>, 1, 1}},
            {"cos", {&Math<std::cos>, 1, 1}},
            {"tan", {&Math<std::tan>, 1, 1}},
            {"exp", {&Math<std::exp>, 1, 1}},
            {"log", {&Math<std::log>, 1, 1}},
            {"min", {&Extreme<false>, 2, 2}},
            {"max", {&Extreme<true>, 2, 2}},
            {"size", {&Size, 1, 1}},
            {"clear", {&Clear, 1, 1, true}},
            {"sort", {&Sort, 1, 1}},
            {"substring", {&Substring, 3, 3}},
            {"tokenize", {&Tokenize, 2, 3, true}},
            {"match", {&Match, 2, 2}},
            {"gmatch", {&Gmatch, 2, 2}},
            {"tolower", {&ChangeCase<std::tolower>, 1, 1}},
            {"toupper", {&ChangeCase<std::toupper>, 1, 1}},
            {"strip", {&Strip, 1, 1}},
            {"getenv", {&Getenv, 1, 1}},
            {"formValidObjectName", {&FormValidObjectName, 1, 1}},
            {"whatIs", {&WhatIs, 1, 1}},
            {"exists", {&Exists, 1, 1}},
            {"stringArrayContains", {&StringArrayContains, 2, 2}},
            {"stringArrayToString", {&StringArrayToString, 1, 2}},
            {"substitute", {&Substitute, 3, 3}},
            {"startsWith", {&Affix<true>, 2, 2}},
            {"endsWith", {&Affix<false>, 2, 2}},
            {"mag", {&Mag, 1, 1}},
        };
        AddScriptProcedures(all);
        return all;
    }();
    return functions;
}

} // namespace MayaHost
