// The MEL procedures the host provides in C++ that act on the session: print, eval, python, error, warning and
// the file procedures (fopen, fprint, fgetline, feof, fclose). (Functions on values are in MelFunctions.)
#include <algorithm>
#include <cstdio>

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

/// The file of the id the first argument gives; fails naming the procedure when none is open with it.
MStatus ScriptFileOf(const char* procedure, const MArgList& args, std::FILE*& file)
{
    const Item* id = Argument(args, 0);
    file = id && id->kind == Item::kInt ? Session::Get().mel().files.find(id->integer) : nullptr;
    if (!file)
        return MStatus(MS::kInvalidParameter, std::string(procedure) + ": no file is open with the id " +
                                                  (id ? ItemText(*id) : std::string("(none)")));
    return MS::kSuccess;
}

/// fopen path [mode]: a file id (the mode "w" when none is given), 0 when the file cannot be opened.
MStatus FOpen(const MArgList& args)
{
    const Item* path = Argument(args, 0);
    const Item* mode = Argument(args, 1);
    if (!path || args.items().size() > 2)
        return MStatus(MS::kInvalidParameter, "fopen: a file name and an optional mode are expected");
    int id = Session::Get().mel().files.open(ItemText(*path), mode ? ItemText(*mode) : std::string("w"));
    SetResult(MHostValue::Int(id));
    return MS::kSuccess;
}

/// fprint id value...: writes the values as print shows them.
MStatus FPrint(const MArgList& args)
{
    std::FILE* file = nullptr;
    MStatus status = ScriptFileOf("fprint", args, file);
    if (!status)
        return status;
    std::string text;
    for (std::size_t i = 1; i < args.items().size(); ++i)
        text += ItemText(args.items()[i]);
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
        return MStatus(MS::kFailure, "fprint: the file could not be written");
    return MS::kSuccess;
}

/// fgetline id: the next line with its newline, empty at the end of the file.
MStatus FGetLine(const MArgList& args)
{
    std::FILE* file = nullptr;
    MStatus status = ScriptFileOf("fgetline", args, file);
    if (!status)
        return status;
    std::string line;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    {
        line += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    SetResult(MHostValue::String(line));
    return MS::kSuccess;
}

/// feof id: 1 when nothing is left to read.
MStatus FEof(const MArgList& args)
{
    std::FILE* file = nullptr;
    MStatus status = ScriptFileOf("feof", args, file);
    if (!status)
        return status;
    int c = std::fgetc(file);
    if (c != EOF)
        std::ungetc(c, file);
    SetResult(MHostValue::Int(c == EOF ? 1 : 0));
    return MS::kSuccess;
}

/// fclose id: 0 once the file is closed; fails when it is not open or what was written could not be saved.
MStatus FClose(const MArgList& args)
{
    std::FILE* file = nullptr;
    MStatus status = ScriptFileOf("fclose", args, file);
    if (!status)
        return status;
    if (!Session::Get().mel().files.close(args.items()[0].integer))
        return MStatus(MS::kFailure, "fclose: the file could not be written completely");
    SetResult(MHostValue::Int(0));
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
    mel.registerProcedure("fopen", FOpen);
    mel.registerProcedure("fprint", FPrint);
    mel.registerProcedure("fgetline", FGetLine);
    mel.registerProcedure("feof", FEof);
    mel.registerProcedure("fclose", FClose);
}

} // namespace MayaHost
