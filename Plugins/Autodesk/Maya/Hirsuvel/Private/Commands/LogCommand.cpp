#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/LogCommand.h"

#include "NativeTools/GlobalLogger.h"
#include "NativeTools/ILogger.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgDatabase.h>

#include <cctype>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

MSyntax LogCommand::CreateSyntax()
{
    MSyntax syntax;
    syntax.addArg(MSyntax::kString);
    syntax.addFlag("-l", "-level", MSyntax::kString);
    return syntax;
}

Log::Level LogCommand::LevelFromText(std::string_view text)
{
    if (text.empty())
    {
        return Log::Level::Info;
    }
    switch (std::tolower(static_cast<unsigned char>(text.front())))
    {
    case 'e':
        return Log::Level::Error;
    case 'w':
        return Log::Level::Warning;
    case 'v':
        return Log::Level::Verbose;
    default:
        return Log::Level::Info;
    }
}

MStatus LogCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus LogCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    Log::Level level = Log::Level::Info;
    if (argDb.isFlagSet("-l"))
    {
        MString value;
        status = argDb.getFlagArgument("-l", 0, value);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argDb.getFlagArgument( \"-l\", 0, value )"))
        {
            return status;
        }
        level = LevelFromText(value.asChar());
    }
    Log::ILogger* const logger = Log::GetLogger();
    if (level <= logger->threshold)
    {
        MString message;
        argDb.getCommandArgument(0, message);
        logger->Log(level, std::string_view(message.asChar()), Log::Location(nullptr, "HvLog", 0), Log::NoContext());
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
