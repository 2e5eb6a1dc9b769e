// The selection tools' shared context command flags.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContextCommand.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/HvSelectionContext.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MArgParser.h>
#include <maya/MFnDependencyNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
MStatus NoContext()
{
    const MStatus status(MS::kFailure, "Active context not found");
    status.perror("Active context not found");
    return status;
}
} // namespace

MStatus HvSelectionContextCommand::appendSyntax()
{
    MSyntax cmdSyntax = syntax();
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(cmdSyntax.addFlag(ToolTitleFlag, ToolTitleFlagLong, MSyntax::kString));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(cmdSyntax.addFlag(ToolHelpFlag, ToolHelpFlagLong, MSyntax::kString));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(cmdSyntax.addFlag(SelectionModeFlag, SelectionModeFlagLong, MSyntax::kUnsigned));
    ZANTIV_RETURN_ON_MSTATUS_FAILURE(cmdSyntax.addFlag(TargetNodeFlag, TargetNodeFlagLong, MSyntax::kString));
    return MS::kSuccess;
}

MStatus HvSelectionContextCommand::doEditFlags()
{
    if (context_ == nullptr)
    {
        return NoContext();
    }
    MStatus status;
    const MArgParser args = parser();
    MString stringResult;
    if (args.isFlagSet(ToolTitleFlag))
    {
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(args.getFlagArgument(ToolTitleFlag, 0, stringResult));
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(context_->SetTitleString(stringResult));
    }
    if (args.isFlagSet(ToolHelpFlag))
    {
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(args.getFlagArgument(ToolHelpFlag, 0, stringResult));
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(context_->SetHelpString(stringResult));
    }
    if (args.isFlagSet(SelectionModeFlag))
    {
        unsigned int mode = 0;
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(args.getFlagArgument(SelectionModeFlag, 0, mode));
        context_->SetSelectionMode(mode);
    }
    if (args.isFlagSet(TargetNodeFlag))
    {
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(args.getFlagArgument(TargetNodeFlag, 0, stringResult));
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(context_->SetTargetNode(GetDepNodeByName(stringResult.asChar())));
    }
    return MS::kSuccess;
}

MStatus HvSelectionContextCommand::doQueryFlags()
{
    if (context_ == nullptr)
    {
        return NoContext();
    }
    const MArgParser args = parser();
    if (args.isFlagSet(ToolHelpFlag))
    {
        return ZANTIV_CHECK_MSTATUS(setResult(context_->GetHelpString()));
    }
    if (args.isFlagSet(SelectionModeFlag))
    {
        return ZANTIV_CHECK_MSTATUS(setResult(context_->GetSelectionMode()));
    }
    if (args.isFlagSet(TargetNodeFlag))
    {
        MStatus status;
        MFnDependencyNode fnNode(context_->GetTargetNode(), &status);
        ZANTIV_RETURN_ON_MSTATUS_FAILURE(status);
        return ZANTIV_CHECK_MSTATUS(setResult(fnNode.name()));
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
