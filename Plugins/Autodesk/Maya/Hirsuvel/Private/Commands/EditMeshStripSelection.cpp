#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditMeshStripSelection.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromMeshStripsNode.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MIntArray.h>
#include <maya/MSelectionList.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

void EditMeshStripSelection::Register(MFnPlugin& plugin, CommandDeregistrationCallback hook)
{
    RegisterCommand(plugin, CommandName(), &BaseCommand<EditMeshStripSelection>::Create, nullptr, std::move(hook));
}

MStatus EditMeshStripSelection::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus EditMeshStripSelection::Run(const MArgList& arguments)
{
    const unsigned queryIndex = arguments.flagIndex("-q", "-query");
    if (queryIndex == MArgList::kInvalidArgIndex)
    {
        displayError("Usage: HvEditMeshStripSelection -q <hair-from-mesh-strips node>");
        return MS::kInvalidParameter;
    }
    if (arguments.length() == 1)
    {
        return MS::kSuccess;
    }
    MStatus status;
    const MString name = arguments.asString(queryIndex + 1, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MSelectionList selList;
    selList.add(name);
    MObject obj;
    status = selList.getDependNode(0, obj);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "selList.getDependNode( 0, obj )"))
    {
        return status;
    }
    auto* hairFromStripNode = dynamic_cast<HairFromMeshStripsNode*>(MFnDependencyNode(obj).userNode());
    if (!ZANTIV_CHECK(hairFromStripNode != nullptr))
    {
        return MS::kFailure;
    }
    MIntArray result;
    for (const bool selected : hairFromStripNode->GetGenerator().GetStripSelection())
    {
        result.append(selected ? 1 : 0);
    }
    setResult(result);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
