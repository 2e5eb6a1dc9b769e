#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/LengthNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/Lengthener.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnStringData.h>
#include <maya/MFnTypedAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Lengthener;

MObject LengthNode::ValueAttribute;
MObject LengthNode::MinimumValueAttribute;
MObject LengthNode::MaximumValueAttribute;
MObject LengthNode::ValueMultiplierAttribute;
MObject LengthNode::ValueChannelAttribute;
MObject LengthNode::InvertValueMultiplierAttribute;
MObject LengthNode::UseScalingAttribute;
MObject LengthNode::SetAbsoluteLengthAttribute;
MObject LengthNode::RandomizeAttribute;
MObject LengthNode::RandomSeedAttribute;
MObject LengthNode::GroupIndexAttribute;
MObject LengthNode::StrandGroupPatternAttribute;
StrandsOperatorNode::StrandsPorts LengthNode::Ports;
std::map<std::int32_t, MObject> LengthNode::ParameterMap;

void* LengthNode::Create()
{
    return new LengthNode();
}

MStatus LengthNode::Initialize()
{
    MFnNumericAttribute numericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnGenericAttribute genericAttribute;
    MFnTypedAttribute typedAttribute;
    MStatus status;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, false);

    ValueAttribute = numericAttribute.create("value", "v", MFnNumericData::kFloat, 1.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setStorable(true);
    numericAttribute.setKeyable(true);
    numericAttribute.setMin(0.0);
    numericAttribute.setSoftMax(2.0);
    HV_RETURN_ON_FAILURE(addAttribute(ValueAttribute), "addAttribute( ValueAttribute )");

    MinimumValueAttribute = numericAttribute.create("minimumValue", "mmv", MFnNumericData::kFloat, 0.001, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setStorable(true);
    numericAttribute.setKeyable(true);
    numericAttribute.setMin(0.0);
    numericAttribute.setSoftMax(0.5);
    HV_RETURN_ON_FAILURE(addAttribute(MinimumValueAttribute), "addAttribute( MinimumValueAttribute )");

    MaximumValueAttribute = numericAttribute.create("maximumValue", "mxv", MFnNumericData::kFloat, 99999.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setStorable(true);
    numericAttribute.setKeyable(true);
    numericAttribute.setSoftMax(100.0);
    HV_RETURN_ON_FAILURE(addAttribute(MaximumValueAttribute), "addAttribute( MaximumValueAttribute )");

    // Reports its own failed step.
    status = InitializeMapAttribute(numericAttribute, ValueMultiplierAttribute, "valueMultiplier", "vmp", 1.0f);
    if (!status)
    {
        return status;
    }

    ValueChannelAttribute = numericAttribute.create("valueChannel", "vchan", MFnNumericData::kInt, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setStorable(true);
    numericAttribute.setKeyable(true);
    HV_RETURN_ON_FAILURE(addAttribute(ValueChannelAttribute), "addAttribute( ValueChannelAttribute )");

    const struct
    {
        MObject* attribute;
        const char* longName;
        const char* shortName;
        const char* text;
    } switches[] = {
        {&InvertValueMultiplierAttribute, "invertValueMultiplier", "ivmp",
         "addAttribute( InvertValueMultiplierAttribute )"},
        {&UseScalingAttribute, "useScaling", "us", "addAttribute( UseScalingAttribute )"},
        {&SetAbsoluteLengthAttribute, "setAbsoluteLength", "al", "addAttribute( SetAbsoluteLengthAttribute )"},
    };
    for (const auto& entry : switches)
    {
        *entry.attribute =
            numericAttribute.create(entry.longName, entry.shortName, MFnNumericData::kBoolean, 0.0, &status);
        HV_RETURN_ON_FAILURE(status, "status");
        numericAttribute.setStorable(true);
        numericAttribute.setKeyable(true);
        HV_RETURN_ON_FAILURE(addAttribute(*entry.attribute), entry.text);
    }

    RandomizeAttribute = numericAttribute.create("randomize", "r", MFnNumericData::kFloat, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setStorable(true);
    numericAttribute.setKeyable(true);
    numericAttribute.setMin(0.0);
    numericAttribute.setMax(1.0);
    HV_RETURN_ON_FAILURE(addAttribute(RandomizeAttribute), "addAttribute( RandomizeAttribute )");

    RandomSeedAttribute = numericAttribute.create("randomSeed", "rs", MFnNumericData::kInt, 1.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setStorable(true);
    numericAttribute.setMin(1.0);
    HV_RETURN_ON_FAILURE(addAttribute(RandomSeedAttribute), "addAttribute( RandomSeedAttribute )");

    GroupIndexAttribute = numericAttribute.create("strandGroup", "gi", MFnNumericData::kInt, 0.0, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    numericAttribute.setStorable(true);
    numericAttribute.setMin(0.0);
    numericAttribute.setSoftMax(10.0);
    HV_RETURN_ON_FAILURE(addAttribute(GroupIndexAttribute), "addAttribute( GroupIndexAttribute )");

    StrandGroupPatternAttribute =
        typedAttribute.create("strandGroupPattern", "sgp", MFnData::kString, MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typedAttribute.setHidden(true);
    HV_RETURN_ON_FAILURE(addAttribute(StrandGroupPatternAttribute), "addAttribute( StrandGroupPatternAttribute )");

    for (const MObject* attribute :
         {&ValueAttribute, &MinimumValueAttribute, &MaximumValueAttribute, &ValueMultiplierAttribute,
          &ValueChannelAttribute, &InvertValueMultiplierAttribute, &RandomizeAttribute, &RandomSeedAttribute,
          &GroupIndexAttribute, &StrandGroupPatternAttribute, &UseScalingAttribute, &SetAbsoluteLengthAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }

    std::map<std::int32_t, MObject> parameters = {
        {Lengthener::Parameter_Value, ValueAttribute},
        {Lengthener::Parameter_Randomize, RandomizeAttribute},
        {Lengthener::Parameter_RandomSeed, RandomSeedAttribute},
        {Lengthener::Parameter_StrandGroup, GroupIndexAttribute},
        {Lengthener::Parameter_MinimumValue, MinimumValueAttribute},
        {Lengthener::Parameter_MaximumValue, MaximumValueAttribute},
        {Lengthener::Parameter_StrandGroupPattern, StrandGroupPatternAttribute},
        {Lengthener::Parameter_UseScaling, UseScalingAttribute},
        {Lengthener::Parameter_SetAbsoluteLength, SetAbsoluteLengthAttribute},
    };
    ParameterMap.clear();
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

const std::map<std::string, int>& LengthNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Lengthener::GetDefinition());
    return names;
}

MStatus LengthNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    Lengthener lengthener;
    Core::ParameterContainer::CopyParameters(*this, lengthener, Lengthener::GetDefinition(), nullptr, nullptr);
    const std::wstring pattern =
        ToWideString(GetStrandGroupPattern(data, GroupIndexAttribute, StrandGroupPatternAttribute));
    lengthener.SetString(Lengthener::Parameter_StrandGroupPattern, pattern.c_str());

    const MeshValueSource channel = MakeMeshValueSource(GetDataHandleValue<int>(data, ValueChannelAttribute));
    lengthener.SetValueChannel(::Zantiv::Hirsuvel::StrandChannelSelector{channel.type, channel.index});

    // With nothing connected the attribute's own colour acts on every strand; an uninverted white one scales by
    // exactly 1, so nothing samples it.
    const PlugTextureMap map(thisMObject(), ValueMultiplierAttribute);
    const bool invert = GetDataHandleValue<bool>(data, InvertValueMultiplierAttribute);
    ::Zantiv::Hirsuvel::StrandMapMultiplier multiplier;
    multiplier.sampler = invert ? ::Zantiv::Hirsuvel::StrandMapSampler(map.Get(), true) : map.SamplerInEffect();
    multiplier.textureChannel = 0;
    lengthener.SetValueMultiplier(multiplier);

    lengthener.Apply(output, output.GetDistributionMeshView());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
