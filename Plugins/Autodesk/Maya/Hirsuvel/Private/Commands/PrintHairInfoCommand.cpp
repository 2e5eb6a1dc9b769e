#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/PrintHairInfoCommand.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/InterfaceProviderAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/RenderSettingsAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Hirsuvel/Private/IHair2__deprecated.h"
#include "Private/Hair/HairRenderingProperties.h"
#include "Private/Hair/IHair.h"

#include <maya/MArgDatabase.h>
#include <maya/MGlobal.h>
#include <maya/MSelectionList.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
void SetRendering(bool rendering)
{
    const MStatus status =
        MGlobal::executeCommand(rendering ? "HvSetIsRendering(true)" : "HvSetIsRendering(false)", false, false);
    ZANTIV_LOG_VERBOSE("Call HvSetIsRendering({}), result: {}", rendering, static_cast<int>(status.statusCode()));
}

void LogHair(const MObject& node)
{
    if (const auto hair = GetHairInterface(node))
    {
        ZANTIV_LOG_INFO("Strand count: {}", hair->GetStrandCount());
    }
    else
    {
        ZANTIV_LOG_INFO("Object is not hair");
    }
}

void LogRenderSettings(const MObject& node)
{
    std::shared_ptr<Plugins::Hirsuvel::IHair2__deprecated> hair;
    std::shared_ptr<::Zantiv::Hirsuvel::IHairRenderingPropertiesContainer> renderSettings;
    if (GetRenderSettingsInterface(node, hair, renderSettings))
    {
        ZANTIV_LOG_VERBOSE("hair Deprecated: {}, render settings Deprecated: {}, strand count {}",
                           static_cast<const void*>(hair.get()), static_cast<const void*>(renderSettings.get()),
                           static_cast<unsigned>(hair->GetStrandCount()));
    }
}
} // namespace

MSyntax PrintHairInfoCommand::CreateSyntax()
{
    MSyntax syntax;
    syntax.addArg(MSyntax::kString);
    syntax.addFlag("-r", "-render", MSyntax::kBoolean);
    return syntax;
}

MStatus PrintHairInfoCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus PrintHairInfoCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    const unsigned argIndex = 0;
    MString node;
    status = argDb.getCommandArgument(argIndex, node);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argDb.getCommandArgument( argIndex, node )"))
    {
        return status;
    }
    MSelectionList list;
    status = list.add(node);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "list.add( node )"))
    {
        return status;
    }
    MObject object;
    status = list.getDependNode(0, object);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "list.getDependNode( 0, object )"))
    {
        return status;
    }
    const bool render = argDb.isFlagSet("-r");
    if (render)
    {
        SetRendering(true);
    }
    LogHair(object);
    LogRenderSettings(object);
    if (render)
    {
        SetRendering(false);
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
