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
StrandMapMultiplier BindMap(std::unique_ptr<TextureMapAttribute>& holder, MDataBlock& data, const MObject& node,
                            const MObject& attribute)
{
    holder = std::make_unique<TextureMapAttribute>(data, node, attribute, MObject::kNullObj);
    StrandMapMultiplier multiplier;
    multiplier.sampler = holder->GetStrandSampler();
    multiplier.textureChannel = 0;
    return multiplier;
}

} // namespace

namespace CurlNodeTable
{
using C = CurlNode;
using P = Curler::Parameter;

const std::vector<AttributeRow> Rows = {
    ParameterRow(HV_HANDLE(C::FormTypeAttribute), P::Parameter_Waveform, "wf").Keyable(),
    ParameterRow(HV_HANDLE(C::MagnitudeAttribute), P::Parameter_Magnitude, "m").Keyable().SoftRange(0.0, 10.0),
    MapRow(HV_HANDLE(C::MagnitudeMultiplierAttribute), "magnitudeMultiplier", "mm"),
    CurveRampRow(HV_HANDLE(C::MagnitudeRampAttribute), "magnitudeRamp", "mr").Parameter(P::Parameter_MagnitudeCurve),
    ChannelRow(HV_HANDLE(C::MagnitudeChannelAttribute), "magnitudeChannel", "mchan"),
    ParameterRow(HV_HANDLE(C::PhaseAttribute), P::Parameter_Phase, "p").Keyable().SoftRange(-5.0, 5.0),
    MapRow(HV_HANDLE(C::PhaseMultiplierAttribute), "phaseMultiplier", "pm"),
    ChannelRow(HV_HANDLE(C::PhaseChannelAttribute), "phaseChannel", "pchan"),
    ParameterRow(HV_HANDLE(C::PhaseOffsetAttribute), P::Parameter_PhaseOffset, "po").Keyable(),
    ParameterRow(HV_HANDLE(C::StretchAttribute), P::Parameter_Stretch, "s").Keyable().SoftRange(-1.0, 1.0),
    MapRow(HV_HANDLE(C::StretchMultiplierAttribute), "stretchMultiplier", "sm"),
    ChannelRow(HV_HANDLE(C::StretchChannelAttribute), "stretchChannel", "schan"),
    ParameterRow(HV_HANDLE(C::DeviationScaleAttribute), P::Parameter_NoiseScale, "ns").Keyable(),
    ParameterRow(HV_HANDLE(C::DeviationAmountAttribute), P::Parameter_NoiseAmount, "n").Keyable().SoftRange(0.0, 5.0),
    ParameterRow(HV_HANDLE(C::IsProportionalToLengthAttribute), P::Parameter_IsLengthDependent, "ld"),
    NumericRow(HV_HANDLE(C::GroupIdAttribute), "groupId", "gi", MFnNumericData::kInt, 0.0).Min(0.0).SoftMax(10.0),
    StringRow(HV_HANDLE(C::StrandGroupAttribute), "strandGroup", "sg")
        .Hidden()
        .Parameter(P::Parameter_StrandGroupPattern),
};

} // namespace CurlNodeTable

const AttributeTable CurlNode::Attributes = {CurlNodeTable::Rows, &Curler::GetDefinition()};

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
