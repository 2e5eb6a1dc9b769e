#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/RotateMeshStripsCommand.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromMeshStripsNode.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgDatabase.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

MSyntax RotateMeshStripsCommand::CreateSyntax()
{
    MSyntax result;
    if (ZANTIV_CHECK_MSTATUS_TEXT(result.addArg(MSyntax::kString), "result.addArg( MSyntax::kString )"))
    {
        ZANTIV_CHECK_MSTATUS_TEXT(result.addArg(MSyntax::kUnsigned), "result.addArg( MSyntax::kUnsigned )");
    }
    return result;
}

MStatus RotateMeshStripsCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus RotateMeshStripsCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    unsigned index = 0;
    HairFromMeshStripsNode* node = GetNodeFromArgument<HairFromMeshStripsNode>(argDb, index);
    if (node == nullptr)
    {
        ZANTIV_LOG_ERROR("Unable to get hair from mesh strips node");
        return MS::kFailure;
    }
    int mode = 0;
    status = argDb.getCommandArgument(index, mode);
    if (!status)
    {
        displayError("Cannot get direction argument");
        return status;
    }
    // The node reports and raises a mode it does not know before queuing anything.
    node->RotateSelectedStrips(unsigned(mode), GetModifier());
    return redoIt();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
