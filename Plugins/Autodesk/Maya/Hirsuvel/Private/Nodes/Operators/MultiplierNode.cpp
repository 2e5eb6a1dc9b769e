#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/MultiplierNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/Multiplier.h"

#include <cmath>
#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::Multiplier;

namespace
{

::Zantiv::Hirsuvel::StrandMapMultiplier MakeMultiplier(const PlugTextureMap& setting, bool invert)
{
    ::Zantiv::Hirsuvel::StrandMapMultiplier multiplier;
    multiplier.sampler = ::Zantiv::Hirsuvel::StrandMapSampler(setting.Get(), invert);
    multiplier.textureChannel = 0;
    return multiplier;
}

} // namespace

MObject MultiplierNode::StrandGroupAttribute;
MObject MultiplierNode::StrandGroupPatternAttribute;
MObject MultiplierNode::RandomSeedAttribute;
MObject MultiplierNode::ProbabilityAttribute;
MObject MultiplierNode::ProbabilityMultiplierAttribute;
MObject MultiplierNode::ProbabilityMultiplierInvertAttribute;
MObject MultiplierNode::ProbabilityChannelAttribute;
MObject MultiplierNode::CopiesAttribute;
MObject MultiplierNode::CopiesViewPercentAttribute;
MObject MultiplierNode::CopiesMultiplierAttribute;
MObject MultiplierNode::CopiesMultiplierInvertAttribute;
MObject MultiplierNode::CopiesChannelAttribute;
MObject MultiplierNode::SpreadRampAttribute;
MObject MultiplierNode::SpreadMultiplierAttribute;
MObject MultiplierNode::SpreadMultiplierInvertAttribute;
MObject MultiplierNode::SpreadChannelAttribute;
MObject MultiplierNode::SpreadRootAttribute;
MObject MultiplierNode::SpreadTipAttribute;
MObject MultiplierNode::FluffRampAttribute;
MObject MultiplierNode::FluffMultiplierAttribute;
MObject MultiplierNode::FluffMultiplierInvertAttribute;
MObject MultiplierNode::FluffChannelAttribute;
MObject MultiplierNode::FluffRootAttribute;
MObject MultiplierNode::FluffTipAttribute;
MObject MultiplierNode::ShiftRampAttribute;
MObject MultiplierNode::ShiftMultiplierAttribute;
MObject MultiplierNode::ShiftMultiplierInvertAttribute;
MObject MultiplierNode::ShiftChannelAttribute;
MObject MultiplierNode::ShiftRootAttribute;
MObject MultiplierNode::ShiftTipAttribute;
MObject MultiplierNode::TwistAttribute;
MObject MultiplierNode::TwistRampAttribute;
MObject MultiplierNode::PreserveStrandLengthsAttribute;
MObject MultiplierNode::PreserveOriginalStrandAttribute;
MObject MultiplierNode::GroundGenStrandAttribute;
MObject MultiplierNode::TargetStrandGroupAttribute;
MultiplierNode::StrandsPorts MultiplierNode::Ports;
std::map<std::int32_t, MObject> MultiplierNode::ParameterMap;

namespace
{

/// A keyable switch that inverts the map of a setting.
AttributeRow InvertRow(MObject& handle, const char* handleText, const char* longName, const char* shortName)
{
    return SwitchRow(handle, handleText, longName, shortName, false).Keyable();
}

} // namespace

const AttributeTable MultiplierNode::Attributes = {
    {
        ParameterRow(HV_HANDLE(StrandGroupAttribute), Multiplier::Parameter_StrandGroup, "sg").Min(0.0).SoftMax(100.0),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), Multiplier::Parameter_StrandGroupPattern, "sgp"),
        ParameterRow(HV_HANDLE(RandomSeedAttribute), Multiplier::Parameter_RandomSeed, "rs").Min(1.0).SoftMax(100.0),
        ParameterRow(HV_HANDLE(ProbabilityAttribute), Multiplier::Parameter_Probability, "p").Keyable().Range(0.0, 1.0),
        MapRow(HV_HANDLE(ProbabilityMultiplierAttribute), "probabilityMultiplier", "pm"),
        InvertRow(HV_HANDLE(ProbabilityMultiplierInvertAttribute), "probabilityMultiplierInvert", "pmi"),
        ChannelRow(HV_HANDLE(ProbabilityChannelAttribute), "probabilityChannel", "pchan"),
        ParameterRow(HV_HANDLE(CopiesAttribute), Multiplier::Parameter_Copies, "c").Keyable().Min(1.0).SoftMax(10.0),
        ParameterRow(HV_HANDLE(CopiesViewPercentAttribute), Multiplier::Parameter_CopiesViewPercent, "cvp")
            .Keyable()
            .Range(1.0, 100.0),
        MapRow(HV_HANDLE(CopiesMultiplierAttribute), "copiesMultiplier", "cm"),
        InvertRow(HV_HANDLE(CopiesMultiplierInvertAttribute), "copiesMultiplierInvert", "cmi"),
        ChannelRow(HV_HANDLE(CopiesChannelAttribute), "copiesChannel", "cchan"),
        CurveRampRow(HV_HANDLE(SpreadRampAttribute), "spreadRamp", "srmp").Parameter(Multiplier::Parameter_SpreadCurve),
        MapRow(HV_HANDLE(SpreadMultiplierAttribute), "spreadMultiplier", "sm"),
        InvertRow(HV_HANDLE(SpreadMultiplierInvertAttribute), "spreadMultiplierInvert", "smi"),
        ChannelRow(HV_HANDLE(SpreadChannelAttribute), "spreadChannel", "schan"),
        ParameterRow(HV_HANDLE(SpreadRootAttribute), Multiplier::Parameter_SpreadRoot, "sr")
            .Keyable()
            .Min(0.0)
            .SoftMax(100.0),
        ParameterRow(HV_HANDLE(SpreadTipAttribute), Multiplier::Parameter_SpreadTip, "st")
            .Keyable()
            .Min(0.0)
            .SoftMax(100.0),
        CurveRampRow(HV_HANDLE(FluffRampAttribute), "fluffRamp", "frmp").Parameter(Multiplier::Parameter_FluffCurve),
        MapRow(HV_HANDLE(FluffMultiplierAttribute), "fluffMultiplier", "fm"),
        InvertRow(HV_HANDLE(FluffMultiplierInvertAttribute), "fluffMultiplierInvert", "fmi"),
        ChannelRow(HV_HANDLE(FluffChannelAttribute), "fluffChannel", "fchan"),
        ParameterRow(HV_HANDLE(FluffRootAttribute), Multiplier::Parameter_FluffRoot, "fr")
            .Keyable()
            .Min(0.0)
            .SoftMax(100.0),
        ParameterRow(HV_HANDLE(FluffTipAttribute), Multiplier::Parameter_FluffTip, "ft")
            .Keyable()
            .Min(0.0)
            .SoftMax(100.0),
        CurveRampRow(HV_HANDLE(ShiftRampAttribute), "shiftRamp", "shrmp").Parameter(Multiplier::Parameter_ShiftCurve),
        MapRow(HV_HANDLE(ShiftMultiplierAttribute), "shiftMultiplier", "shm"),
        InvertRow(HV_HANDLE(ShiftMultiplierInvertAttribute), "shiftMultiplierInvert", "shmi"),
        ChannelRow(HV_HANDLE(ShiftChannelAttribute), "shiftChannel", "shchan"),
        ParameterRow(HV_HANDLE(ShiftRootAttribute), Multiplier::Parameter_ShiftRoot, "shr")
            .Keyable()
            .SoftRange(-1000.0, 1000.0),
        ParameterRow(HV_HANDLE(ShiftTipAttribute), Multiplier::Parameter_ShiftTip, "sht")
            .Keyable()
            .SoftRange(-1000.0, 1000.0),
        ParameterRow(HV_HANDLE(TwistAttribute), Multiplier::Parameter_Twist, "tw").Keyable().Min(0.0).SoftMax(3.0),
        CurveRampRow(HV_HANDLE(TwistRampAttribute), "twistRamp", "trmp").Parameter(Multiplier::Parameter_TwistCurve),
        ParameterRow(HV_HANDLE(PreserveStrandLengthsAttribute), Multiplier::Parameter_PreserveStrandLengths, "psl")
            .Keyable(),
        ParameterRow(HV_HANDLE(PreserveOriginalStrandAttribute), Multiplier::Parameter_PreserveOriginalStrand, "pos")
            .Keyable(),
        ParameterRow(HV_HANDLE(GroundGenStrandAttribute), Multiplier::Parameter_GroundGenStrands, "ggs").Keyable(),
        ParameterRow(HV_HANDLE(TargetStrandGroupAttribute), Multiplier::Parameter_ResultStrandGroup, "tsg")
            .Keyable()
            .Min(0.0)
            .SoftMax(100.0),
    },
    &Multiplier::GetDefinition()};

MultiplierNode::MultiplierNode()
    : MayaRenderRepresentable("outputStrands")
{
    AddRamp(spreadCurve_, SpreadRampAttribute, RampDefault::Rising);
    AddRamp(fluffCurve_, FluffRampAttribute, RampDefault::Rising);
    AddRamp(shiftCurve_, ShiftRampAttribute, RampDefault::Rising);
    AddRamp(twistCurve_, TwistRampAttribute, RampDefault::One);
}

int MultiplierNode::GetCopyCount(int copies, int viewPercent, bool rendering)
{
    if (rendering)
    {
        return copies;
    }
    return std::max(1, static_cast<int>(std::roundf(static_cast<float>(copies * viewPercent) / 100.0f)));
}

MStatus MultiplierNode::Compute(MDataBlock& data, const Hair& input, Hair& output)
{
    const MObject node = thisMObject();
    CacheRamps();
    const PlugTextureMap probabilityMap(node, ProbabilityMultiplierAttribute);
    const PlugTextureMap copiesMap(node, CopiesMultiplierAttribute);
    const PlugTextureMap spreadMap(node, SpreadMultiplierAttribute);
    const PlugTextureMap fluffMap(node, FluffMultiplierAttribute);
    const PlugTextureMap shiftMap(node, ShiftMultiplierAttribute);

    Multiplier multiplier;
    const std::wstring pattern =
        ToWideString(GetStrandGroupPattern(data, StrandGroupAttribute, StrandGroupPatternAttribute));
    multiplier.SetString(Multiplier::Parameter_StrandGroupPattern, pattern.c_str());

    multiplier.SetCopiesChannel(GetChannelSelector(data, CopiesChannelAttribute));
    multiplier.SetCopiesMap(MakeMultiplier(copiesMap, GetDataHandleValue<bool>(data, CopiesMultiplierInvertAttribute)));
    multiplier.SetInt(Multiplier::Parameter_Copies,
                      GetCopyCount(GetDataHandleValue<int>(data, CopiesAttribute),
                                   GetDataHandleValue<int>(data, CopiesViewPercentAttribute), IsRendering()));

    multiplier.SetFluffChannel(GetChannelSelector(data, FluffChannelAttribute));
    multiplier.SetFluffCurve(&fluffCurve_);
    multiplier.SetFluffMap(MakeMultiplier(fluffMap, GetDataHandleValue<bool>(data, FluffMultiplierInvertAttribute)));
    multiplier.SetFloat(Multiplier::Parameter_FluffRoot, GetDataHandleValue<float>(data, FluffRootAttribute));
    multiplier.SetFloat(Multiplier::Parameter_FluffTip, GetDataHandleValue<float>(data, FluffTipAttribute));

    multiplier.SetProbabilityChannel(GetChannelSelector(data, ProbabilityChannelAttribute));
    multiplier.SetProbabilityMap(
        MakeMultiplier(probabilityMap, GetDataHandleValue<bool>(data, ProbabilityMultiplierInvertAttribute)));
    multiplier.SetFloat(Multiplier::Parameter_Probability, GetDataHandleValue<float>(data, ProbabilityAttribute));

    multiplier.SetShiftChannel(GetChannelSelector(data, ShiftChannelAttribute));
    multiplier.SetShiftCurve(&shiftCurve_);
    multiplier.SetShiftMap(MakeMultiplier(shiftMap, GetDataHandleValue<bool>(data, ShiftMultiplierInvertAttribute)));
    multiplier.SetFloat(Multiplier::Parameter_ShiftRoot, GetDataHandleValue<float>(data, ShiftRootAttribute));
    multiplier.SetFloat(Multiplier::Parameter_ShiftTip, GetDataHandleValue<float>(data, ShiftTipAttribute));

    multiplier.SetSpreadChannel(GetChannelSelector(data, SpreadChannelAttribute));
    multiplier.SetSpreadCurve(&spreadCurve_);
    multiplier.SetSpreadMap(MakeMultiplier(spreadMap, GetDataHandleValue<bool>(data, SpreadMultiplierInvertAttribute)));
    multiplier.SetFloat(Multiplier::Parameter_SpreadRoot, GetDataHandleValue<float>(data, SpreadRootAttribute));
    multiplier.SetFloat(Multiplier::Parameter_SpreadTip, GetDataHandleValue<float>(data, SpreadTipAttribute));

    multiplier.SetInt(Multiplier::Parameter_RandomSeed, GetDataHandleValue<int>(data, RandomSeedAttribute));
    multiplier.SetFloat(Multiplier::Parameter_Twist, GetDataHandleValue<float>(data, TwistAttribute));
    multiplier.SetTwistCurve(&twistCurve_);
    multiplier.SetBool(Multiplier::Parameter_PreserveStrandLengths,
                       GetDataHandleValue<bool>(data, PreserveStrandLengthsAttribute));
    multiplier.SetBool(Multiplier::Parameter_PreserveOriginalStrand,
                       GetDataHandleValue<bool>(data, PreserveOriginalStrandAttribute));
    multiplier.SetBool(Multiplier::Parameter_GroundGenStrands,
                       GetDataHandleValue<bool>(data, GroundGenStrandAttribute));
    multiplier.SetInt(Multiplier::Parameter_ResultStrandGroup,
                      GetDataHandleValue<int>(data, TargetStrandGroupAttribute));

    // The output, a copy of the input, already carries the input's distribution mesh and guides.
    const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(input);
    multiplier.Apply(input, output, mesh.get());
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
