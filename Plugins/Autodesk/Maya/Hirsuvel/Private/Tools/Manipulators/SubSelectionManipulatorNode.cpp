#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SubSelectionManipulatorNode.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

const MColor& SubSelectionManipulatorNode::GetPartColor(bool selected)
{
    static const MColor colors[2] = {MColor(1.0f, 0.0f, 0.0f, 1.0f), MColor(1.0f, 1.0f, 0.0f, 1.0f)};
    return colors[selected ? 1 : 0];
}

MStatus SubSelectionManipulatorNode::connectToDependNode(const MObject& node)
{
    ISubSelectableNode* target = GetSubSelectableNode(node);
    if (target == nullptr)
    {
        return MS::kFailure;
    }
    target_ = target;
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
