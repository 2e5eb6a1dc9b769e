#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/MultiplierNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/Multiplier.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>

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

void* MultiplierNode::Create()
{
    return new MultiplierNode();
}

MultiplierNode::MultiplierNode()
    : MayaRenderRepresentable("outputStrands")
{
}

MStatus MultiplierNode::Initialize()
{
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute fn;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, false);

    using Type = MFnNumericData::Type;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const auto map = [&fn](MObject& attribute, const char* longName, const char* shortName)
    {
        return [&fn, &attribute, longName, shortName]
        { return InitializeMapAttribute(fn, attribute, longName, shortName, 1.0f); };
    };
    const auto ramp = [](MObject& attribute, const char* longName, const char* shortName, const char* text)
    {
        return [&attribute, longName, shortName, text]
        { return AddCurveRampAttribute(attribute, longName, shortName, text); };
    };
    const auto flag = [&numeric](MObject& attribute, const char* longName, const char* shortName, const char* text) {
        return numeric({&attribute, longName, shortName, Type::kBoolean, 0.0, text, true});
    };
    const auto channel = [&numeric](MObject& attribute, const char* longName, const char* shortName, const char* text) {
        return numeric({&attribute, longName, shortName, Type::kInt, 0.0, text, true});
    };

    const MStatus status = RunSetUpSteps({
        numeric(StrandGroupAttributeRow(StrandGroupAttribute, false, 100.0)),
        []
        {
            return AddStringAttribute(StrandGroupPatternAttribute, "strandGroupPattern", "sgp",
                                      "addAttribute( StrandGroupPatternAttribute )", false);
        },
        numeric({&RandomSeedAttribute,
                 "randomSeed",
                 "rs",
                 Type::kInt,
                 1.0,
                 "addAttribute( RandomSeedAttribute )",
                 false,
                 1.0,
                 {},
                 {},
                 100.0}),
        numeric({&ProbabilityAttribute, "probability", "p", Type::kFloat, 1.0, "addAttribute( ProbabilityAttribute )",
                 true, 0.0, 1.0}),
        map(ProbabilityMultiplierAttribute, "probabilityMultiplier", "pm"),
        flag(ProbabilityMultiplierInvertAttribute, "probabilityMultiplierInvert", "pmi",
             "addAttribute( ProbabilityMultiplierInvertAttribute )"),
        channel(ProbabilityChannelAttribute, "probabilityChannel", "pchan",
                "addAttribute( ProbabilityChannelAttribute )"),
        numeric({&CopiesAttribute,
                 "copies",
                 "c",
                 Type::kInt,
                 3.0,
                 "addAttribute( CopiesAttribute )",
                 true,
                 1.0,
                 {},
                 {},
                 10.0}),
        numeric({&CopiesViewPercentAttribute, "copiesViewPercent", "cvp", Type::kInt, 100.0,
                 "addAttribute( CopiesViewPercentAttribute )", true, 1.0, 100.0}),
        map(CopiesMultiplierAttribute, "copiesMultiplier", "cm"),
        flag(CopiesMultiplierInvertAttribute, "copiesMultiplierInvert", "cmi",
             "addAttribute( CopiesMultiplierInvertAttribute )"),
        channel(CopiesChannelAttribute, "copiesChannel", "cchan", "addAttribute( CopiesChannelAttribute )"),
        ramp(SpreadRampAttribute, "spreadRamp", "srmp", "addAttribute( SpreadRampAttribute )"),
        map(SpreadMultiplierAttribute, "spreadMultiplier", "sm"),
        flag(SpreadMultiplierInvertAttribute, "spreadMultiplierInvert", "smi",
             "addAttribute( SpreadMultiplierInvertAttribute )"),
        channel(SpreadChannelAttribute, "spreadChannel", "schan", "addAttribute( SpreadChannelAttribute )"),
        numeric({&SpreadRootAttribute,
                 "spreadRoot",
                 "sr",
                 Type::kFloat,
                 0.0,
                 "addAttribute( SpreadRootAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 100.0}),
        numeric({&SpreadTipAttribute,
                 "spreadTip",
                 "st",
                 Type::kFloat,
                 3.0,
                 "addAttribute( SpreadTipAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 100.0}),
        ramp(FluffRampAttribute, "fluffRamp", "frmp", "addAttribute( FluffRampAttribute )"),
        map(FluffMultiplierAttribute, "fluffMultiplier", "fm"),
        flag(FluffMultiplierInvertAttribute, "fluffMultiplierInvert", "fmi",
             "addAttribute( FluffMultiplierInvertAttribute )"),
        channel(FluffChannelAttribute, "fluffChannel", "fchan", "addAttribute( FluffChannelAttribute )"),
        numeric({&FluffRootAttribute,
                 "fluffRoot",
                 "fr",
                 Type::kFloat,
                 0.0,
                 "addAttribute( FluffRootAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 100.0}),
        numeric({&FluffTipAttribute,
                 "fluffTip",
                 "ft",
                 Type::kFloat,
                 3.0,
                 "addAttribute( FluffTipAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 100.0}),
        ramp(ShiftRampAttribute, "shiftRamp", "shrmp", "addAttribute( ShiftRampAttribute )"),
        map(ShiftMultiplierAttribute, "shiftMultiplier", "shm"),
        flag(ShiftMultiplierInvertAttribute, "shiftMultiplierInvert", "shmi",
             "addAttribute( ShiftMultiplierInvertAttribute )"),
        channel(ShiftChannelAttribute, "shiftChannel", "shchan", "addAttribute( ShiftChannelAttribute )"),
        numeric({&ShiftRootAttribute,
                 "shiftRoot",
                 "shr",
                 Type::kFloat,
                 0.0,
                 "addAttribute( ShiftRootAttribute )",
                 true,
                 {},
                 {},
                 -1000.0,
                 1000.0}),
        numeric({&ShiftTipAttribute,
                 "shiftTip",
                 "sht",
                 Type::kFloat,
                 0.0,
                 "addAttribute( ShiftTipAttribute )",
                 true,
                 {},
                 {},
                 -1000.0,
                 1000.0}),
        numeric({&TwistAttribute,
                 "twist",
                 "tw",
                 Type::kFloat,
                 0.0,
                 "addAttribute( TwistAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 3.0}),
        ramp(TwistRampAttribute, "twistRamp", "trmp", "addAttribute( TwistRampAttribute )"),
        flag(PreserveStrandLengthsAttribute, "preserveStrandLengths", "psl",
             "addAttribute( PreserveStrandLengthsAttribute )"),
        flag(PreserveOriginalStrandAttribute, "preserveOriginalStrand", "pos",
             "addAttribute( PreserveOriginalStrandAttribute )"),
        flag(GroundGenStrandAttribute, "groundGenStrands", "ggs", "addAttribute( GroundGenStrandAttribute )"),
        numeric({&TargetStrandGroupAttribute,
                 "resultStrandGroup",
                 "tsg",
                 Type::kInt,
                 0.0,
                 "addAttribute( TargetStrandGroupAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 100.0}),
    });
    if (!status)
    {
        return status;
    }

    for (const MObject* attribute : {&StrandGroupAttribute,
                                     &StrandGroupPatternAttribute,
                                     &RandomSeedAttribute,
                                     &ProbabilityAttribute,
                                     &ProbabilityMultiplierAttribute,
                                     &ProbabilityMultiplierInvertAttribute,
                                     &ProbabilityChannelAttribute,
                                     &CopiesAttribute,
                                     &CopiesViewPercentAttribute,
                                     &CopiesMultiplierAttribute,
                                     &CopiesMultiplierInvertAttribute,
                                     &CopiesChannelAttribute,
                                     &SpreadRampAttribute,
                                     &SpreadMultiplierAttribute,
                                     &SpreadMultiplierInvertAttribute,
                                     &SpreadChannelAttribute,
                                     &SpreadRootAttribute,
                                     &SpreadTipAttribute,
                                     &FluffRampAttribute,
                                     &FluffMultiplierAttribute,
                                     &FluffMultiplierInvertAttribute,
                                     &FluffChannelAttribute,
                                     &FluffRootAttribute,
                                     &FluffTipAttribute,
                                     &ShiftRampAttribute,
                                     &ShiftMultiplierAttribute,
                                     &ShiftMultiplierInvertAttribute,
                                     &ShiftChannelAttribute,
                                     &ShiftRootAttribute,
                                     &ShiftTipAttribute,
                                     &TwistAttribute,
                                     &TwistRampAttribute,
                                     &PreserveStrandLengthsAttribute,
                                     &PreserveOriginalStrandAttribute,
                                     &GroundGenStrandAttribute,
                                     &TargetStrandGroupAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }

    ParameterMap = {
        {Multiplier::Parameter_RandomSeed, RandomSeedAttribute},
        {Multiplier::Parameter_StrandGroup, StrandGroupAttribute},
        {Multiplier::Parameter_Probability, ProbabilityAttribute},
        {Multiplier::Parameter_Copies, CopiesAttribute},
        {Multiplier::Parameter_CopiesViewPercent, CopiesViewPercentAttribute},
        {Multiplier::Parameter_SpreadCurve, SpreadRampAttribute},
        {Multiplier::Parameter_SpreadRoot, SpreadRootAttribute},
        {Multiplier::Parameter_SpreadTip, SpreadTipAttribute},
        {Multiplier::Parameter_FluffCurve, FluffRampAttribute},
        {Multiplier::Parameter_FluffRoot, FluffRootAttribute},
        {Multiplier::Parameter_FluffTip, FluffTipAttribute},
        {Multiplier::Parameter_ShiftCurve, ShiftRampAttribute},
        {Multiplier::Parameter_ShiftRoot, ShiftRootAttribute},
        {Multiplier::Parameter_ShiftTip, ShiftTipAttribute},
        {Multiplier::Parameter_Twist, TwistAttribute},
        {Multiplier::Parameter_TwistCurve, TwistRampAttribute},
        {Multiplier::Parameter_StrandGroupPattern, StrandGroupPatternAttribute},
        {Multiplier::Parameter_PreserveStrandLengths, PreserveStrandLengthsAttribute},
        {Multiplier::Parameter_PreserveOriginalStrand, PreserveOriginalStrandAttribute},
        {Multiplier::Parameter_ResultStrandGroup, TargetStrandGroupAttribute},
        {Multiplier::Parameter_GroundGenStrands, GroundGenStrandAttribute},
    };
    return MS::kSuccess;
}

const std::map<std::string, int>& MultiplierNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Multiplier::GetDefinition());
    return names;
}

void MultiplierNode::postConstructor()
{
    const MObject node = thisMObject();
    spreadCurve_.SetAttribute(node, SpreadRampAttribute);
    fluffCurve_.SetAttribute(node, FluffRampAttribute);
    shiftCurve_.SetAttribute(node, ShiftRampAttribute);
    twistCurve_.SetAttribute(node, TwistRampAttribute);
    if (!IsReadingFile())
    {
        spreadCurve_.InitializeFalloff(false);
        fluffCurve_.InitializeFalloff(false);
        shiftCurve_.InitializeFalloff(false);
        twistCurve_.InitializeConstant(1.0f);
    }
    StrandsOperatorNode::postConstructor();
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
    for (CachedRampAttributeFunction* curve : {&spreadCurve_, &fluffCurve_, &shiftCurve_, &twistCurve_})
    {
        curve->CacheRamp();
    }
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
