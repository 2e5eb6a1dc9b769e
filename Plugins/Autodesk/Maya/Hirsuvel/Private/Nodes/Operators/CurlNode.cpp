#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/CurlNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/Curler.h"

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Curler;
using ::Zantiv::Hirsuvel::StrandMapMultiplier;

MObject CurlNode::FormTypeAttribute;
MObject CurlNode::MagnitudeAttribute;
MObject CurlNode::MagnitudeMultiplierAttribute;
MObject CurlNode::MagnitudeRampAttribute;
MObject CurlNode::MagnitudeChannelAttribute;
MObject CurlNode::PhaseAttribute;
MObject CurlNode::PhaseMultiplierAttribute;
MObject CurlNode::PhaseChannelAttribute;
MObject CurlNode::PhaseOffsetAttribute;
MObject CurlNode::StretchAttribute;
MObject CurlNode::StretchMultiplierAttribute;
MObject CurlNode::StretchChannelAttribute;
MObject CurlNode::DeviationScaleAttribute;
MObject CurlNode::DeviationAmountAttribute;
MObject CurlNode::IsProportionalToLengthAttribute;
MObject CurlNode::GroupIdAttribute;
MObject CurlNode::StrandGroupAttribute;
StrandsOperatorNode::StrandsPorts CurlNode::Ports;
std::map<std::int32_t, MObject> CurlNode::ParameterMap;

namespace
{

/// A new map binding (unmapped while nothing is connected) and the operator's multiplier over it.
StrandMapMultiplier BindMap(std::unique_ptr<MayaMapUser>& holder, MDataBlock& data, const MObject& node,
                            const MObject& attribute)
{
    holder = std::make_unique<MayaMapUser>(data, node, attribute, MObject::kNullObj);
    StrandMapMultiplier multiplier;
    multiplier.sampler = holder->GetStrandSampler();
    multiplier.textureChannel = 0;
    return multiplier;
}

} // namespace

const AttributeTable CurlNode::Attributes = {
    {
        ParameterRow(HV_HANDLE(FormTypeAttribute), Curler::Parameter_Waveform, "wf").Keyable(),
        ParameterRow(HV_HANDLE(MagnitudeAttribute), Curler::Parameter_Magnitude, "m").Keyable().SoftRange(0.0, 10.0),
        MapRow(HV_HANDLE(MagnitudeMultiplierAttribute), "magnitudeMultiplier", "mm"),
        CurveRampRow(HV_HANDLE(MagnitudeRampAttribute), "magnitudeRamp", "mr")
            .Parameter(Curler::Parameter_MagnitudeCurve),
        ChannelRow(HV_HANDLE(MagnitudeChannelAttribute), "magnitudeChannel", "mchan"),
        ParameterRow(HV_HANDLE(PhaseAttribute), Curler::Parameter_Phase, "p").Keyable().SoftRange(-5.0, 5.0),
        MapRow(HV_HANDLE(PhaseMultiplierAttribute), "phaseMultiplier", "pm"),
        ChannelRow(HV_HANDLE(PhaseChannelAttribute), "phaseChannel", "pchan"),
        ParameterRow(HV_HANDLE(PhaseOffsetAttribute), Curler::Parameter_PhaseOffset, "po").Keyable(),
        ParameterRow(HV_HANDLE(StretchAttribute), Curler::Parameter_Stretch, "s").Keyable().SoftRange(-1.0, 1.0),
        MapRow(HV_HANDLE(StretchMultiplierAttribute), "stretchMultiplier", "sm"),
        ChannelRow(HV_HANDLE(StretchChannelAttribute), "stretchChannel", "schan"),
        ParameterRow(HV_HANDLE(DeviationScaleAttribute), Curler::Parameter_NoiseScale, "ns").Keyable(),
        ParameterRow(HV_HANDLE(DeviationAmountAttribute), Curler::Parameter_NoiseAmount, "n")
            .Keyable()
            .SoftRange(0.0, 5.0),
        ParameterRow(HV_HANDLE(IsProportionalToLengthAttribute), Curler::Parameter_IsLengthDependent, "ld"),
        NumericRow(HV_HANDLE(GroupIdAttribute), "groupId", "gi", MFnNumericData::kInt, 0.0).Min(0.0).SoftMax(10.0),
        StringRow(HV_HANDLE(StrandGroupAttribute), "strandGroup", "sg")
            .Hidden()
            .Parameter(Curler::Parameter_StrandGroupPattern),
    },
    &Curler::GetDefinition()};

CurlNode::CurlNode()
{
    AddRamp(magnitudeCurve_, MagnitudeRampAttribute, RampDefault::Rising);
}

MStatus CurlNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    CacheRamps();
    Curler curler;
    curler.SetMagnitudeCurve(&magnitudeCurve_);
    curler.SetRestrictToFlagged(false);
    curler.SetInt(Curler::Parameter_Waveform, GetDataHandleValue<short>(data, FormTypeAttribute));
    curler.SetFloat(Curler::Parameter_Magnitude, GetDataHandleValue<float>(data, MagnitudeAttribute));
    curler.SetMagnitudeMap(BindMap(magnitudeMap_, data, thisMObject(), MagnitudeMultiplierAttribute));
    curler.SetMagnitudeChannel(GetChannelSelector(data, MagnitudeChannelAttribute));
    curler.SetFloat(Curler::Parameter_Phase, GetDataHandleValue<float>(data, PhaseAttribute));
    curler.SetPhaseMap(BindMap(phaseMap_, data, thisMObject(), PhaseMultiplierAttribute));
    if (const auto* mesh = output.GetDistributionMeshView())
    {
        // The hair owns the view and outlives the operator.
        curler.SetDistributionMesh(
            std::shared_ptr<const ::Zantiv::Hirsuvel::IPolygonMeshSA>(std::shared_ptr<void>(), mesh));
    }
    curler.SetPhaseChannel(GetChannelSelector(data, PhaseChannelAttribute));
    curler.SetFloat(Curler::Parameter_PhaseOffset, GetDataHandleValue<float>(data, PhaseOffsetAttribute));
    curler.SetFloat(Curler::Parameter_Stretch, GetDataHandleValue<float>(data, StretchAttribute));
    curler.SetStretchMap(BindMap(stretchMap_, data, thisMObject(), StretchMultiplierAttribute));
    curler.SetStretchChannel(GetChannelSelector(data, StretchChannelAttribute));
    curler.SetFloat(Curler::Parameter_NoiseScale, GetDataHandleValue<float>(data, DeviationScaleAttribute));
    curler.SetFloat(Curler::Parameter_NoiseAmount, GetDataHandleValue<float>(data, DeviationAmountAttribute));
    curler.SetBool(Curler::Parameter_IsLengthDependent,
                   GetDataHandleValue<bool>(data, IsProportionalToLengthAttribute));
    const std::wstring pattern = ToWideString(GetStrandGroupPattern(data, GroupIdAttribute, StrandGroupAttribute));
    curler.SetString(Curler::Parameter_StrandGroupPattern, pattern.c_str());
    curler.Apply(output);
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
