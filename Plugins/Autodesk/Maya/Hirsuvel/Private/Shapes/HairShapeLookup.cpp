#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeLookup.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"

#include <maya/MFnDependencyNode.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

HairShape* GetHairShape(const MObject& node)
{
    MStatus status;
    const MFnDependencyNode function(node, &status);
    return status ? dynamic_cast<HairShape*>(function.userNode()) : nullptr;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
