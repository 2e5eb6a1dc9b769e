#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeCompute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include "NativeTools/Log.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnTypedAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

/// The node state "has no effect".
constexpr short StateHasNoEffect = 1;

HairData* GetInputHairData(MDataBlock& data, const MObject& attribute)
{
    return dynamic_cast<HairData*>(GetDataBlockInputHandle(data, attribute).asPluginData());
}

/// New data of the input's kind (guides stay guides) holding the hair.
SharedData<HairData> MakeOutputData(const HairData& input, std::shared_ptr<Hair> hair)
{
    const bool guides = dynamic_cast<const GuidesData*>(&input) != nullptr;
    SharedData<HairData> output =
        SharedData<HairData>::CreateNew(guides ? GetMTypeId<GuidesData>() : GetMTypeId<HairData>());
    output->SetHair(std::move(hair));
    return output;
}

} // namespace

MStatus StrandsOperatorNode::StrandsPorts::Initialize(StrandsPorts& ports, bool withGuides)
{
    AttributeTable table;
    table.rows = {
        InputStackRow(HV_HANDLE(ports.inputStack)),
        OutputStackRow(HV_HANDLE(ports.outputStack)),
        InputStrandsRow(HV_HANDLE(ports.inputStrands)).Affects({&ports.outputStrands}),
        OutputStrandsRow(HV_HANDLE(ports.outputStrands)),
    };
    ports.inputHairGuides = MObject();
    if (withGuides)
    {
        table.rows.push_back(
            PluginTypedRow(HV_HANDLE(ports.inputHairGuides), "inputHairGuides", "ihg", &GuidesDataTypeId)
                .NotReadable()
                .NotStorable()
                .Hidden()
                .Affects({&ports.outputStrands}));
    }
    table.otherAffects = {{&MPxNode::state, {&ports.outputStrands}}};
    return AddAttributeTable(table, nullptr);
}

MStatus StrandsOperatorNode::StrandsPorts::SetAffectsOutput(const StrandsPorts& ports, const MObject& inputAttribute)
{
    return CheckStatus(attributeAffects(inputAttribute, ports.outputStrands),
                       Log::Location(__FILE__,
                                     "Zantiv::Plugins::Autodesk::Maya::Hirsuvel::StrandsOperatorNode::StrandsPorts::"
                                     "SetAffectsOutput",
                                     __LINE__),
                       "attributeAffects( inputAttribute, OutputStrandsAttribute )");
}

MStatus StrandsOperatorNode::StrandsPorts::InitializeWithTable(StrandsPorts& ports, bool withGuides,
                                                               AttributeTable table,
                                                               std::map<std::int32_t, MObject>& parameters)
{
    const MStatus status = Initialize(ports, withGuides);
    if (!status)
    {
        return status;
    }
    if (table.affects.empty())
    {
        table.affects = {&ports.outputStrands};
    }
    return AddAttributeTable(table, &parameters);
}

StrandsOperatorNode::~StrandsOperatorNode() = default;

void StrandsOperatorNode::postConstructor()
{
    stackNodeDeleted_.Register(thisMObject());
    const StrandsPorts& ports = GetStrandsPorts();
    GetOrAddActiveComponent({ports.inputStrands, ports.outputStrands, ports.inputHairGuides});
}

MStatus StrandsOperatorNode::compute(const MPlug& plug, MDataBlock& data)
{
    return RunTimedNodeCompute(thisMObject(), plug,
                               [&](ComputeProfileScope& scope) -> MStatus
                               {
                                   if (plug != GetStrandsPorts().outputStrands)
                                   {
                                       return MS::kUnknownParameter;
                                   }
                                   return ComputeOutput(plug, data, scope);
                               });
}

MStatus StrandsOperatorNode::ComputeOutput(const MPlug& plug, MDataBlock& data, ComputeProfileScope& scope)
{
    const StrandsPorts& ports = GetStrandsPorts();
    HairData* input = GetInputHairData(data, ports.inputStrands);
    if (input == nullptr || !input->GetHairPointer())
    {
        data.setClean(plug);
        return MS::kSuccess;
    }
    const std::shared_ptr<Hair> inputHair = input->GetHairPointer();
    const bool enabled = GetDataHandleValue<short>(data, MPxNode::state) != StateHasNoEffect;
    MStatus status = MS::kSuccess;
    if (enabled && IsComputeEnabled(data) && InputValuesAreUsable(data))
    {
        const auto outputHair = std::make_shared<Hair>(*inputHair);
        SetDataBlockOutputData(data, ports.outputStrands, MakeOutputData(*input, outputHair));
        if (!ports.inputHairGuides.isNull())
        {
            // Replaced every time: cleared when nothing is connected, so no stale guides stay referenced.
            outputHair->SetGuides(GetInputGuides(data));
        }
        status = Compute(data, *inputHair, *outputHair);
    }
    else
    {
        SetDataBlockOutputData(data, ports.outputStrands, MakeOutputData(*input, inputHair));
    }
    data.setClean(plug);
    SetValue(MFnAttribute(ports.outputStrands).name().asChar(), Profile::CounterId_ComputeTime, scope.Stop());
    return status;
}

void StrandsOperatorNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    const StrandsPorts& ports = GetStrandsPorts();
    if (plug.attribute() != ports.inputStrands)
    {
        return;
    }
    // Only the output: the input's data may be the upstream node's own output, or a value just set on the plug.
    MDataBlock data = forceCache();
    ResetOutputHair(data, ports.outputStrands);
}

bool StrandsOperatorNode::IsComputeEnabled(MDataBlock&)
{
    return true;
}

bool StrandsOperatorNode::InputValuesAreUsable(MDataBlock& data)
{
    const std::string unusable = FindUnusableInputValue(thisMObject(), GetStrandsPorts().outputStrands, data);
    if (unusable.empty())
    {
        return true;
    }
    ZANTIV_LOG_WARNING("{}; the input passes through unchanged", unusable);
    return false;
}

std::shared_ptr<Hair> StrandsOperatorNode::GetInputGuides(MDataBlock& data) const
{
    const MObject& attribute = GetStrandsPorts().inputHairGuides;
    if (attribute.isNull())
    {
        return nullptr;
    }
    HairData* guides = GetInputHairData(data, attribute);
    return guides != nullptr ? guides->GetHairPointer() : nullptr;
}

HairData* StrandsOperatorNode::GetHairData(const MObject& attribute, MMatrix* matrix)
{
    MDataBlock block = forceCache();
    return GetOutputHairData(block, attribute, matrix);
}

Hair* StrandsOperatorNode::GetOutputHair()
{
    HairData* data = GetHairData(GetStrandsPorts().outputStrands);
    return data != nullptr ? data->GetHairPointer().get() : nullptr;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
