#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/HairArgument.h"

#include "Plugins/Autodesk/Maya/DisplayedErrors.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeLookup.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MDagPath.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
/// The output hair of the hair shape node (null when it holds none); throws "No hair found in node '{}'" for any
/// other node, including the transform above a shape.
Hair* GetShapeHair(const MObject& node, const MString& name)
{
    HairShape* shape = GetHairShape(node);
    if (shape == nullptr)
    {
        ThrowDisplayedError("No hair found in node '{}'", name);
    }
    return shape->GetOutputHair();
}
} // namespace

HairArgument GetHairFromArgument(const MArgDatabase& argDb, unsigned& index)
{
    MString text;
    if (!argDb.getCommandArgument(index, text))
    {
        ThrowDisplayedError("Expected a node or plug argument at index {}", static_cast<int>(index));
    }
    ++index;
    HairArgument argument;
    const MPlug plug = GetPlugByName(text.asChar());
    if (plug.isNull())
    {
        const MObject node = GetDepNodeByName(text.asChar());
        if (node.isNull())
        {
            ThrowDisplayedError("Could not find node or plug '{}'", text);
        }
        argument.hair = GetShapeHair(node, text);
        MDagPath path;
        if (MDagPath::getAPathTo(node, path))
        {
            argument.worldMatrix = path.inclusiveMatrix();
        }
    }
    else
    {
        argument.hairData.Reset(plug);
        if (!argument.hairData)
        {
            ThrowDisplayedError("Could not get HairData from plug '{}'", text);
        }
        argument.hair = argument.hairData->GetHairPointer().get();
    }
    if (argument.hair == nullptr)
    {
        ThrowDisplayedLogicError("No hair data");
    }
    return argument;
}

int ReadIndexArgument(const MArgDatabase& argDb, unsigned& index, int bound)
{
    int value = 0;
    if (!argDb.getCommandArgument(index, value))
    {
        ThrowDisplayedError("Expected an integer argument at index {}", static_cast<int>(index));
    }
    ++index;
    CheckIndex(value, bound);
    return value;
}

void CheckIndex(int value, int bound)
{
    CheckOrThrowDisplayedLogicError(value >= 0 && value < bound, "The index {} is outside the range of [0, {}).", value,
                                    bound);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
