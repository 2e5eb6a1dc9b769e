#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampParameterContainer.h"

#include "Plugins/Autodesk/Maya/MayaAttributes.h"

#include <maya/MPxNode.h>
#include <maya/MRampAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject RampParameterContainer::GetBoundAttribute(int index, MObject& node) const
{
    const MObject attribute = GetParameterAttributeMap().at(index);
    const auto* self = dynamic_cast<const MPxNode*>(this);
    node = self != nullptr ? self->thisMObject() : MObject();
    return attribute;
}

void RampParameterContainer::SetFloatArray(int index, Span<const float> values)
{
    MObject node;
    const MObject attribute = GetBoundAttribute(index, node);
    MStatus status;
    MRampAttribute ramp(node, attribute, &status);
    if (status)
    {
        SetRampPoints(ramp, values);
        return;
    }
    MayaParameterContainer::SetFloatArray(index, values);
}

void RampParameterContainer::GetFloatArray(int index, std::vector<float>& values) const
{
    MObject node;
    const MObject attribute = GetBoundAttribute(index, node);
    MStatus status;
    MRampAttribute ramp(node, attribute, &status);
    if (status)
    {
        values.clear();
        GetRampPoints(ramp, values);
        return;
    }
    MayaParameterContainer::GetFloatArray(index, values);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
