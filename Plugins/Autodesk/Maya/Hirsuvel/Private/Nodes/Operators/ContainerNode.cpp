// The container node: its two attributes and the blend towards the connected strands.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ContainerNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject ContainerNode::BlendedStrandsAttribute;
MObject ContainerNode::BlendAmountAttribute;
StrandsOperatorNode::StrandsPorts ContainerNode::Ports;
std::map<std::int32_t, MObject> ContainerNode::ParameterMap;

void* ContainerNode::Create()
{
    return new ContainerNode();
}

MStatus ContainerNode::Initialize()
{
    MFnGenericAttribute generic;
    MFnMessageAttribute message;
    MStatus status = StrandsPorts::Initialize(Ports, generic, message, false);
    if (!status)
    {
        return status;
    }

    status = AddHairInputAttribute(BlendedStrandsAttribute, "blendedStrands", "bs", false,
                                   "addAttribute( BlendedStrandsAttribute )");
    if (!status)
    {
        return status;
    }
    MFnNumericAttribute numeric;
    status = AddNumericAttribute(numeric, {&BlendAmountAttribute, "blendAmount", "ba", MFnNumericData::kFloat, 0.0,
                                           "addAttribute( BlendAmountAttribute )", true, 0.0, 1.0});
    status = status ? StrandsPorts::SetAffectsOutput(Ports, BlendedStrandsAttribute) : status;
    status = status ? StrandsPorts::SetAffectsOutput(Ports, BlendAmountAttribute) : status;
    if (!status)
    {
        return status;
    }
    ParameterMap.clear();
    return MS::kSuccess;
}

const std::map<std::string, int>& ContainerNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> none;
    return none;
}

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
