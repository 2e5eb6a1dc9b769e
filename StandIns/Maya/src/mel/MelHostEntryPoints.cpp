// The host's C entry points to MEL (MHostMel.h) and the session's access to its interpreter.
#include <algorithm>
#include <sstream>

#include <maya/MHostMel.h>
#include <maya/MSyntax.h>

#include "StandIns/Maya/src/graph/Session.h"
#include "StandIns/Maya/src/mel/MelInterpreter.h"

namespace MayaHost
{

MelInterpreter& Session::mel()
{
    if (!mel_)
        mel_ = std::make_shared<MelInterpreter>(*this);
    return *mel_;
}

ScriptRunner& Session::scripts()
{
    return mel();
}

} // namespace MayaHost

using namespace MayaHost;

MStatus MHostRegisterMelProcedure(const MString& name, MHostMelProcedure procedure)
{
    return Session::Get().mel().registerProcedure(name.asChar(), std::move(procedure));
}

MStatus MHostDeregisterMelProcedure(const MString& name)
{
    return Session::Get().mel().deregisterProcedure(name.asChar());
}

int MHostProcessIdleEvents()
{
    return Session::Get().flushIdle();
}

void MHostSetMessageCallback(MHostMessageCallback callback, bool echo)
{
    Session& session = Session::Get();
    session.echo = echo || !callback;
    if (callback)
        session.messageSink = [callback](int level, const std::string& text)
        { callback(level, MString(text.c_str())); };
    else
        session.messageSink = nullptr;
}

MStatus MHostExecuteMel(const MString& text, MHostValue* result, bool undoEnabled)
{
    MHostValue value;
    MStatus status = Session::Get().mel().execute(text.asChar(), &value, false, undoEnabled);
    if (result)
        *result = std::move(value);
    return status;
}

MStatus MHostRunCommand(const MString& name, const MArgList& args, MHostValue* result, bool showFailure)
{
    Session& session = Session::Get();
    std::ostringstream text;
    text << name.asChar();
    if (args.length())
        text << " " << args;
    MHostValue value;
    bool reported = false;
    MStatus status = session.mel().runCommand(name.asChar(), args, &value, text.str(), &reported);
    if (!status && !reported)
    {
        std::string message = status.errorString().asChar();
        if (message.rfind(name.asChar(), 0) != 0)
            message = std::string(name.asChar()) + ": " + message;
        status = MStatus(status.statusCode(), message);
        if (showFailure)
            session.displayError(message);
    }
    if (result)
        *result = std::move(value);
    return status;
}

std::vector<std::string> MHostCommandNames()
{
    Session& session = Session::Get();
    std::vector<std::string> names = session.commandNames();
    for (const auto& p : session.mel().procedureNames())
        names.push_back(p);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool MHostCommandExists(const MString& name)
{
    Session& session = Session::Get();
    return session.findCommand(name.asChar()) != nullptr || session.mel().hasProcedure(name.asChar());
}

bool MHostCommandFlags(const MString& name, std::vector<MHostFlagInfo>& flags, bool* hasSyntax)
{
    Session& session = Session::Get();
    flags.clear();
    if (hasSyntax)
        *hasSyntax = false;
    const CommandType* command = session.findCommand(name.asChar());
    if (!command)
        return session.mel().hasProcedure(name.asChar());
    if (!command->syntax)
        return true;
    MSyntax syntax;
    try
    {
        syntax = command->syntax();
    }
    catch (...)
    {
        return true;
    }
    if (hasSyntax)
        *hasSyntax = true;
    auto strip = [](const std::string& flag) { return !flag.empty() && flag[0] == '-' ? flag.substr(1) : flag; };
    for (const auto& f : syntax.flags())
    {
        MHostFlagInfo info;
        info.shortName = strip(f.shortName);
        info.longName = strip(f.longName);
        info.argumentCount = static_cast<unsigned>(f.args.size());
        info.multiUse = f.multiUse;
        flags.push_back(info);
    }
    if (syntax.canQuery())
        flags.push_back({"q", "query", 0, false});
    if (syntax.canEdit())
        flags.push_back({"e", "edit", 0, false});
    return true;
}

void MHostAddCommandListener(std::function<void()> listener)
{
    if (listener)
        Session::Get().commandListeners.push_back(std::move(listener));
}

void MHostSetPythonExecutor(MHostPythonExecutor executor)
{
    Session& session = Session::Get();
    if (!executor)
    {
        session.pythonExecutor = nullptr;
        return;
    }
    session.pythonExecutor = [executor](const std::string& code, std::string* result)
    {
        MString text;
        MStatus status = executor(MString(code.c_str()), result ? &text : nullptr);
        if (result)
            *result = text.asChar();
        return status;
    };
}
