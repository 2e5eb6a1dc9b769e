// The MEL procedures the host provides in C++ that act on the session: print, eval, python, error and warning.
// (Functions on values are in MelFunctions.)
#include <algorithm>

#include <maya/MGlobal.h>
#include <maya/MHostMel.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/mel/MelInterpreter.h"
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

} // namespace

void RegisterMelProcedures(Session& session)
{
    MelInterpreter& mel = session.mel();
    mel.registerProcedure("print", Print);
    mel.registerProcedure("eval", Eval);
    mel.registerProcedure("python", Python);
    mel.registerProcedure("error", Error);
    mel.registerProcedure("warning", Warning);
}

} // namespace MayaHost
