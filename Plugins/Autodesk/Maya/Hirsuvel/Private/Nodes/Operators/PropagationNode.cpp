#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/PropagationNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/NodeInitializeCheck.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/Log.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MFloatArray.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MRampAttribute.h>

#include <algorithm>
#include <exception>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::CurveDiagramData;

namespace
{

/// A hidden per-side array: its names and whether it holds ints (else floats).
struct SideArray
{
    const char* longName;
    const char* shortName;
    bool ints;
};

constexpr SideArray SideArrays[PropagationNode::SideArrayCount] = {
    {"perStrandSideIndices", "pssi", true},
    {"strandSideTwistCurveKnotCounts", "sstckc", true},
    {"strandSideTwistCurvesPositionsCounts", "sstcpc", false},
    {"strandSideTwistCurvesValues", "sstcv", false},
    {"strandSideTwistCurvesInterpolations", "sstci", true},
    {"strandSideFanningCurveKnotCounts", "ssfckc", true},
    {"strandSideFanningCurvesPositions", "ssfcp", false},
    {"strandSideFanningCurvesValues", "ssfcv", false},
    {"strandSideFanningCurvesInterpolations", "ssfci", true},
    {"strandSideLengthCurveKnotCounts", "sslckc", true},
    {"strandSideLengthCurvesPositions", "sslcp", false},
    {"strandSideLengthCurvesValues", "sslcv", false},
    {"strandSideLengthCurvesInterpolations", "sslci", true},
    {"strandSideDistributionCurveKnotCounts", "ssdckc", true},
    {"strandSideDistributionCurvesPositions", "ssdcp", false},
    {"strandSideDistributionCurvesValues", "ssdcv", false},
    {"strandSideDistributionCurvesInterpolations", "ssdci", true},
    {"perStrandSideTwists", "psst", false},
    {"perStrandSideTwistsRandomness", "psstr", false},
    {"perStrandSideFannings", "pssf", false},
    {"perStrandSideFanningsRandomness", "pssfr", false},
    {"perStrandSideLengths", "pssl", false},
    {"perStrandSideLengthsRandomness", "psslr", false},
};

constexpr int FirstSideParameter = ::Zantiv::Hirsuvel::Propagator::PerStrandSideIndices;

/// Whether the plug is the attribute's own plug, an element of it or a child of one of those.
bool IsPlugOfAttribute(const MPlug& plug, const MObject& attribute)
{
    MPlug current = plug;
    while (!current.isNull())
    {
        if (current.attribute() == attribute)
        {
            return true;
        }
        if (current.isChild())
        {
            current = current.parent();
        }
        else if (current.isElement())
        {
            current = current.array();
        }
        else
        {
            return false;
        }
    }
    return false;
}

MStatus AddSideArrayAttribute(MObject& attribute, const SideArray& array)
{
    MFnTypedAttribute typedAttribute;
    MStatus status;
    attribute =
        typedAttribute.create(array.longName, array.shortName, array.ints ? MFnData::kIntArray : MFnData::kFloatArray,
                              MObject::kNullObj, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    typedAttribute.setHidden(true);
    HV_RETURN_ON_FAILURE(MPxNode::addAttribute(attribute), "status");
    return MS::kSuccess;
}

/// The knot list as Maya ramp arrays, in list order.
void ToRampArrays(const std::vector<CurveDiagramData::Knot>& knots, MFloatArray& positions, MFloatArray& values,
                  MIntArray& interpolations)
{
    for (const CurveDiagramData::Knot& knot : knots)
    {
        positions.append(knot.position);
        values.append(knot.value);
        interpolations.append(knot.interpolation);
    }
}

/// Whether the stored side arrays describe whole records: one entry per side in every per-side array, knot
/// counts that are not negative and knot arrays as long as their counts add up to.
bool SideArraysFit(const ::Zantiv::Hirsuvel::Propagator& propagator)
{
    using Propagator = ::Zantiv::Hirsuvel::Propagator;
    const int sides = propagator.GetIntArraySpan(Propagator::PerStrandSideIndices).size();
    for (int parameter = Propagator::PerStrandSideTwists; parameter <= Propagator::PerStrandSideLengthsRandomness;
         ++parameter)
    {
        if (propagator.GetFloatArraySpan(parameter).size() != sides)
        {
            return false;
        }
    }
    for (int counts : {Propagator::StrandSideTwistCurveKnotCounts, Propagator::StrandSideFanningCurveKnotCounts,
                       Propagator::StrandSideLengthCurveKnotCounts, Propagator::StrandSideDistributionCurveKnotCounts})
    {
        const Span<const std::int32_t> perSide = propagator.GetIntArraySpan(counts);
        if (perSide.size() != sides)
        {
            return false;
        }
        long long knots = 0;
        for (int i = 0; i < perSide.size(); ++i)
        {
            if (perSide.data()[i] < 0)
            {
                return false;
            }
            knots += perSide.data()[i];
        }
        if (propagator.GetFloatArraySpan(counts + 1).size() != knots ||
            propagator.GetFloatArraySpan(counts + 2).size() != knots ||
            propagator.GetIntArraySpan(counts + 3).size() != knots)
        {
            return false;
        }
    }
    return true;
}

} // namespace

MObject PropagationNode::StrandGroupAttribute;
MObject PropagationNode::StrandGroupPatternAttribute;
MObject PropagationNode::RandomSeedAttribute;
MObject PropagationNode::GenerationMethodAttribute;
MObject PropagationNode::RootCountAttribute;
MObject PropagationNode::VerticesPerRootCountAttribute;
MObject PropagationNode::CountPerStrandAttribute;
MObject PropagationNode::LowRangeAttribute;
MObject PropagationNode::HighRangeAttribute;
MObject PropagationNode::IsLengthRelativeToBaseStrandAttribute;
MObject PropagationNode::IsFacingSurfaceAttribute;
MObject PropagationNode::SideCountAttribute;
MObject PropagationNode::SelectedSideAttribute;
MObject PropagationNode::TargetStrandGroupAttribute;
MObject PropagationNode::TwistValueAttribute;
MObject PropagationNode::TwistRandomnessAttribute;
MObject PropagationNode::TwistCurveAttribute;
MObject PropagationNode::FanningAttribute;
MObject PropagationNode::FanningRandomnessAttribute;
MObject PropagationNode::FanningCurveAttribute;
MObject PropagationNode::LengthAttribute;
MObject PropagationNode::LengthRandomnessAttribute;
MObject PropagationNode::LengthCurveAttribute;
MObject PropagationNode::DistributionCurveAttribute;
MObject PropagationNode::DistributionChannelAttribute;
MObject PropagationNode::DistributionMultiplierAttribute;
MObject PropagationNode::TextureMappingMethodAttribute;
std::array<MObject, PropagationNode::SideArrayCount> PropagationNode::SideArrayAttributes;
MObject PropagationNode::TwistOverrideAttribute;
MObject PropagationNode::TwistRandomnessOverrideAttribute;
MObject PropagationNode::TwistCurveOverrideAttribute;
MObject PropagationNode::FanningOverrideAttribute;
MObject PropagationNode::FanningRandomnessOverrideAttribute;
MObject PropagationNode::FanningCurveOverrideAttribute;
MObject PropagationNode::LengthOverrideAttribute;
MObject PropagationNode::LengthRandomnessOverrideAttribute;
MObject PropagationNode::LengthCurveOverrideAttribute;
MObject PropagationNode::DistributionCurveOverrideAttribute;
MObject PropagationNode::OperatorIdAttribute;
PropagationNode::StrandsPorts PropagationNode::Ports;
std::map<std::int32_t, MObject> PropagationNode::ParameterMap;

void* PropagationNode::Create()
{
    return new PropagationNode();
}

MStatus PropagationNode::Initialize()
{
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute fn;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, false);

    using Type = MFnNumericData::Type;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const auto ramp = [](MObject& attribute, const char* longName, const char* shortName, const char* text)
    {
        return [&attribute, longName, shortName, text]
        { return AddCurveRampAttribute(attribute, longName, shortName, text); };
    };

    MStatus status = RunSetUpSteps({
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
        []
        {
            return AddEnumAttribute(
                GenerationMethodAttribute, "generationMethod", "rgm", Propagator::Random,
                {{"Uniform",
                  "enumAttribute.addField( \"Uniform\", short( Propagator::RootGenerationMethod::Uniform ) )"},
                 {"Random", "enumAttribute.addField( \"Random\", short( Propagator::RootGenerationMethod::Random ) )"},
                 {"Vertex",
                  "enumAttribute.addField( \"Vertex\", short( Propagator::RootGenerationMethod::PerVertex ) )"}});
        },
        numeric({&RootCountAttribute,
                 "count",
                 "rc",
                 Type::kInt,
                 50.0,
                 "addAttribute( RootCountAttribute )",
                 true,
                 1.0,
                 {},
                 {},
                 50.0}),
        numeric({&VerticesPerRootCountAttribute,
                 "verticesPerRootCount",
                 "vprc",
                 Type::kInt,
                 4.0,
                 "addAttribute( VerticesPerRootCountAttribute )",
                 true,
                 2.0,
                 99999.0,
                 {},
                 50.0}),
        numeric({&CountPerStrandAttribute, "countPerStrand", "cps", Type::kBoolean, 1.0,
                 "addAttribute( CountPerStrandAttribute )", true}),
        numeric({&LowRangeAttribute, "lowRange", "lr", Type::kFloat, 0.0, "addAttribute( LowRangeAttribute )", true,
                 0.0, 1.0}),
        numeric({&HighRangeAttribute, "highRange", "hr", Type::kFloat, 1.0, "addAttribute( HighRangeAttribute )", true,
                 0.0, 1.0}),
        numeric({&IsLengthRelativeToBaseStrandAttribute, "lengthRelativeToBaseStrand", "ilrtb", Type::kBoolean, 0.0,
                 "addAttribute( IsLengthRelativeToBaseStrandAttribute )", true}),
        numeric({&IsFacingSurfaceAttribute, "faceSurface", "ifs", Type::kBoolean, 1.0,
                 "addAttribute( IsFacingSurfaceAttribute )", true}),
        numeric({&SideCountAttribute,
                 "sideCount",
                 "sc",
                 Type::kInt,
                 2.0,
                 "addAttribute( SideCountAttribute )",
                 true,
                 1.0,
                 {},
                 {},
                 5.0}),
        numeric({&SelectedSideAttribute,
                 "selectedSide",
                 "ss",
                 Type::kInt,
                 1.0,
                 "addAttribute( SelectedSideAttribute )",
                 true,
                 1.0,
                 {},
                 {},
                 5.0}),
        numeric({&TargetStrandGroupAttribute,
                 "resultStrandGroup",
                 "tsg",
                 Type::kInt,
                 1.0,
                 "addAttribute( TargetStrandGroupAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 100.0}),
        numeric({&TwistValueAttribute,
                 "twist",
                 "t",
                 Type::kFloat,
                 0.0,
                 "addAttribute( TwistValueAttribute )",
                 true,
                 {},
                 {},
                 -1.0,
                 1.0}),
        numeric({&TwistRandomnessAttribute, "twistRandomness", "tr", Type::kFloat, 0.1,
                 "addAttribute( TwistRandomnessAttribute )", true, 0.0, 1.0}),
        ramp(TwistCurveAttribute, "twistRamp", "trmp", "addAttribute( TwistCurveAttribute )"),
        numeric({&FanningAttribute,
                 "fanning",
                 "f",
                 Type::kFloat,
                 0.0,
                 "addAttribute( FanningAttribute )",
                 true,
                 {},
                 {},
                 -1.0,
                 1.0}),
        numeric({&FanningRandomnessAttribute, "fanningRandomness", "fr", Type::kFloat, 0.0,
                 "addAttribute( FanningRandomnessAttribute )", true, 0.0, 1.0}),
        ramp(FanningCurveAttribute, "fanningRamp", "frmp", "addAttribute( FanningCurveAttribute )"),
        numeric({&LengthAttribute,
                 "length",
                 "l",
                 Type::kFloat,
                 10.0,
                 "addAttribute( LengthAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 50.0}),
        numeric({&LengthRandomnessAttribute, "lengthRandomness", "lnr", Type::kFloat, 0.2,
                 "addAttribute( LengthRandomnessAttribute )", true, 0.0, 1.0}),
        ramp(LengthCurveAttribute, "lengthRamp", "lrmp", "addAttribute( LengthCurveAttribute )"),
        ramp(DistributionCurveAttribute, "distributionRamp", "drmp", "addAttribute( DistributionCurveAttribute )"),
        numeric({&DistributionChannelAttribute, "distributionChannel", "dchan", Type::kInt, 0.0,
                 "addAttribute( DistributionChannelAttribute )", true}),
        [&fn]
        { return InitializeMapAttribute(fn, DistributionMultiplierAttribute, "distributionMultiplier", "dm", 1.0f); },
        []
        {
            return AddEnumAttribute(
                TextureMappingMethodAttribute, "textureMappingMethod", "tmm", Propagator::None,
                {{"None", "enumAttribute.addField( \"None\", short( Propagator::TextureMappingMethod::None ) )"},
                 {"InheritFromBaseStrand", "enumAttribute.addField( \"InheritFromBaseStrand\", short( "
                                           "Propagator::TextureMappingMethod::InheritFromBaseStrand ) )"},
                 {"FlatMap",
                  "enumAttribute.addField( \"FlatMap\", short( Propagator::TextureMappingMethod::FlatMap ) )"}});
        },
    });
    for (int i = 0; status && i < SideArrayCount; ++i)
    {
        status = AddSideArrayAttribute(SideArrayAttributes[std::size_t(i)], SideArrays[i]);
    }
    if (!status)
    {
        return status;
    }
    status = RunSetUpSteps({
        numeric({&TwistOverrideAttribute,
                 "twistOverride",
                 "to",
                 Type::kFloat,
                 0.0,
                 "addAttribute( TwistOverrideAttribute )",
                 true,
                 {},
                 {},
                 -1.0,
                 1.0}),
        numeric({&TwistRandomnessOverrideAttribute, "twistRandomnessOverride", "tro", Type::kFloat, 0.1,
                 "addAttribute( TwistRandomnessOverrideAttribute )", true, 0.0, 1.0}),
        ramp(TwistCurveOverrideAttribute, "twistRampOverride", "trmpo", "addAttribute( TwistCurveOverrideAttribute )"),
        numeric({&FanningOverrideAttribute,
                 "fanningOverride",
                 "fo",
                 Type::kFloat,
                 0.0,
                 "addAttribute( FanningOverrideAttribute )",
                 true,
                 {},
                 {},
                 -1.0,
                 1.0}),
        numeric({&FanningRandomnessOverrideAttribute, "fanningRandomnessOverride", "fro", Type::kFloat, 0.0,
                 "addAttribute( FanningRandomnessOverrideAttribute )", true, 0.0, 1.0}),
        ramp(FanningCurveOverrideAttribute, "fanningRampOverride", "frmpo",
             "addAttribute( FanningCurveOverrideAttribute )"),
        numeric({&LengthOverrideAttribute,
                 "lengthOverride",
                 "lo",
                 Type::kFloat,
                 10.0,
                 "addAttribute( LengthOverrideAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 50.0}),
        numeric({&LengthRandomnessOverrideAttribute, "lengthRandomnessOverride", "lnro", Type::kFloat, 0.2,
                 "addAttribute( LengthRandomnessOverrideAttribute )", true, 0.0, 1.0}),
        ramp(LengthCurveOverrideAttribute, "lengthRampOverride", "lrmpo",
             "addAttribute( LengthCurveOverrideAttribute )"),
        ramp(DistributionCurveOverrideAttribute, "distributionRampOverride", "drmpo",
             "addAttribute( DistributionCurveOverrideAttribute )"),
        numeric({&OperatorIdAttribute,
                 "operatorId",
                 "oid",
                 Type::kInt,
                 0.0,
                 "addAttribute( OperatorIdAttribute )",
                 false,
                 {},
                 {},
                 {},
                 {},
                 true}),
    });
    if (!status)
    {
        return status;
    }

    for (const MObject* attribute : {&StrandGroupAttribute,
                                     &StrandGroupPatternAttribute,
                                     &RandomSeedAttribute,
                                     &GenerationMethodAttribute,
                                     &RootCountAttribute,
                                     &VerticesPerRootCountAttribute,
                                     &CountPerStrandAttribute,
                                     &LowRangeAttribute,
                                     &HighRangeAttribute,
                                     &IsLengthRelativeToBaseStrandAttribute,
                                     &IsFacingSurfaceAttribute,
                                     &SideCountAttribute,
                                     &SelectedSideAttribute,
                                     &TargetStrandGroupAttribute,
                                     &TwistValueAttribute,
                                     &TwistRandomnessAttribute,
                                     &TwistCurveAttribute,
                                     &FanningAttribute,
                                     &FanningRandomnessAttribute,
                                     &FanningCurveAttribute,
                                     &LengthAttribute,
                                     &LengthRandomnessAttribute,
                                     &LengthCurveAttribute,
                                     &DistributionCurveAttribute,
                                     &DistributionChannelAttribute,
                                     &DistributionMultiplierAttribute,
                                     &TextureMappingMethodAttribute,
                                     &TwistOverrideAttribute,
                                     &TwistRandomnessOverrideAttribute,
                                     &TwistCurveOverrideAttribute,
                                     &FanningOverrideAttribute,
                                     &FanningRandomnessOverrideAttribute,
                                     &FanningCurveOverrideAttribute,
                                     &LengthOverrideAttribute,
                                     &LengthRandomnessOverrideAttribute,
                                     &LengthCurveOverrideAttribute,
                                     &DistributionCurveOverrideAttribute,
                                     &OperatorIdAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }

    ParameterMap = {
        {Propagator::GenerationMethod, GenerationMethodAttribute},
        {Propagator::Count, RootCountAttribute},
        {Propagator::VerticesPerRootCount, VerticesPerRootCountAttribute},
        {Propagator::StrandGroup, StrandGroupAttribute},
        {Propagator::CountPerStrand, CountPerStrandAttribute},
        {Propagator::RandomSeed, RandomSeedAttribute},
        {Propagator::LowRange, LowRangeAttribute},
        {Propagator::HighRange, HighRangeAttribute},
        {Propagator::LengthRelativeToBaseStrand, IsLengthRelativeToBaseStrandAttribute},
        {Propagator::FaceSurface, IsFacingSurfaceAttribute},
        {Propagator::SideCount, SideCountAttribute},
        {Propagator::Twist, TwistValueAttribute},
        {Propagator::TwistRandomness, TwistRandomnessAttribute},
        {Propagator::TwistCurve, TwistCurveAttribute},
        {Propagator::Fanning, FanningAttribute},
        {Propagator::FanningRandomness, FanningRandomnessAttribute},
        {Propagator::FanningCurve, FanningCurveAttribute},
        {Propagator::Length, LengthAttribute},
        {Propagator::LengthRandomness, LengthRandomnessAttribute},
        {Propagator::LengthCurve, LengthCurveAttribute},
        {Propagator::DistributionCurve, DistributionCurveAttribute},
        {Propagator::ResultStrandGroup, TargetStrandGroupAttribute},
        {Propagator::StrandGroupPattern, StrandGroupPatternAttribute},
        {Propagator::OperatorIdParameter, OperatorIdAttribute},
        {Propagator::DistributionChannel, DistributionChannelAttribute},
        {Propagator::TextureMappingMethodParameter, TextureMappingMethodAttribute},
    };
    for (int i = 0; i < SideArrayCount; ++i)
    {
        ParameterMap[FirstSideParameter + i] = SideArrayAttributes[std::size_t(i)];
    }
    return MS::kSuccess;
}

const std::map<std::string, int>& PropagationNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(Propagator::GetDefinition());
    return names;
}

void PropagationNode::postConstructor()
{
    if (IsReadingFile())
    {
        isLoadedFromFile_ = true;
    }
    else
    {
        const MObject node = thisMObject();
        twistRampFunction_.SetAttribute(node, TwistCurveAttribute);
        fanningRampFunction_.SetAttribute(node, FanningCurveAttribute);
        lengthRampFunction_.SetAttribute(node, LengthCurveAttribute);
        distributionRampFunction_.SetAttribute(node, DistributionCurveAttribute);
        for (RampAttributeFunction* ramp : {&twistRampFunction_, &fanningRampFunction_, &lengthRampFunction_})
        {
            ramp->InitializeFalloff(false);
        }
        distributionRampFunction_.InitializeConstant(1.0f);
    }
    StrandsOperatorNode::postConstructor();
}

void PropagationNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    static const MObject* const layoutAttributes[] = {
        &StrandGroupAttribute,
        &StrandGroupPatternAttribute,
        &GenerationMethodAttribute,
        &RootCountAttribute,
        &CountPerStrandAttribute,
        &RandomSeedAttribute,
        &LowRangeAttribute,
        &HighRangeAttribute,
        &SideCountAttribute,
        &TargetStrandGroupAttribute,
        &VerticesPerRootCountAttribute,
        &DistributionChannelAttribute,
        &DistributionMultiplierAttribute,
        &DistributionCurveAttribute,
    };
    const MObject* const overrides[OverrideCount] = {
        &TwistOverrideAttribute,       &TwistRandomnessOverrideAttribute,
        &FanningOverrideAttribute,     &FanningRandomnessOverrideAttribute,
        &LengthOverrideAttribute,      &LengthRandomnessOverrideAttribute,
        &TwistCurveOverrideAttribute,  &FanningCurveOverrideAttribute,
        &LengthCurveOverrideAttribute, &DistributionCurveOverrideAttribute,
    };
    const bool layout = std::any_of(std::begin(layoutAttributes), std::end(layoutAttributes),
                                    [&plug](const MObject* attribute) { return IsPlugOfAttribute(plug, *attribute); });
    if (layout)
    {
        propagator_.InvalidateSideStrands();
    }
    else if (plug.attribute() == SelectedSideAttribute)
    {
        isSelectedSideLoaded_ = false;
    }
    else
    {
        for (int i = 0; i < OverrideCount; ++i)
        {
            if (IsPlugOfAttribute(plug, *overrides[i]))
            {
                isOverrideLoaded_[std::size_t(i)] = false;
                if (overrides[i] == &DistributionCurveOverrideAttribute)
                {
                    propagator_.InvalidateSideStrands();
                }
            }
        }
    }
    StrandsOperatorNode::PreEvaluationDirtyPlug(plug);
}

int PropagationNode::GetSelectedSide()
{
    MDataBlock block = forceCache();
    return GetDataHandleValue<int>(block, SelectedSideAttribute);
}

MStatus PropagationNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    static const Core::ParameterIndexSet sideParameters = Propagator::GetCurveParameterIds();
    const MObject node = thisMObject();
    Core::ParameterContainer::CopyParameters(*this, propagator_, Propagator::GetDefinition(), nullptr, &sideParameters);
    twistRampFunction_.SetAttribute(node, TwistCurveAttribute);
    fanningRampFunction_.SetAttribute(node, FanningCurveAttribute);
    lengthRampFunction_.SetAttribute(node, LengthCurveAttribute);
    distributionRampFunction_.SetAttribute(node, DistributionCurveAttribute);
    if (isLoadedFromFile_ && distributionRampFunction_.GetEntryCount() == 0)
    {
        distributionRampFunction_.InitializeConstant(1.0f);
    }
    // A new node's id (0) is replaced by a fresh one as it is copied in; the attribute keeps it from then on.
    std::int32_t operatorId = 0;
    propagator_.GetInt(Propagator::OperatorIdParameter, operatorId);
    SetInt(Propagator::OperatorIdParameter, operatorId);

    for (CachedRampAttributeFunction* curve :
         {&twistRampFunction_, &fanningRampFunction_, &lengthRampFunction_, &distributionRampFunction_})
    {
        curve->CacheRamp();
    }
    propagator_.twistCurve = &twistRampFunction_;
    propagator_.fanningCurve = &fanningRampFunction_;
    propagator_.lengthCurve = &lengthRampFunction_;
    propagator_.distributionCurve = &distributionRampFunction_;
    propagator_.distributionChannel = GetChannelSelector(data, DistributionChannelAttribute);
    const LockedPlug mapPlug(MPlug(node, DistributionMultiplierAttribute));
    const TextureMapSA map(&mapPlug);
    propagator_.distributionMap = ::Zantiv::Hirsuvel::StrandMapSampler(&map, false);

    if (isLoadedFromFile_)
    {
        LoadSideRecords();
        isLoadedFromFile_ = false;
    }
    if (!isSelectedSideLoaded_ || isOverrideReloadPending_)
    {
        GetOverridesFromData();
        isSelectedSideLoaded_ = true;
        isOverrideReloadPending_ = false;
    }
    MStatus status = UpdateRampOverrides(data);
    if (status)
    {
        UpdateScalarOverrides(data);
        const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(output);
        propagator_.Apply(output, mesh.get());
        StorePropagationData();
    }
    // The map lives only for this evaluation.
    propagator_.distributionMap = ::Zantiv::Hirsuvel::StrandMapSampler();
    return status;
}

void PropagationNode::LoadSideRecords()
{
    static const Core::ParameterIndexSet sideParameters = Propagator::GetCurveParameterIds();
    Core::ParameterContainer::CopyParameters(*this, propagator_, Propagator::GetDefinition(), &sideParameters, nullptr);
    if (SideArraysFit(propagator_))
    {
        propagator_.LoadSideCurvesFromParameters();
        return;
    }
    ZANTIV_LOG_WARNING("{}: the stored side settings do not fit together and are dropped", name().asChar());
    for (int parameter : sideParameters)
    {
        if (SideArrays[parameter - FirstSideParameter].ints)
        {
            propagator_.SetIntArray(parameter, {});
        }
        else
        {
            propagator_.SetFloatArray(parameter, {});
        }
    }
}

MStatus PropagationNode::UpdateRampOverrides(MDataBlock& data)
{
    const struct
    {
        int flag;
        const MObject* ramp;
        int curveId;
        const char* text;
    } ramps[] = {
        {6, &TwistCurveOverrideAttribute, Propagator::StrandSideTwistCurveKnotCounts,
         "UpdateRampOverrideData( data, TwistCurveOverrideAttribute, "
         "Propagator::Parameter::StrandSideTwistCurveKnotCounts )"},
        {7, &FanningCurveOverrideAttribute, Propagator::StrandSideFanningCurveKnotCounts,
         "UpdateRampOverrideData( data, FanningCurveOverrideAttribute, "
         "Propagator::Parameter::StrandSideFanningCurveKnotCounts )"},
        {8, &LengthCurveOverrideAttribute, Propagator::StrandSideLengthCurveKnotCounts,
         "UpdateRampOverrideData( data, LengthCurveOverrideAttribute, "
         "Propagator::Parameter::StrandSideLengthCurveKnotCounts )"},
        {9, &DistributionCurveOverrideAttribute, Propagator::StrandSideDistributionCurveKnotCounts,
         "UpdateRampOverrideData( data, DistributionCurveOverrideAttribute, "
         "Propagator::Parameter::StrandSideDistributionCurveKnotCounts )"},
    };
    for (const auto& ramp : ramps)
    {
        if (isOverrideLoaded_[std::size_t(ramp.flag)])
        {
            continue;
        }
        HV_RETURN_ON_FAILURE(UpdateRampOverrideData(data, *ramp.ramp, ramp.curveId), ramp.text);
        isOverrideLoaded_[std::size_t(ramp.flag)] = true;
    }
    return MS::kSuccess;
}

void PropagationNode::UpdateScalarOverrides(MDataBlock& data)
{
    const auto first = isOverrideLoaded_.begin();
    if (std::all_of(first, first + ScalarOverrideCount, [](bool loaded) { return loaded; }))
    {
        return;
    }
    Propagator::StrandSideSettings& side = *propagator_.GetSideCurves(GetSelectedSide(), true);
    const struct
    {
        const MObject* attribute;
        float* field;
    } scalars[ScalarOverrideCount] = {
        {&TwistOverrideAttribute, &side.twist},     {&TwistRandomnessOverrideAttribute, &side.twistRandomness},
        {&FanningOverrideAttribute, &side.fanning}, {&FanningRandomnessOverrideAttribute, &side.fanningRandomness},
        {&LengthOverrideAttribute, &side.length},   {&LengthRandomnessOverrideAttribute, &side.lengthRandomness},
    };
    for (int i = 0; i < ScalarOverrideCount; ++i)
    {
        if (!isOverrideLoaded_[std::size_t(i)])
        {
            *scalars[i].field = GetDataHandleValue<float>(data, *scalars[i].attribute);
        }
        isOverrideLoaded_[std::size_t(i)] = true;
    }
}

MStatus PropagationNode::UpdateRampOverrideData(MDataBlock& data, const MObject& overrideRamp, int curveId)
{
    MStatus status;
    const MFnDependencyNode node(thisMObject());
    const MString prefix =
        MPlug(thisMObject(), overrideRamp).partialName(false, false, false, false, false, true, &status) + "_";
    HV_RETURN_ON_FAILURE(status, "status");
    MObject children[3];
    const char* suffixes[3] = {"Position", "FloatValue", "Interp"};
    for (int i = 0; i < 3; ++i)
    {
        children[i] = node.attribute(prefix + suffixes[i], &status);
        HV_RETURN_ON_FAILURE(status, "status");
    }
    MArrayDataHandle elements = data.inputArrayValue(overrideRamp, &status);
    HV_RETURN_ON_FAILURE(status, "status");
    const unsigned int count = elements.elementCount();
    std::vector<CurveDiagramData::Knot> knots;
    for (unsigned int index = count; index-- > 0;)
    {
        HV_RETURN_ON_FAILURE(elements.jumpToArrayElement(index), "slopeArrayHandle.jumpToArrayElement( index )");
        MDataHandle element = elements.inputValue(&status);
        HV_RETURN_ON_FAILURE(status, "status");
        const float position = element.child(children[0]).asFloat();
        const float value = element.child(children[1]).asFloat();
        const int interpolation = element.child(children[2]).asShort();
        knots.push_back({position, value, static_cast<int>(knots.size()), interpolation});
    }
    std::stable_sort(knots.begin(), knots.end(),
                     [](const CurveDiagramData::Knot& a, const CurveDiagramData::Knot& b)
                     { return a.position < b.position; });
    Propagator::StrandSideSettings& side = *propagator_.GetSideCurves(GetSelectedSide(), true);
    propagator_.GetKnotsVector(curveId, side) = std::move(knots);
    return MS::kSuccess;
}

MStatus PropagationNode::GetRampOverrideFromData(const MObject& baseRamp, const MObject& overrideRamp, int curveId,
                                                 int side)
{
    const MObject node = thisMObject();
    MFloatArray positions, values;
    MIntArray interpolations;
    Propagator::StrandSideSettings* record = propagator_.FindSideCurves(side);
    if (record != nullptr && !propagator_.GetKnotsVector(curveId, *record).empty())
    {
        ToRampArrays(propagator_.GetKnotsVector(curveId, *record), positions, values, interpolations);
    }
    else
    {
        MStatus status;
        MRampAttribute base(node, baseRamp, &status);
        if (ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
        {
            MIntArray indices;
            base.getEntries(indices, positions, values, interpolations);
        }
    }
    MStatus status;
    MRampAttribute rampOverrideFn(node, overrideRamp, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    return ZANTIV_CHECK_MSTATUS_TEXT(rampOverrideFn.setRamp(values, positions, interpolations),
                                     "rampOverrideFn.setRamp( values, positions, interpolations )");
}

MStatus PropagationNode::GetOverridesFromData()
{
    const int side = GetSelectedSide();
    GetRampOverrideFromData(TwistCurveAttribute, TwistCurveOverrideAttribute,
                            Propagator::StrandSideTwistCurveKnotCounts, side);
    GetRampOverrideFromData(FanningCurveAttribute, FanningCurveOverrideAttribute,
                            Propagator::StrandSideFanningCurveKnotCounts, side);
    GetRampOverrideFromData(LengthCurveAttribute, LengthCurveOverrideAttribute,
                            Propagator::StrandSideLengthCurveKnotCounts, side);
    GetRampOverrideFromData(DistributionCurveAttribute, DistributionCurveOverrideAttribute,
                            Propagator::StrandSideDistributionCurveKnotCounts, side);

    float values[ScalarOverrideCount];
    if (const Propagator::StrandSideSettings* record = propagator_.FindSideCurves(side))
    {
        const float fields[] = {record->twist,  record->twistRandomness, record->fanning, record->fanningRandomness,
                                record->length, record->lengthRandomness};
        std::copy(std::begin(fields), std::end(fields), values);
    }
    else
    {
        MDataBlock block = forceCache();
        const MObject* levels[] = {&TwistValueAttribute,        &TwistRandomnessAttribute, &FanningAttribute,
                                   &FanningRandomnessAttribute, &LengthAttribute,          &LengthRandomnessAttribute};
        for (int i = 0; i < ScalarOverrideCount; ++i)
        {
            values[i] = GetDataHandleValue<float>(block, *levels[i]);
        }
    }
    const MObject node = thisMObject();
    const MObject* overrides[] = {&TwistOverrideAttribute,   &TwistRandomnessOverrideAttribute,
                                  &FanningOverrideAttribute, &FanningRandomnessOverrideAttribute,
                                  &LengthOverrideAttribute,  &LengthRandomnessOverrideAttribute};
    for (int i = 0; i < ScalarOverrideCount; ++i)
    {
        SetPlugValue(node, *overrides[i], values[i]);
    }
    isOverrideLoaded_.fill(true);
    return MS::kSuccess;
}

MStatus PropagationNode::StorePropagationData()
{
    propagator_.SaveSideCurvesToParameters();
    const MObject node = thisMObject();
    for (int i = 0; i < SideArrayCount; ++i)
    {
        const MPlug plug(node, SideArrayAttributes[std::size_t(i)]);
        if (SideArrays[i].ints)
        {
            SetPlugArrayValue(plug, propagator_.GetIntArraySpan(FirstSideParameter + i));
        }
        else
        {
            SetPlugArrayValue(plug, propagator_.GetFloatArraySpan(FirstSideParameter + i));
        }
    }
    return MS::kSuccess;
}

MStatus PropagationNode::EditPropagation()
{
    propagator_.EraseSideCurves(GetSelectedSide());
    StorePropagationData();
    GetOverridesFromData();
    return MS::kSuccess;
}

void PropagationNode::SetPropagator(const Propagator& propagator)
{
    propagator_ = propagator;
    StorePropagationData();
    GetOverridesFromData();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
