#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/PropagationNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/InputValueCheck.h"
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
#include <maya/MIntArray.h>
#include <maya/MRampAttribute.h>

#include <algorithm>
#include <exception>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Hirsuvel::CurveDiagramData;

namespace
{

constexpr int FirstSideParameter = ::Zantiv::Hirsuvel::Propagator::PerStrandSideIndices;

/// Whether the side parameter holds ints (else floats).
bool IsSideIntArray(int parameter)
{
    const auto& definition = ::Zantiv::Hirsuvel::Propagator::GetDefinition();
    return definition.GetParameterDefinition(std::uint32_t(parameter)).type == Core::ParameterType_IntArray;
}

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

namespace
{

using Node = PropagationNode;

/// A hidden per-side array of the side records, parameter FirstSideParameter + index; what it holds is read when a
/// node is loaded, not computed from.
AttributeRow SideArrayRow(int index, const char* shortName)
{
    return ParameterRow(Node::SideArrayAttributes[std::size_t(index)], "SideArrayAttributes",
                        FirstSideParameter + index, shortName)
        .Hidden()
        .AffectsNothing();
}

/// A scalar setting of the sides and the override of the selected side's record, both keyable.
AttributeRow SideSetting(MObject& handle, const char* handleText, const char* longName, const char* shortName,
                         double defaultValue)
{
    return NumericRow(handle, handleText, longName, shortName, MFnNumericData::kFloat, defaultValue).Keyable();
}

} // namespace

const AttributeTable PropagationNode::Attributes = {
    {
        ParameterRow(HV_HANDLE(StrandGroupAttribute), Propagator::StrandGroup, "sg").Min(0.0).SoftMax(100.0),
        ParameterRow(HV_HANDLE(StrandGroupPatternAttribute), Propagator::StrandGroupPattern, "sgp"),
        ParameterRow(HV_HANDLE(RandomSeedAttribute), Propagator::RandomSeed, "rs").Min(1.0).SoftMax(100.0),
        ParameterRow(HV_HANDLE(GenerationMethodAttribute), Propagator::GenerationMethod, "rgm").Keyable(),
        ParameterRow(HV_HANDLE(RootCountAttribute), Propagator::Count, "rc").Keyable().Min(1.0).SoftMax(50.0),
        ParameterRow(HV_HANDLE(VerticesPerRootCountAttribute), Propagator::VerticesPerRootCount, "vprc")
            .Keyable()
            .Range(2.0, 99999.0)
            .SoftMax(50.0),
        ParameterRow(HV_HANDLE(CountPerStrandAttribute), Propagator::CountPerStrand, "cps").Keyable(),
        ParameterRow(HV_HANDLE(LowRangeAttribute), Propagator::LowRange, "lr").Keyable().Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(HighRangeAttribute), Propagator::HighRange, "hr").Keyable().Range(0.0, 1.0),
        ParameterRow(HV_HANDLE(IsLengthRelativeToBaseStrandAttribute), Propagator::LengthRelativeToBaseStrand, "ilrtb")
            .Keyable(),
        ParameterRow(HV_HANDLE(IsFacingSurfaceAttribute), Propagator::FaceSurface, "ifs").Keyable(),
        ParameterRow(HV_HANDLE(SideCountAttribute), Propagator::SideCount, "sc").Keyable().Min(1.0).SoftMax(5.0),
        NumericRow(HV_HANDLE(SelectedSideAttribute), "selectedSide", "ss", MFnNumericData::kInt, 1.0)
            .Keyable()
            .Min(1.0)
            .SoftMax(5.0),
        ParameterRow(HV_HANDLE(TargetStrandGroupAttribute), Propagator::ResultStrandGroup, "tsg")
            .Keyable()
            .Min(0.0)
            .SoftMax(100.0),
        ParameterRow(HV_HANDLE(TwistValueAttribute), Propagator::Twist, "t").Keyable().SoftRange(-1.0, 1.0),
        ParameterRow(HV_HANDLE(TwistRandomnessAttribute), Propagator::TwistRandomness, "tr").Keyable().Range(0.0, 1.0),
        CurveRampRow(HV_HANDLE(TwistCurveAttribute), "twistRamp", "trmp").Parameter(Propagator::TwistCurve),
        ParameterRow(HV_HANDLE(FanningAttribute), Propagator::Fanning, "f").Keyable().SoftRange(-1.0, 1.0),
        ParameterRow(HV_HANDLE(FanningRandomnessAttribute), Propagator::FanningRandomness, "fr")
            .Keyable()
            .Range(0.0, 1.0),
        CurveRampRow(HV_HANDLE(FanningCurveAttribute), "fanningRamp", "frmp").Parameter(Propagator::FanningCurve),
        ParameterRow(HV_HANDLE(LengthAttribute), Propagator::Length, "l").Keyable().Min(0.0).SoftMax(50.0),
        ParameterRow(HV_HANDLE(LengthRandomnessAttribute), Propagator::LengthRandomness, "lnr")
            .Keyable()
            .Range(0.0, 1.0),
        CurveRampRow(HV_HANDLE(LengthCurveAttribute), "lengthRamp", "lrmp").Parameter(Propagator::LengthCurve),
        CurveRampRow(HV_HANDLE(DistributionCurveAttribute), "distributionRamp", "drmp")
            .Parameter(Propagator::DistributionCurve),
        ParameterRow(HV_HANDLE(DistributionChannelAttribute), Propagator::DistributionChannel, "dchan").Keyable(),
        MapRow(HV_HANDLE(DistributionMultiplierAttribute), "distributionMultiplier", "dm"),
        ParameterRow(HV_HANDLE(TextureMappingMethodAttribute), Propagator::TextureMappingMethodParameter, "tmm")
            .Keyable(),
        SideArrayRow(0, "pssi"),
        SideArrayRow(1, "sstckc"),
        SideArrayRow(2, "sstcpc"),
        SideArrayRow(3, "sstcv"),
        SideArrayRow(4, "sstci"),
        SideArrayRow(5, "ssfckc"),
        SideArrayRow(6, "ssfcp"),
        SideArrayRow(7, "ssfcv"),
        SideArrayRow(8, "ssfci"),
        SideArrayRow(9, "sslckc"),
        SideArrayRow(10, "sslcp"),
        SideArrayRow(11, "sslcv"),
        SideArrayRow(12, "sslci"),
        SideArrayRow(13, "ssdckc"),
        SideArrayRow(14, "ssdcp"),
        SideArrayRow(15, "ssdcv"),
        SideArrayRow(16, "ssdci"),
        SideArrayRow(17, "psst"),
        SideArrayRow(18, "psstr"),
        SideArrayRow(19, "pssf"),
        SideArrayRow(20, "pssfr"),
        SideArrayRow(21, "pssl"),
        SideArrayRow(22, "psslr"),
        SideSetting(HV_HANDLE(TwistOverrideAttribute), "twistOverride", "to", 0.0).SoftRange(-1.0, 1.0),
        SideSetting(HV_HANDLE(TwistRandomnessOverrideAttribute), "twistRandomnessOverride", "tro", 0.1).Range(0.0, 1.0),
        CurveRampRow(HV_HANDLE(TwistCurveOverrideAttribute), "twistRampOverride", "trmpo"),
        SideSetting(HV_HANDLE(FanningOverrideAttribute), "fanningOverride", "fo", 0.0).SoftRange(-1.0, 1.0),
        SideSetting(HV_HANDLE(FanningRandomnessOverrideAttribute), "fanningRandomnessOverride", "fro", 0.0)
            .Range(0.0, 1.0),
        CurveRampRow(HV_HANDLE(FanningCurveOverrideAttribute), "fanningRampOverride", "frmpo"),
        SideSetting(HV_HANDLE(LengthOverrideAttribute), "lengthOverride", "lo", 10.0).Min(0.0).SoftMax(50.0),
        SideSetting(HV_HANDLE(LengthRandomnessOverrideAttribute), "lengthRandomnessOverride", "lnro", 0.2)
            .Range(0.0, 1.0),
        CurveRampRow(HV_HANDLE(LengthCurveOverrideAttribute), "lengthRampOverride", "lrmpo"),
        CurveRampRow(HV_HANDLE(DistributionCurveOverrideAttribute), "distributionRampOverride", "drmpo"),
        ParameterRow(HV_HANDLE(OperatorIdAttribute), Propagator::OperatorIdParameter, "oid").Hidden(),
    },
    &Propagator::GetDefinition()};

PropagationNode::PropagationNode()
{
    AddRamp(twistRampFunction_, TwistCurveAttribute, RampDefault::Rising);
    AddRamp(fanningRampFunction_, FanningCurveAttribute, RampDefault::Rising);
    AddRamp(lengthRampFunction_, LengthCurveAttribute, RampDefault::Rising);
    AddRamp(distributionRampFunction_, DistributionCurveAttribute, RampDefault::One);
}

void PropagationNode::postConstructor()
{
    isLoadedFromFile_ = IsReadingFile();
    OperatorNode::postConstructor();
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
        if (!propagator_.Apply(output, mesh.get()))
        {
            WarnUnusableInputValue(thisMObject(), propagator_.GetRefusal(), "the input passes through unchanged");
        }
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
        if (IsSideIntArray(parameter))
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
        if (IsSideIntArray(FirstSideParameter + i))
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
