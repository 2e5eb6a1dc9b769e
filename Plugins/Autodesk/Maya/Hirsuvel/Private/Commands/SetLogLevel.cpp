#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SetLogLevel.h"

#include "NativeTools/LogLevel.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoggers.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MGlobal.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

MSyntax SetLogLevel::CreateSyntax()
{
    MSyntax syntax;
    syntax.addFlag("-s", "-script", MSyntax::kString);
    syntax.addFlag("-f", "-file", MSyntax::kString);
    syntax.addFlag("-m", "-maya", MSyntax::kString);
    syntax.addFlag("-c", "-console", MSyntax::kString);
    return syntax;
}

MStatus SetLogLevel::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus SetLogLevel::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    const std::pair<const char*, Log::Logger*> loggers[] = {
        {"-s", &GetScriptLogger()},
        {"-f", &GetFileLogger()},
        {"-m", &GetMayaLogger()},
        {"-c", &GetConsoleLogger()},
    };
    for (const auto& [flag, logger] : loggers)
    {
        status = HandleLogger(*logger, flag, argDb);
        if (!status)
        {
            return status;
        }
    }
    // The debugger output is standard error here too: the console's level governs all that reaches it.
    if (argDb.isFlagSet("-c"))
    {
        GetDebuggerLogger().threshold = GetConsoleLogger().threshold;
    }
    return MS::kSuccess;
}

MStatus SetLogLevel::HandleLogger(Log::Logger& logger, const char* flagName, const MArgDatabase& argDb)
{
    if (!argDb.isFlagSet(flagName))
    {
        return MS::kSuccess;
    }
    MString value;
    const MStatus status = argDb.getFlagArgument(flagName, 0, value);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argDb.getFlagArgument( flagName, 0, value )"))
    {
        return status;
    }
    value.toLowerCase();
    const Log::Level level = value == "default" ? Log::Level::Info : Log::ParseLevel(value.asChar());
    if (level == Log::Level::Undefined)
    {
        MGlobal::displayError(MString("Invalid log level value ") + value);
        return MS::kFailure;
    }
    logger.threshold = level;
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
