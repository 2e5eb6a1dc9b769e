// The MEL procedures the host provides in C++: print, size, stringArrayContains, eval, python, exists, error,
// warning, and a few string helpers scripts commonly use.
#include <algorithm>

#include <maya/MGlobal.h>
#include <maya/MHostMel.h>

#include "Platform/Maya/src/commands/BuiltinCommand.h"
#include "Platform/Maya/src/commands/MelInterpreter.h"
#include <iostream>

namespace MayaHost
{
namespace
{
using Item = MArgList::Item;

std::string ItemText(const Item& item)
{
    switch (item.kind)
    {
    case Item::kBool:
        return item.boolean ? "1" : "0";
    case Item::kInt:
        return std::to_string(item.integer);
    case Item::kDouble:
    {
        MHostValue v = MHostValue::Float(item.number);
        return v.asString();
    }
    case Item::kString:
        return item.text;
    case Item::kVector:
    {
        std::string s;
        for (std::size_t i = 0; i < item.numbers.size(); ++i)
            s += (i ? " " : "") + MHostValue::Float(item.numbers[i]).asString();
        return s;
    }
    case Item::kIntArray:
    case Item::kDoubleArray:
    {
        std::string s;
        for (double x : item.numbers)
            s += (item.kind == Item::kIntArray ? std::to_string(static_cast<long long>(x))
                                               : MHostValue::Float(x).asString()) +
                 "\n";
        return s;
    }
    case Item::kStringArray:
    {
        std::string s;
        for (const auto& x : item.strings)
            s += x + "\n";
        return s;
    }
    }
    return std::string();
}

const Item* Argument(const MArgList& args, unsigned index)
{
    return index < args.items().size() ? &args.items()[index] : nullptr;
}

void SetResult(const MHostValue& value)
{
    Session::Get().mel().currentResult() = value;
}

MStatus Print(const MArgList& args)
{
    std::string text;
    for (const auto& item : args.items())
        text += ItemText(item);
    Session& session = Session::Get();
    if (session.echo)
    {
        std::ostream& out = session.infoStream ? *session.infoStream : std::cout;
        out << text;
        out.flush();
    }
    if (session.messageSink)
        session.messageSink(-1, text);
    return MS::kSuccess;
}

MStatus Size(const MArgList& args)
{
    const Item* item = Argument(args, 0);
    if (!item || args.items().size() != 1)
        return MStatus(MS::kInvalidParameter, "size: one argument is expected");
    long long n = 0;
    switch (item->kind)
    {
    case Item::kString:
        n = static_cast<long long>(item->text.size());
        break;
    case Item::kIntArray:
    case Item::kDoubleArray:
        n = static_cast<long long>(item->numbers.size());
        break;
    case Item::kStringArray:
        n = static_cast<long long>(item->strings.size());
        break;
    default:
        n = 1;
    }
    SetResult(MHostValue::Int(n));
    return MS::kSuccess;
}

std::vector<std::string> Strings(const Item* item)
{
    if (!item)
        return {};
    if (item->kind == Item::kStringArray)
        return item->strings;
    if (item->kind == Item::kIntArray || item->kind == Item::kDoubleArray)
    {
        std::vector<std::string> out;
        for (double x : item->numbers)
            out.push_back(MHostValue::Float(x).asString());
        return out;
    }
    return {ItemText(*item)};
}

MStatus StringArrayContains(const MArgList& args)
{
    const Item* value = Argument(args, 0);
    if (!value || args.items().size() != 2)
        return MStatus(MS::kInvalidParameter, "stringArrayContains: a string and a string array are expected");
    auto list = Strings(Argument(args, 1));
    SetResult(MHostValue::Int(std::find(list.begin(), list.end(), ItemText(*value)) != list.end()));
    return MS::kSuccess;
}

MStatus Eval(const MArgList& args)
{
    std::string text;
    for (const auto& item : args.items())
        text += (text.empty() ? "" : " ") + ItemText(item);
    MHostValue result;
    MelInterpreter& mel = Session::Get().mel();
    MStatus status = mel.execute(text, &result, false, true);
    if (!status)
        return MStatus(status.statusCode(), "eval: " + std::string(status.errorString().asChar()));
    SetResult(result);
    return MS::kSuccess;
}

MStatus Python(const MArgList& args)
{
    Session& session = Session::Get();
    const Item* code = Argument(args, 0);
    if (!code)
        return MStatus(MS::kInvalidParameter, "python: the code to run is expected");
    if (!session.pythonExecutor)
        return MStatus(MS::kNotImplemented, "python: no Python interpreter is available in this session");
    std::string result;
    MStatus status = session.pythonExecutor(ItemText(*code), &result);
    if (!status)
        return status;
    SetResult(MHostValue::String(result));
    return MS::kSuccess;
}

MStatus Exists(const MArgList& args)
{
    const Item* name = Argument(args, 0);
    if (!name)
        return MStatus(MS::kInvalidParameter, "exists: a name is expected");
    Session& session = Session::Get();
    std::string text = ItemText(*name);
    SetResult(MHostValue::Int(session.findCommand(text) != nullptr || session.mel().hasProcedure(text)));
    return MS::kSuccess;
}

MStatus Error(const MArgList& args)
{
    std::string text;
    for (const auto& item : args.items())
        if (!(item.kind == Item::kString && (item.text == "-n" || item.text == "-noContext")))
            text += ItemText(item);
    Session::Get().displayError(text);
    return MStatus(MS::kFailure, text);
}

MStatus Warning(const MArgList& args)
{
    std::string text;
    for (const auto& item : args.items())
        if (!(item.kind == Item::kString && (item.text == "-n" || item.text == "-noContext")))
            text += ItemText(item);
    Session::Get().displayWarning(text);
    return MS::kSuccess;
}

MStatus Tokenize(const MArgList& args)
{
    // tokenize(string, [separators,] string[]) cannot write back to a MEL variable from C++; it returns the
    // tokens instead, and scripts in the host use the returned array ("stringToStringArray" does the same).
    const Item* text = Argument(args, 0);
    if (!text)
        return MStatus(MS::kInvalidParameter, "tokenize: a string is expected");
    std::string separators = " ";
    const Item* second = Argument(args, 1);
    if (second && second->kind == Item::kString)
        separators = second->text;
    std::vector<std::string> tokens;
    std::string current;
    for (char c : ItemText(*text))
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
    SetResult(MHostValue::StringArray(tokens));
    return MS::kSuccess;
}

MStatus StringArrayToString(const MArgList& args)
{
    auto list = Strings(Argument(args, 0));
    const Item* separator = Argument(args, 1);
    std::string sep = separator ? ItemText(*separator) : std::string();
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out += (i ? sep : std::string()) + list[i];
    SetResult(MHostValue::String(out));
    return MS::kSuccess;
}

MStatus Substitute(const MArgList& args)
{
    // substitute(pattern, text, replacement): the first literal occurrence is replaced.
    if (args.items().size() != 3)
        return MStatus(MS::kInvalidParameter, "substitute: three strings are expected");
    std::string pattern = ItemText(args.items()[0]);
    std::string text = ItemText(args.items()[1]);
    std::string with = ItemText(args.items()[2]);
    std::size_t at = pattern.empty() ? std::string::npos : text.find(pattern);
    if (at != std::string::npos)
        text.replace(at, pattern.size(), with);
    SetResult(MHostValue::String(text));
    return MS::kSuccess;
}
} // namespace

void RegisterMelProcedures(Session& session)
{
    MelInterpreter& mel = session.mel();
    mel.registerProcedure("print", Print);
    mel.registerProcedure("size", Size);
    mel.registerProcedure("stringArrayContains", StringArrayContains);
    mel.registerProcedure("eval", Eval);
    mel.registerProcedure("python", Python);
    mel.registerProcedure("exists", Exists);
    mel.registerProcedure("error", Error);
    mel.registerProcedure("warning", Warning);
    mel.registerProcedure("tokenize", Tokenize);
    mel.registerProcedure("stringArrayToString", StringArrayToString);
    mel.registerProcedure("substitute", Substitute);
}

} // namespace MayaHost
