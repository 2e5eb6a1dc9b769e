#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MPxNode.h>
#include <maya/MPxSurfaceShape.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

MPxNode* GetUserNode(const MObject& node)
{
    if (node.isNull())
    {
        return nullptr;
    }
    MStatus status;
    const MFnDependencyNode function(node, &status);
    return status ? function.userNode() : nullptr;
}

} // namespace

IHairShapeReaders* GetHairShapeReaders(const MObject& node)
{
    return dynamic_cast<IHairShapeReaders*>(GetUserNode(node));
}

IEditGuidesReaders* GetEditGuidesShape(const MObject& node)
{
    return dynamic_cast<IEditGuidesReaders*>(GetUserNode(node));
}

MPxSurfaceShape* GetSurfaceShape(const MObject& node)
{
    return dynamic_cast<MPxSurfaceShape*>(GetUserNode(node));
}

bool IsNodeOfType(const MObject& node, unsigned typeNumber)
{
    if (node.isNull())
    {
        return false;
    }
    MStatus status;
    const MFnDependencyNode function(node, &status);
    return status && function.typeId() == MTypeId(TypeIdBlock, typeNumber);
}

MObject GetSelectedEditGuidesShape()
{
    for (const MObject& node : GetSelectedNodes())
    {
        if (IsNodeOfType(node, EditGuidesShapeTypeNumber))
        {
            return node;
        }
    }
    return MObject();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
