#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/LengthNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/Lengthener.h"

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

const AttributeTable LengthNode::Attributes = {
    {
        ParameterRow(HV_HANDLE(ValueAttribute), Lengthener::Parameter_Value, "v").Keyable().Min(0.0).SoftMax(2.0),
        ParameterRow(HV_HANDLE(MinimumValueAttribute), Lengthener::Parameter_MinimumValue, "mmv")
            .Keyable()
            .Min(0.0)
            .SoftMax(0.5),
        ParameterRow(HV_HANDLE(MaximumValueAttribute), Lengthener::Parameter_MaximumValue, "mxv")
            .Keyable()
            .SoftMax(100.0),
        MapRow(HV_HANDLE(ValueMultiplierAttribute), "valueMultiplier", "vmp"),
        ChannelRow(HV_HANDLE(ValueChannelAttribute), "valueChannel", "vchan"),
        NumericRow(HV_HANDLE(InvertValueMultiplierAttribute), "invertValueMultiplier", "ivmp", MFnNumericData::kBoolean,
                   0.0)
            .Keyable(),
        ParameterRow(HV_HANDLE(UseScalingAttribute), Lengthener::Parameter_UseScaling, "us").Keyable(),
        ParameterRow(HV_HANDLE(SetAbsoluteLengthAttribute), Lengthener::Parameter_SetAbsoluteLength, "al").Keyable(),
        ParameterRow(HV_HANDLE(RandomizeAttribute), Lengthener::Parameter_Randomize, "r").Keyable().Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(RandomSeedAttribute), Lengthener::Parameter_RandomSeed, "rs").Min(1.0),
        ParameterRow(HV_HANDLE(GroupIndexAttribute), Lengthener::Parameter_StrandGroup, "gi").Min(0.0).SoftMax(10.0),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), Lengthener::Parameter_StrandGroupPattern, "sgp").Hidden(),
    },
    &Lengthener::GetDefinition()};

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
