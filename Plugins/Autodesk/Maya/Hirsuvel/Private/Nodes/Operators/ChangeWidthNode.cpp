#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ChangeWidthNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MayaMapUser.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/WidthChanger.h"

#include <maya/MFnStringData.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::WidthChanger;

MObject ChangeWidthNode::StrandGroupPatternAttribute;
MObject ChangeWidthNode::WidthAttribute;
MObject ChangeWidthNode::WidthRampAttribute;
MObject ChangeWidthNode::WidthMultiplierAttribute;
MObject ChangeWidthNode::InvertWidthMultiplierAttribute;
MObject ChangeWidthNode::WidthChannelAttribute;
MObject ChangeWidthNode::RandomizeAttribute;
MObject ChangeWidthNode::RandomSeedAttribute;
MObject ChangeWidthNode::RandomizeMultAttribute;
MObject ChangeWidthNode::RandomizeChannelAttribute;
MObject ChangeWidthNode::UseAbsoluteLengthAttribute;
MObject ChangeWidthNode::UseLongestStrandLengthAttribute;
MObject ChangeWidthNode::AbsoluteLengthAttribute;
StrandsOperatorNode::StrandsPorts ChangeWidthNode::Ports;
std::map<std::int32_t, MObject> ChangeWidthNode::ParameterMap;

const AttributeTable ChangeWidthNode::Attributes = {
    {
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), WidthChanger::Parameter_StrandGroupPattern, "sgp")
            .Hidden(),
        ParameterRow(HV_HANDLE(WidthAttribute), WidthChanger::Parameter_Width, "w").Keyable().Min(0.0).SoftMax(10.0),
        CurveRampRow(HV_HANDLE(WidthRampAttribute), "widthRamp", "wr").Parameter(WidthChanger::Parameter_WidthCurve),
        MapRow(HV_HANDLE(WidthMultiplierAttribute), "widthMultiplier", "wmp"),
        NumericRow(HV_HANDLE(InvertWidthMultiplierAttribute), "invertWidthMultiplier", "iwmp", MFnNumericData::kBoolean,
                   0.0)
            .Keyable(),
        ChannelRow(HV_HANDLE(WidthChannelAttribute), "widthChannel", "wc"),
        ParameterRow(HV_HANDLE(RandomizeAttribute), WidthChanger::Parameter_Randomize, "r").Keyable().Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(RandomSeedAttribute), WidthChanger::Parameter_RandomSeed, "rs").Min(1.0),
        MapRow(HV_HANDLE(RandomizeMultAttribute), "randomizeMultiplier", "rm"),
        ChannelRow(HV_HANDLE(RandomizeChannelAttribute), "randomizeChannel", "rc"),
        ParameterRow(HV_HANDLE(UseAbsoluteLengthAttribute), WidthChanger::Parameter_UseAbsoluteLength, "ual").Keyable(),
        ParameterRow(HV_HANDLE(UseLongestStrandLengthAttribute), WidthChanger::Parameter_UseLongestStrandLength, "lsl")
            .Keyable(),
        ParameterRow(HV_HANDLE(AbsoluteLengthAttribute), WidthChanger::Parameter_AbsoluteLength, "al")
            .Keyable()
            .Min(0.0)
            .SoftMax(200.0),
    },
    &WidthChanger::GetDefinition()};

ChangeWidthNode::ChangeWidthNode()
{
    AddRamp(widthCurve_, WidthRampAttribute, RampDefault::Falling);
}

MStatus ChangeWidthNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    WidthChanger changer;
    changer.SetFloat(WidthChanger::Parameter_Width, GetDataHandleValue<float>(data, WidthAttribute));
    changer.SetWidthChannel(GetChannelSelector(data, WidthChannelAttribute));
    const MString pattern = GetDataBlockInputHandle(data, StrandGroupPatternAttribute).asString();
    changer.SetString(WidthChanger::Parameter_StrandGroupPattern, ToWideString(pattern.asChar()).c_str());
    changer.SetFloat(WidthChanger::Parameter_Randomize, GetDataHandleValue<float>(data, RandomizeAttribute));
    changer.SetInt(WidthChanger::Parameter_RandomSeed, GetDataHandleValue<int>(data, RandomSeedAttribute));
    changer.SetBool(WidthChanger::Parameter_UseAbsoluteLength,
                    GetDataHandleValue<bool>(data, UseAbsoluteLengthAttribute));
    changer.SetBool(WidthChanger::Parameter_UseLongestStrandLength,
                    GetDataHandleValue<bool>(data, UseLongestStrandLengthAttribute));
    changer.SetFloat(WidthChanger::Parameter_AbsoluteLength, GetDataHandleValue<float>(data, AbsoluteLengthAttribute));

    // Maps act only while something is connected to them.
    MayaMapUser widthMap(data, thisMObject(), WidthMultiplierAttribute, InvertWidthMultiplierAttribute);
    changer.SetWidthMultiplier(widthMap.GetStrandSampler());
    CacheRamps();
    changer.SetWidthCurve(&widthCurve_);
    MayaMapUser randomizeMap(data, thisMObject(), RandomizeMultAttribute, MObject::kNullObj);
    changer.SetRandomizeMultiplier(randomizeMap.GetStrandSampler());
    changer.SetRandomizeChannel(GetChannelSelector(data, RandomizeChannelAttribute));

    changer.Apply(output, output.GetDistributionMeshView());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
