#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/FrizzNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/Frizzer.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Frizzer;

MObject FrizzNode::AmountAttribute;
MObject FrizzNode::AmountRampAttribute;
MObject FrizzNode::AmountMultiplierAttribute;
MObject FrizzNode::AmountChannelAttribute;
MObject FrizzNode::ScaleAttribute;
MObject FrizzNode::OutlierFractionAttribute;
MObject FrizzNode::OutlierAmountAttribute;
MObject FrizzNode::SeedAttribute;
MObject FrizzNode::GroupIdAttribute;
MObject FrizzNode::StrandGroupPatternAttribute;
MObject FrizzNode::IsLengthDependentAttribute;
MObject FrizzNode::AddOutlierChannelAttribute;
MObject FrizzNode::GroupChannelAttribute;
StrandsOperatorNode::StrandsPorts FrizzNode::Ports;
std::map<std::int32_t, MObject> FrizzNode::ParameterMap;

void* FrizzNode::Create()
{
    return new FrizzNode();
}

MStatus FrizzNode::Initialize()
{
    using F = FrizzNode;
    MFnNumericAttribute numeric;
    MFnMessageAttribute message;
    MFnGenericAttribute generic;
    StrandsPorts::Initialize(Ports, generic, message, false);
    constexpr auto Float = MFnNumericData::kFloat;
    constexpr auto Int = MFnNumericData::kInt;
    constexpr auto Bool = MFnNumericData::kBoolean;
    const auto add = [&](const NumericAttributeRow& row)
    { return [&numeric, row] { return AddNumericAttribute(numeric, row); }; };
    const MStatus status = RunSetUpSteps({
        add({&F::AmountAttribute,
             "amount",
             "a",
             Float,
             20.0,
             "addAttribute( AmountAttribute )",
             true,
             0.0,
             {},
             {},
             4.0}),
        [] {
            return AddCurveRampAttribute(F::AmountRampAttribute, "amountRamp", "ar",
                                         "addAttribute( AmountRampAttribute )");
        },
        [&] { return InitializeMapAttribute(numeric, F::AmountMultiplierAttribute, "amountMultiplier", "amp", 1.0f); },
        add({&F::AmountChannelAttribute, "amountChannel", "achan", Int, 0.0, "addAttribute( AmountChannelAttribute )",
             true}),
        add({&F::ScaleAttribute, "scale", "s", Float, 1.0, "addAttribute( ScaleAttribute )", true, 0.0, {}, {}, 20.0}),
        add({&F::OutlierFractionAttribute, "outlierFraction", "of", Float, 0.1,
             "addAttribute( OutlierFractionAttribute )", true, 0.0, 1.0}),
        add({&F::OutlierAmountAttribute,
             "outlierAmount",
             "oa",
             Float,
             5.0,
             "addAttribute( OutlierAmountAttribute )",
             true,
             0.0,
             {},
             {},
             6.0}),
        add({&F::SeedAttribute, "randomSeed", "sd", Int, 1.0, "addAttribute( SeedAttribute )", false, 1.0}),
        add({&F::GroupIdAttribute,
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
            return AddStringAttribute(F::StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", true);
        },
        add({&F::IsLengthDependentAttribute, "isLengthDependent", "ild", Bool, 0.0,
             "addAttribute( IsLengthDependentAttribute )"}),
        add({&F::AddOutlierChannelAttribute, "addOutlierChannel", "aoc", Bool, 0.0,
             "addAttribute( AddOutlierChannelAttribute )"}),
        add({&F::GroupChannelAttribute, "groupChannel", "gchan", Int, 0.0, "addAttribute( GroupChannelAttribute )",
             true}),
    });
    if (!status)
    {
        return status;
    }
    for (const MObject* attribute :
         {&AmountAttribute, &AmountRampAttribute, &AmountMultiplierAttribute, &AmountChannelAttribute, &ScaleAttribute,
          &OutlierFractionAttribute, &OutlierAmountAttribute, &SeedAttribute, &GroupIdAttribute,
          &StrandGroupPatternAttribute, &IsLengthDependentAttribute, &AddOutlierChannelAttribute,
          &GroupChannelAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {Frizzer::Parameter_Amount, AmountAttribute},
        {Frizzer::Parameter_AmountCurve, AmountRampAttribute},
        {Frizzer::Parameter_Scale, ScaleAttribute},
        {Frizzer::Parameter_OutlierPercent, OutlierFractionAttribute},
        {Frizzer::Parameter_OutlierAmount, OutlierAmountAttribute},
        {Frizzer::Parameter_RandomSeed, SeedAttribute},
        {Frizzer::Parameter_StrandGroup, GroupIdAttribute},
        {Frizzer::Parameter_StrandGroupPattern, StrandGroupPatternAttribute},
        {Frizzer::Parameter_IsLengthDependent, IsLengthDependentAttribute},
        {Frizzer::Parameter_AddOutlierChannel, AddOutlierChannelAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

void FrizzNode::postConstructor()
{
    amountCurve_.SetAttribute(thisMObject(), AmountRampAttribute);
    if (!IsReadingFile())
    {
        amountCurve_.InitializeFalloff(false);
    }
    StrandsOperatorNode::postConstructor();
}

const std::map<std::string, int>& FrizzNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Frizzer::GetDefinition());
    return names;
}

MStatus FrizzNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    amountCurve_.SetAttribute(thisMObject(), AmountRampAttribute);
    amountCurve_.CacheRamp();
    Frizzer frizzer(output, &amountCurve_);
    Core::ParameterContainer::CopyParameters(*this, frizzer, Frizzer::GetDefinition(), nullptr, nullptr);
    frizzer.SetAmountChannel(GetChannelSelector(data, AmountChannelAttribute));
    frizzer.SetGroupChannel(GetChannelSelector(data, GroupChannelAttribute));

    // With nothing connected the attribute's own colour acts on every strand; a white one scales by exactly 1, so
    // nothing samples it.
    const PlugTextureMap map(thisMObject(), AmountMultiplierAttribute);
    ::Zantiv::Hirsuvel::StrandMapMultiplier multiplier;
    multiplier.sampler = map.SamplerInEffect();
    multiplier.textureChannel = 0;
    frizzer.SetAmountMap(multiplier);

    const std::wstring pattern =
        ToWideString(GetStrandGroupPattern(data, GroupIdAttribute, StrandGroupPatternAttribute));
    frizzer.SetString(Frizzer::Parameter_StrandGroupPattern, pattern.c_str());
    frizzer.Apply(output.GetDistributionMeshView());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
