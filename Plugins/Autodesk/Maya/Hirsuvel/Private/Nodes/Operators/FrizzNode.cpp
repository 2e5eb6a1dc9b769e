#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/FrizzNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/Frizzer.h"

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

const AttributeTable FrizzNode::Attributes = {
    {
        ParameterRow(HV_HANDLE(AmountAttribute), Frizzer::Parameter_Amount, "a").Keyable().Min(0.0).SoftMax(4.0),
        CurveRampRow(HV_HANDLE(AmountRampAttribute), "amountRamp", "ar").Parameter(Frizzer::Parameter_AmountCurve),
        MapRow(HV_HANDLE(AmountMultiplierAttribute), "amountMultiplier", "amp"),
        ChannelRow(HV_HANDLE(AmountChannelAttribute), "amountChannel", "achan"),
        ParameterRow(HV_HANDLE(ScaleAttribute), Frizzer::Parameter_Scale, "s").Keyable().Min(0.0).SoftMax(20.0),
        NumericRow(HV_HANDLE(OutlierFractionAttribute), "outlierFraction", "of", MFnNumericData::kFloat, 0.1)
            .Keyable()
            .Range(0.0, 1.0)
            .Parameter(Frizzer::Parameter_OutlierPercent),
        ParameterRow(HV_HANDLE(OutlierAmountAttribute), Frizzer::Parameter_OutlierAmount, "oa")
            .Keyable()
            .Min(0.0)
            .SoftMax(6.0),
        ParameterRow(HV_HANDLE(SeedAttribute), Frizzer::Parameter_RandomSeed, "sd").Min(1.0),
        NumericRow(HV_HANDLE(GroupIdAttribute), "groupId", "gi", MFnNumericData::kInt, 0.0)
            .Min(0.0)
            .SoftMax(10.0)
            .Parameter(Frizzer::Parameter_StrandGroup),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), Frizzer::Parameter_StrandGroupPattern, "sgp").Hidden(),
        ParameterRow(HV_HANDLE(IsLengthDependentAttribute), Frizzer::Parameter_IsLengthDependent, "ild"),
        ParameterRow(HV_HANDLE(AddOutlierChannelAttribute), Frizzer::Parameter_AddOutlierChannel, "aoc"),
        ChannelRow(HV_HANDLE(GroupChannelAttribute), "groupChannel", "gchan"),
    },
    &Frizzer::GetDefinition()};

FrizzNode::FrizzNode()
{
    AddRamp(amountCurve_, AmountRampAttribute, RampDefault::Rising);
}

MStatus FrizzNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    CacheRamps();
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
