// Compute trace lines.
#include "Plugins/Autodesk/Maya/Hirsuvel/LogCompute.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaScriptWriter.h"

#include "NativeTools/Log.h"

#include <maya/MFnDependencyNode.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

void LogCompute(const MPlug& plug, bool start, long long elapsedMilliseconds)
{
    DeliverPendingScriptErrors();
    Log::ILogger* logger = Log::GetLogger();
    if (logger->threshold < Log::Level::Verbose)
    {
        return;
    }
    const std::string function = std::string(MFnDependencyNode(plug.node()).typeName().asChar()) + "::compute";
    const Log::Location location(nullptr, function.c_str(), 0);
    std::string message;
    if (start)
    {
        message = fmt::format("start for plug {}", plug.info().asChar());
    }
    else
    {
        message = fmt::format("  end for plug {}", plug.info().asChar());
        if (elapsedMilliseconds >= 1)
        {
            message += fmt::format(", time (ms): {}", elapsedMilliseconds);
        }
    }
    logger->Log(Log::Level::Verbose, message, location, Log::NoContext());
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
