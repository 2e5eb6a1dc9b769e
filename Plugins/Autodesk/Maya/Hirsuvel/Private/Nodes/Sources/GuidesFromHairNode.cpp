// The guides-from-hair stack node.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromHairNode.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Private/Operators/Generators/GuidesFromHairGenerator.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

MObject GuidesFromHairNode::InputStackAttribute;
MObject GuidesFromHairNode::OutputStackAttribute;
MObject GuidesFromHairNode::InputHairAttribute;
MObject GuidesFromHairNode::OutputGuidesAttribute;

namespace
{

/// The node has no parameters: the attribute map stays empty.
std::map<std::int32_t, MObject>& ParameterAttributes()
{
    static std::map<std::int32_t, MObject> attributes;
    return attributes;
}

} // namespace

void* GuidesFromHairNode::Create()
{
    return new GuidesFromHairNode();
}

const AttributeTable GuidesFromHairNode::Attributes = {
    {
        InputStackRow(HV_HANDLE(InputStackAttribute)).AffectsNothing(),
        OutputStackRow(HV_HANDLE(OutputStackAttribute)).AffectsNothing(),
        InputHairRow(HV_HANDLE(InputHairAttribute), false),
        OutputGuidesRow(HV_HANDLE(OutputGuidesAttribute)).AffectsNothing(),
    },
    nullptr,
    {&OutputGuidesAttribute}};

MStatus GuidesFromHairNode::Initialize()
{
    return AddAttributeTable(Attributes, &ParameterAttributes());
}

void GuidesFromHairNode::postConstructor()
{
    callback_.Register(thisMObject());
}

MStatus GuidesFromHairNode::compute(const MPlug& plug, MDataBlock& block)
{
    ZANTIV_LOG_VERBOSE("[{}]", plug.info().asChar());
    if (plug != OutputGuidesAttribute)
    {
        return MS::kUnknownParameter;
    }
    return RunNodeCompute(thisMObject(), plug, [&] { return ComputeOutputGuides(plug, block); });
}

MStatus GuidesFromHairNode::ComputeOutputGuides(const MPlug& plug, MDataBlock& block)
{
    const MDataHandle input = GetDataBlockInputHandle(block, InputHairAttribute);
    const auto* hairData = dynamic_cast<const HairData*>(input.asPluginData());
    if (hairData == nullptr || hairData->GetHairPointer() == nullptr)
    {
        block.setClean(plug);
        return MS::kSuccess;
    }
    // A new data object every time: nodes downstream never share the previous output.
    const auto guides = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
    if (!Zantiv::Plugins::Hirsuvel::CopyHairToGuides(*hairData->GetHairPointer(), *guides->GetHairPointer()))
    {
        ZANTIV_LOG_ERROR("The input hair cannot be copied into guides");
        return MS::kFailure;
    }
    SetDataBlockOutputData(block, OutputGuidesAttribute, guides);
    block.setClean(plug);
    return MS::kSuccess;
}

std::string GuidesFromHairNode::GetOperatorName() const
{
    return "GuidesFromHair";
}

const std::map<std::string, int>& GuidesFromHairNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> indices =
        MakeParameterIndexMap(Zantiv::Plugins::Hirsuvel::GuidesFromHairGenerator::GetDefinition());
    return indices;
}

const std::map<std::int32_t, MObject>& GuidesFromHairNode::GetParameterAttributeMap() const
{
    return ParameterAttributes();
}

MDataBlock GuidesFromHairNode::GetDataBlock() const
{
    return const_cast<GuidesFromHairNode*>(this)->forceCache();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
