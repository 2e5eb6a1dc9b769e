#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/CurlNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/Curler.h"

#include <maya/MFnEnumAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>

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

MStatus AddWaveform()
{
    MFnEnumAttribute enumAttribute;
    MStatus status;
    CurlNode::FormTypeAttribute = enumAttribute.create("waveform", "wf", short(Curler::WaveformType::Helix), &status);
    HV_RETURN_ON_FAILURE(status, "status");
    HV_RETURN_ON_FAILURE(enumAttribute.addField("Sine", short(Curler::WaveformType::Sine)),
                         "enumAttribute.addField( \"Sine\", short( Curler::WaveformType::Sine ) )");
    HV_RETURN_ON_FAILURE(enumAttribute.addField("Helix", short(Curler::WaveformType::Helix)),
                         "enumAttribute.addField( \"Helix\", short( Curler::WaveformType::Helix ) )");
    enumAttribute.setKeyable(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(CurlNode::FormTypeAttribute), "addAttribute( FormTypeAttribute )");
    return MS::kSuccess;
}

} // namespace

void* CurlNode::Create()
{
    return new CurlNode();
}

MStatus CurlNode::Initialize()
{
    using C = CurlNode;
    MFnNumericAttribute numeric;
    MFnMessageAttribute message;
    MFnGenericAttribute generic;
    StrandsPorts::Initialize(Ports, generic, message, false);
    constexpr auto Float = MFnNumericData::kFloat;
    constexpr auto Int = MFnNumericData::kInt;
    constexpr auto Bool = MFnNumericData::kBoolean;
    const auto add = [&](const NumericAttributeRow& row)
    { return [&numeric, row] { return AddNumericAttribute(numeric, row); }; };
    const auto map = [&](MObject& attribute, const char* longName, const char* shortName)
    {
        return [&numeric, &attribute, longName, shortName]
        { return InitializeMapAttribute(numeric, attribute, longName, shortName, 1.0f); };
    };
    const MStatus status = RunSetUpSteps({
        &AddWaveform,
        add({&C::MagnitudeAttribute,
             "magnitude",
             "m",
             Float,
             1.0,
             "addAttribute( MagnitudeAttribute )",
             true,
             {},
             {},
             0.0,
             10.0}),
        map(C::MagnitudeMultiplierAttribute, "magnitudeMultiplier", "mm"),
        []
        {
            return AddCurveRampAttribute(C::MagnitudeRampAttribute, "magnitudeRamp", "mr",
                                         "addAttribute( MagnitudeRampAttribute )");
        },
        add({&C::MagnitudeChannelAttribute, "magnitudeChannel", "mchan", Int, 0.0,
             "addAttribute( MagnitudeChannelAttribute )", true}),
        add({&C::PhaseAttribute, "phase", "p", Float, 2.0, "addAttribute( PhaseAttribute )", true, {}, {}, -5.0, 5.0}),
        map(C::PhaseMultiplierAttribute, "phaseMultiplier", "pm"),
        add({&C::PhaseChannelAttribute, "phaseChannel", "pchan", Int, 0.0, "addAttribute( PhaseChannelAttribute )",
             true}),
        add({&C::PhaseOffsetAttribute, "phaseOffset", "po", Float, 0.0, "addAttribute( PhaseOffsetAttribute )", true}),
        add({&C::StretchAttribute,
             "stretch",
             "s",
             Float,
             0.0,
             "addAttribute( StretchAttribute )",
             true,
             {},
             {},
             -1.0,
             1.0}),
        map(C::StretchMultiplierAttribute, "stretchMultiplier", "sm"),
        add({&C::StretchChannelAttribute, "stretchChannel", "schan", Int, 0.0,
             "addAttribute( StretchChannelAttribute )", true}),
        add({&C::DeviationScaleAttribute, "noiseScale", "ns", Float, 3.0, "addAttribute( DeviationScaleAttribute )",
             true}),
        add({&C::DeviationAmountAttribute,
             "noiseAmount",
             "n",
             Float,
             1.0,
             "addAttribute( DeviationAmountAttribute )",
             true,
             {},
             {},
             0.0,
             5.0}),
        add({&C::IsProportionalToLengthAttribute, "isLengthDependent", "ld", Bool, 0.0,
             "addAttribute( IsProportionalToLengthAttribute )"}),
        add({&C::GroupIdAttribute,
             "groupId",
             "gi",
             Int,
             0.0,
             "addAttribute( GroupIdAttribute )",
             false,
             0.0,
             {},
             {},
             10.0}),
        []
        {
            return AddStringAttribute(C::StrandGroupAttribute, "strandGroup", "sg",
                                      "addAttribute( StrandGroupAttribute )", true);
        },
    });
    if (!status)
    {
        return status;
    }
    for (const MObject* attribute :
         {&FormTypeAttribute, &MagnitudeAttribute, &MagnitudeMultiplierAttribute, &MagnitudeRampAttribute,
          &MagnitudeChannelAttribute, &PhaseAttribute, &PhaseMultiplierAttribute, &PhaseChannelAttribute,
          &PhaseOffsetAttribute, &StretchAttribute, &StretchMultiplierAttribute, &StretchChannelAttribute,
          &DeviationScaleAttribute, &DeviationAmountAttribute, &IsProportionalToLengthAttribute, &GroupIdAttribute,
          &StrandGroupAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {Curler::Parameter_Waveform, FormTypeAttribute},
        {Curler::Parameter_Magnitude, MagnitudeAttribute},
        {Curler::Parameter_MagnitudeCurve, MagnitudeRampAttribute},
        {Curler::Parameter_Phase, PhaseAttribute},
        {Curler::Parameter_PhaseOffset, PhaseOffsetAttribute},
        {Curler::Parameter_Stretch, StretchAttribute},
        {Curler::Parameter_IsLengthDependent, IsProportionalToLengthAttribute},
        {Curler::Parameter_NoiseScale, DeviationScaleAttribute},
        {Curler::Parameter_NoiseAmount, DeviationAmountAttribute},
        {Curler::Parameter_StrandGroupPattern, StrandGroupAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

void CurlNode::postConstructor()
{
    magnitudeCurve_.SetAttribute(thisMObject(), MagnitudeRampAttribute);
    if (!IsReadingFile())
    {
        magnitudeCurve_.InitializeFalloff(false);
    }
    StrandsOperatorNode::postConstructor();
}

const std::map<std::string, int>& CurlNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Curler::GetDefinition());
    return names;
}

MStatus CurlNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    magnitudeCurve_.SetAttribute(thisMObject(), MagnitudeRampAttribute);
    magnitudeCurve_.CacheRamp();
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
