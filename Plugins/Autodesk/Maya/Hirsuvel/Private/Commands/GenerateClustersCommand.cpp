#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/GenerateClustersCommand.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/HairClusterNode.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgDatabase.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

MSyntax GenerateClustersCommand::CreateSyntax()
{
    MSyntax result;
    ZANTIV_CHECK_MSTATUS_TEXT(result.addArg(MSyntax::kString), "result.addArg( MSyntax::kString )");
    return result;
}

MStatus GenerateClustersCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus GenerateClustersCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    unsigned index = 0;
    HairClusterNode* node = GetNodeFromArgument<HairClusterNode>(argDb, index);
    if (node == nullptr)
    {
        ZANTIV_LOG_ERROR("Unable to get hair cluster node");
        return MS::kFailure;
    }
    node->GenerateClusters(true);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
