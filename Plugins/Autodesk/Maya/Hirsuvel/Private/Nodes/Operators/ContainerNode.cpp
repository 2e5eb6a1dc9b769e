// The container node: its two attributes and the blend towards the connected strands.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ContainerNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include <maya/MFnNumericAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject ContainerNode::BlendedStrandsAttribute;
MObject ContainerNode::BlendAmountAttribute;
StrandsOperatorNode::StrandsPorts ContainerNode::Ports;
std::map<std::int32_t, MObject> ContainerNode::ParameterMap;

const AttributeTable ContainerNode::Attributes = {
    {
        HairInputRow(HV_HANDLE(ContainerNode::BlendedStrandsAttribute), "blendedStrands", "bs", false),
        NumericRow(HV_HANDLE(ContainerNode::BlendAmountAttribute), "blendAmount", "ba", MFnNumericData::kFloat, 0.0)
            .Keyable()
            .Range(0.0, 1.0),
    },
    &GetNoParameters()};

MStatus ContainerNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    const auto* blended =
        dynamic_cast<const HairData*>(GetDataBlockInputHandle(data, BlendedStrandsAttribute).asPluginData());
    if (blended == nullptr || !blended->GetHairPointer())
    {
        return MS::kFailure;
    }
    const float amount = GetDataHandleValue<float>(data, BlendAmountAttribute);
    return output.BlendStrandPointsFrom(*blended->GetHairPointer(), amount) ? MS::kSuccess : MS::kFailure;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
