#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"

#include <maya/MGlobal.h>
#include <maya/MItDependencyNodes.h>
#include <maya/MStringArray.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

void ShowExecutionError()
{
    MGlobal::displayError("An exception occured during execution of the command.");
}

const Profile::IProfileTarget* GetProfileTarget(const MObject& node)
{
    MStatus status;
    MFnDependencyNode function(node, &status);
    if (!status)
    {
        return nullptr;
    }
    return dynamic_cast<const Profile::IProfileTarget*>(function.userNode());
}

void CollectProfileTargets(std::vector<ProfileTargetEntry>& entries)
{
    for (MItDependencyNodes it(MFn::kDependencyNode); !it.isDone(); it.next())
    {
        const MObject node = it.thisNode();
        if (const Profile::IProfileTarget* target = GetProfileTarget(node))
        {
            entries.push_back({target, GetObjectName(node, true).asChar()});
        }
    }
}

std::int64_t GetNodeProfileValue(const MString& text, std::uint32_t id)
{
    MStringArray pieces;
    text.split('.', pieces);
    if (pieces.length() == 0)
    {
        ThrowDisplayedLogicError("Invalid node or plug name");
    }
    const MObject node = GetDepNodeByName(pieces[0].asChar());
    if (node.isNull())
    {
        ThrowDisplayedLogicError("Node not found");
    }
    const Profile::IProfileTarget* target = GetProfileTarget(node);
    if (target == nullptr)
    {
        return 0;
    }
    const auto counter = static_cast<std::int32_t>(id);
    switch (pieces.length())
    {
    case 1:
        return target->GetTotalValue(counter);
    case 2:
        return target->GetValue(pieces[1].asChar(), counter, nullptr);
    default:
        return 0;
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
