#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/SetIsRenderingCommand.h"

#include "Core/RenderNotifier.h"
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgDatabase.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

MSyntax SetIsRenderingCommand::CreateSyntax()
{
    MSyntax result;
    if (!ZANTIV_CHECK_MSTATUS(result.addArg(MSyntax::kBoolean)))
    {
        throw std::logic_error("Bad MStatus");
    }
    return result;
}

MStatus SetIsRenderingCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus SetIsRenderingCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    bool rendering = false;
    status = argDb.getCommandArgument(0, rendering);
    if (!status)
    {
        displayError("Expected boolean value");
        return status;
    }
    ZANTIV_LOG_VERBOSE("{}: {}", TypeName, rendering);
    Plugins::Hirsuvel::RenderNotifier::NotifyRenderingScene(rendering, true);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
