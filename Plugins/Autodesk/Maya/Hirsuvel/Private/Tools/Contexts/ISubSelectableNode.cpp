#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/ISubSelectableNode.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

ISubSelectableNode* GetSubSelectableNode(const MObject& node)
{
    MStatus status;
    MFnDependencyNode function(node, &status);
    return status ? dynamic_cast<ISubSelectableNode*>(function.userNode()) : nullptr;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
