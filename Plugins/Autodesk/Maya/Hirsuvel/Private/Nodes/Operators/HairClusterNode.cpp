#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/HairClusterNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include "Core/RenderNotifier.h"
#include "NativeTools/Log.h"

#include <maya/MFloatArray.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MRampAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Plugins::Hirsuvel::GlobalCluster;
using ::Zantiv::Plugins::Hirsuvel::HairClusterer;
using ::Zantiv::Plugins::Hirsuvel::RenderNotifier;

MObject HairClusterNode::ClusterRampAttribute;
MObject HairClusterNode::ClusterCountAttribute;
MObject HairClusterNode::RandomSeedAttribute;
MObject HairClusterNode::UseUvAttribute;
MObject HairClusterNode::ClusterMultiplierAttribute;
MObject HairClusterNode::DistanceThresholdAttribute;
MObject HairClusterNode::ThresholdMultiplierAttribute;
MObject HairClusterNode::CachedClusterIndicesAttribute;
MObject HairClusterNode::CachedStrandClusterIndicesAttribute;
MObject HairClusterNode::UseRenderCacheAttribute;
MObject HairClusterNode::StrandGroupAttribute;
StrandsOperatorNode::StrandsPorts HairClusterNode::Ports;
std::map<std::int32_t, MObject> HairClusterNode::ParameterMap;

namespace
{

/// Switches the global rendering state on and puts the earlier state back when it ends, however it ends.
class RenderingForGeneration
{
public:
    explicit RenderingForGeneration(bool& generating)
        : generating_(generating)
        , wasRendering_(RenderNotifier::IsRendering())
    {
        RenderNotifier::SetIsRendering(true, true);
        generating_ = true;
    }
    ~RenderingForGeneration()
    {
        generating_ = false;
        RenderNotifier::SetIsRendering(wasRendering_, true);
    }
    RenderingForGeneration(const RenderingForGeneration&) = delete;
    RenderingForGeneration& operator=(const RenderingForGeneration&) = delete;

private:
    bool& generating_;
    bool wasRendering_;
};

} // namespace

namespace HairClusterNodeParameters
{

enum ClusterParameter : int
{
    ClusterCount = 0,
    RandomSeed = 1,
    ClusterCurve = 2,
    DistanceThreshold = 3,
    UseUv = 4,
    StrandGroup = 5,
};

} // namespace HairClusterNodeParameters

const AttributeTable HairClusterNode::Attributes = {
    {
        CurveRampRow(HV_HANDLE(ClusterRampAttribute), "clusterRamp", "cr")
            .Parameter(HairClusterNodeParameters::ClusterCurve),
        ParameterRow(HV_HANDLE(ClusterCountAttribute), HairClusterNodeParameters::ClusterCount, "cc")
            .Min(1.0)
            .SoftMax(1000.0),
        ParameterRow(HV_HANDLE(RandomSeedAttribute), HairClusterNodeParameters::RandomSeed, "s")
            .Min(1.0)
            .SoftMax(1000.0),
        ParameterRow(HV_HANDLE(UseUvAttribute), HairClusterNodeParameters::UseUv, "uuv"),
        MapRow(HV_HANDLE(ClusterMultiplierAttribute), "clusterMultiplier", "cmp"),
        ParameterRow(HV_HANDLE(DistanceThresholdAttribute), HairClusterNodeParameters::DistanceThreshold, "th")
            .Keyable()
            .Min(0.0)
            .SoftMax(999.0),
        MapRow(HV_HANDLE(ThresholdMultiplierAttribute), "thresholdMultiplier", "thmp"),
        TypedRow(HV_HANDLE(CachedClusterIndicesAttribute), "cachedClusterIndices", "cci", MFnData::kIntArray).Hidden(),
        TypedRow(HV_HANDLE(CachedStrandClusterIndicesAttribute), "cachedStrandClusterIndices", "csci",
                 MFnData::kIntArray)
            .Hidden(),
        SwitchRow(HV_HANDLE(UseRenderCacheAttribute), "rememberClusters", "urc", false),
        ParameterRow(HV_HANDLE(StrandGroupAttribute), HairClusterNodeParameters::StrandGroup, "sg")
            .Keyable()
            .Min(0.0)
            .SoftMax(10.0),
    },
    &HairClusterer::GetDefinition()};

HairClusterNode::HairClusterNode()
    : MayaRenderRepresentable("outputStrands")
{
}

void HairClusterNode::postConstructor()
{
    if (!IsReadingFile())
    {
        RampAttributeFunction ramp(thisMObject(), ClusterRampAttribute);
        const float positions[] = {0.0f, 0.5f, 1.0f};
        const float values[] = {1.0f, 0.45f, 0.0f};
        const int linear[] = {1, 1, 1};
        ramp.Initialize(positions, values, linear, 3);
    }
    OperatorNode::postConstructor();
}

void HairClusterNode::PreEvaluationDirtyPlug(const MPlug& plug)
{
    // An entry's position, value or interpolation, an entry, or the ramp as a whole.
    const MPlug entry = plug.isChild() ? plug.parent() : plug;
    if (entry.attribute() == ClusterRampAttribute)
    {
        isClusterCurveValid_ = false;
    }
    else if (plug == UseRenderCacheAttribute)
    {
        MDataBlock block = forceCache();
        const bool remember = GetDataHandleValue<bool>(block, UseRenderCacheAttribute);
        renderClusterer_.ClearClusterCentres();
        renderClusterer_.ClearAssignments();
        QueueCacheUpdate(remember);
    }
    StrandsOperatorNode::PreEvaluationDirtyPlug(plug);
}

void HairClusterNode::QueueCacheUpdate(bool remember) const
{
    const std::string node = name().asChar();
    std::string command;
    if (remember)
    {
        for (const char* attribute : {".cachedClusterIndices", ".cachedStrandClusterIndices"})
        {
            command += "setAttr " + ToMelStringLiteral(node + attribute) + " -type Int32Array 0;";
        }
    }
    else
    {
        command = "HvGenerateClusters " + ToMelStringLiteral(node) + ";";
    }
    MGlobal::executeCommandOnIdle(MString(command.c_str()));
}

MStatus HairClusterNode::ValidateGlobalCluster()
{
    if (isClusterCurveValid_)
    {
        return MS::kSuccess;
    }
    MStatus status;
    MRampAttribute ramp(thisMObject(), ClusterRampAttribute, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MIntArray indexes;
    MFloatArray positions;
    MFloatArray values;
    MIntArray interpolations;
    ramp.getEntries(indexes, positions, values, interpolations, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    clusteringParameters_.keys.resize(positions.length());
    for (unsigned i = 0; i < positions.length(); ++i)
    {
        GlobalCluster::Key& key = clusteringParameters_.keys[i];
        key.transform = GlobalCluster::MakeKeyTransform(values[i]);
        key.position = positions[i];
        key.index = static_cast<int>(i);
    }
    // The clusterer looks keys up around a position: they must be in position order.
    clusteringParameters_.SortKeys();
    isClusterCurveValid_ = true;
    return MS::kSuccess;
}

void HairClusterNode::LoadCachedRenderClusters(MDataBlock& data)
{
    const std::vector<int> assignments = GetDataHandleIntArray(data, CachedStrandClusterIndicesAttribute);
    if (static_cast<int>(assignments.size()) == rootCount_)
    {
        const std::vector<int> centres = GetDataHandleIntArray(data, CachedClusterIndicesAttribute);
        renderClusterer_.SetClusterCentres(Span<const int>(centres.data(), centres.size()));
        renderClusterer_.SetAssignments(Span<const int>(assignments.data(), assignments.size()));
        ZANTIV_LOG_VERBOSE("Using cached render clusters");
        return;
    }
    renderClusterer_.ClearClusterCentres();
    renderClusterer_.ClearAssignments();
    ZANTIV_LOG_VERBOSE("Regenerating render clusters because of cached root count mismatch ({} != {})",
                       assignments.size(), rootCount_);
}

MStatus HairClusterNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    const bool rendering = IsRendering();
    HairClusterer& clusterer = rendering ? renderClusterer_ : viewportClusterer_;

    // The attributes' own colours act while nothing is connected to them.
    const LockedPlug clusterPlug(MPlug(thisMObject(), ClusterMultiplierAttribute));
    const LockedPlug thresholdPlug(MPlug(thisMObject(), ThresholdMultiplierAttribute));
    clusterer.SetClusterMap(PlugMapSampler(&clusterPlug, false), 0);
    clusterer.SetThresholdMap(PlugMapSampler(&thresholdPlug, false), 0);

    const MStatus status = ValidateGlobalCluster();
    if (status)
    {
        const int clusterCount = GetDataHandleValue<int>(data, ClusterCountAttribute);
        clusterer.SetValue(HairClusterNodeParameters::RandomSeed, GetDataHandleValue<int>(data, RandomSeedAttribute));
        clusterer.SetValue(HairClusterNodeParameters::StrandGroup, GetDataHandleValue<int>(data, StrandGroupAttribute));
        rootCount_ = output.GetStrandCount();
        if (rendering && (GetDataHandleValue<bool>(data, UseRenderCacheAttribute) || isGeneratingRenderClusters_))
        {
            LoadCachedRenderClusters(data);
        }
        if (static_cast<int>(clusterer.GetClusterCentres().size()) != clusterCount)
        {
            clusterer.SetValue(HairClusterNodeParameters::ClusterCount, clusterCount);
            clusterer.SetUseTextureCoordinates(GetDataHandleValue<bool>(data, UseUvAttribute));
            clusterer.ClearClusterCentres();
            clusterer.ClearAssignments();
        }
        clusteringParameters_.distanceThreshold = GetDataHandleValue<float>(data, DistanceThresholdAttribute);
        const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(output);
        clusterer.Apply(output, clusteringParameters_, mesh.get());
    }
    // The clusterer keeps no pointer to this compute's plugs.
    clusterer.SetClusterMap(PlugMapSampler(), 0);
    clusterer.SetThresholdMap(PlugMapSampler(), 0);
    return status;
}

void HairClusterNode::WriteClusterCache()
{
    SetNodeIntArrayAttribute(thisMObject(), CachedClusterIndicesAttribute, renderClusterer_.GetClusterCentres());
    SetNodeIntArrayAttribute(thisMObject(), CachedStrandClusterIndicesAttribute, renderClusterer_.GetAssignments());
}

MStatus HairClusterNode::GenerateClusters(bool regenerate)
{
    renderClusterer_.ClearClusterCentres();
    renderClusterer_.ClearAssignments();
    WriteClusterCache();
    if (!regenerate)
    {
        return MS::kSuccess;
    }
    {
        const RenderingForGeneration rendering(isGeneratingRenderClusters_);
        MObject value;
        MPlug(thisMObject(), Ports.outputStrands).getValue(value);
        WriteClusterCache();
        ZANTIV_LOG_VERBOSE("Updated render clusters");
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
