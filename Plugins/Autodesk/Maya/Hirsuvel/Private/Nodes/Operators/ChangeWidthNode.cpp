#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ChangeWidthNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapAttribute.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/WidthChanger.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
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

namespace
{

} // namespace

void* ChangeWidthNode::Create()
{
    return new ChangeWidthNode();
}

MStatus ChangeWidthNode::Initialize()
{
    using C = ChangeWidthNode;
    MFnNumericAttribute numeric;
    MFnMessageAttribute message;
    MFnGenericAttribute generic;
    StrandsPorts::Initialize(Ports, generic, message, false);
    constexpr auto Float = MFnNumericData::kFloat;
    constexpr auto Int = MFnNumericData::kInt;
    constexpr auto Bool = MFnNumericData::kBoolean;
    const MStatus status = RunSetUpSteps({
        []
        {
            return AddStringAttribute(C::StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", true);
        },
        [&]
        {
            return AddNumericAttribute(numeric, {&C::WidthAttribute,
                                                 "width",
                                                 "w",
                                                 Float,
                                                 1.0,
                                                 "addAttribute( WidthAttribute )",
                                                 true,
                                                 0.0,
                                                 {},
                                                 {},
                                                 10.0});
        },
        [] {
            return AddCurveRampAttribute(C::WidthRampAttribute, "widthRamp", "wr",
                                         "addAttribute( WidthRampAttribute )");
        },
        [&] { return InitializeMapAttribute(numeric, C::WidthMultiplierAttribute, "widthMultiplier", "wmp", 1.0f); },
        [&]
        {
            return AddNumericAttribute(numeric, {&C::InvertWidthMultiplierAttribute, "invertWidthMultiplier", "iwmp",
                                                 Bool, 0.0, "addAttribute( InvertWidthMultiplierAttribute )", true});
        },
        [&]
        {
            return AddNumericAttribute(numeric, {&C::WidthChannelAttribute, "widthChannel", "wc", Int, 0.0,
                                                 "addAttribute( WidthChannelAttribute )", true});
        },
        [&]
        {
            return AddNumericAttribute(numeric, {&C::RandomizeAttribute, "randomize", "r", Float, 0.0,
                                                 "addAttribute( RandomizeAttribute )", true, 0.0, 1.0});
        },
        [&]
        {
            return AddNumericAttribute(numeric, {&C::RandomSeedAttribute, "randomSeed", "rs", Int, 1.0,
                                                 "addAttribute( RandomSeedAttribute )", false, 1.0});
        },
        [&] { return InitializeMapAttribute(numeric, C::RandomizeMultAttribute, "randomizeMultiplier", "rm", 1.0f); },
        [&]
        {
            return AddNumericAttribute(numeric, {&C::RandomizeChannelAttribute, "randomizeChannel", "rc", Int, 0.0,
                                                 "addAttribute( RandomizeChannelAttribute )", true});
        },
        [&]
        {
            return AddNumericAttribute(numeric, {&C::UseAbsoluteLengthAttribute, "useAbsoluteLength", "ual", Bool, 0.0,
                                                 "addAttribute( UseAbsoluteLengthAttribute )", true});
        },
        [&]
        {
            return AddNumericAttribute(numeric, {&C::UseLongestStrandLengthAttribute, "useLongestStrandLength", "lsl",
                                                 Bool, 0.0, "addAttribute( UseLongestStrandLengthAttribute )", true});
        },
        [&]
        {
            return AddNumericAttribute(numeric, {&C::AbsoluteLengthAttribute,
                                                 "absoluteLength",
                                                 "al",
                                                 Float,
                                                 50.0,
                                                 "addAttribute( AbsoluteLengthAttribute )",
                                                 true,
                                                 0.0,
                                                 {},
                                                 {},
                                                 200.0});
        },
    });
    if (!status)
    {
        return status;
    }
    for (const MObject* attribute :
         {&WidthChannelAttribute, &WidthMultiplierAttribute, &WidthRampAttribute, &WidthAttribute,
          &StrandGroupPatternAttribute, &InvertWidthMultiplierAttribute, &RandomizeAttribute, &RandomSeedAttribute,
          &RandomizeMultAttribute, &RandomizeChannelAttribute, &UseAbsoluteLengthAttribute,
          &UseLongestStrandLengthAttribute, &AbsoluteLengthAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {WidthChanger::Parameter_StrandGroupPattern, StrandGroupPatternAttribute},
        {WidthChanger::Parameter_Width, WidthAttribute},
        {WidthChanger::Parameter_WidthCurve, WidthRampAttribute},
        {WidthChanger::Parameter_Randomize, RandomizeAttribute},
        {WidthChanger::Parameter_RandomSeed, RandomSeedAttribute},
        {WidthChanger::Parameter_UseAbsoluteLength, UseAbsoluteLengthAttribute},
        {WidthChanger::Parameter_UseLongestStrandLength, UseLongestStrandLengthAttribute},
        {WidthChanger::Parameter_AbsoluteLength, AbsoluteLengthAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

void ChangeWidthNode::postConstructor()
{
    if (!IsReadingFile())
    {
        widthCurve_.SetAttribute(thisMObject(), WidthRampAttribute);
        widthCurve_.InitializeFalloff(true);
    }
    StrandsOperatorNode::postConstructor();
}

const std::map<std::string, int>& ChangeWidthNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(WidthChanger::GetDefinition());
    return names;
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
    TextureMapAttribute widthMap(data, thisMObject(), WidthMultiplierAttribute, InvertWidthMultiplierAttribute);
    changer.SetWidthMultiplier(widthMap.GetStrandSampler());
    widthCurve_.SetAttribute(thisMObject(), WidthRampAttribute);
    widthCurve_.CacheRamp();
    changer.SetWidthCurve(&widthCurve_);
    TextureMapAttribute randomizeMap(data, thisMObject(), RandomizeMultAttribute, MObject::kNullObj);
    changer.SetRandomizeMultiplier(randomizeMap.GetStrandSampler());
    changer.SetRandomizeChannel(GetChannelSelector(data, RandomizeChannelAttribute));

    changer.Apply(output, output.GetDistributionMeshView());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
