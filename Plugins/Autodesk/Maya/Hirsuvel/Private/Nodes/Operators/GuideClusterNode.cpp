#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GuideClusterNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/Strands/GuideClusterer.h"

#include <maya/MFnNumericAttribute.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using ::Zantiv::Plugins::Hirsuvel::GuideClusterer;

MObject GuideClusterNode::ClusterRampAttribute;
MObject GuideClusterNode::ClusterAmountAttribute;
MObject GuideClusterNode::ClusterMultiplierAttribute;
MObject GuideClusterNode::ClusterChannelAttribute;
MObject GuideClusterNode::UseWispsAttribute;
MObject GuideClusterNode::WispAmountAttribute;
MObject GuideClusterNode::WispOffsetAttribute;
MObject GuideClusterNode::WispMultiplierAttribute;
MObject GuideClusterNode::WispChannelAttribute;
MObject GuideClusterNode::TwistAmountAttribute;
MObject GuideClusterNode::TwistRampAttribute;
MObject GuideClusterNode::TwistChannelAttribute;
MObject GuideClusterNode::TwistMultiplierAttribute;
MObject GuideClusterNode::StrandGroupAttribute;
StrandsOperatorNode::StrandsPorts GuideClusterNode::Ports;
std::map<std::int32_t, MObject> GuideClusterNode::ParameterMap;

const AttributeTable GuideClusterNode::Attributes = {
    {
        CurveRampRow(HV_HANDLE(ClusterRampAttribute), "clusterRamp", "cr").Parameter(5),
        ParameterRow(HV_HANDLE(ClusterAmountAttribute), 0, "ca").Keyable().Min(0.0).SoftMax(5.0),
        MapRow(HV_HANDLE(ClusterMultiplierAttribute), "clusterMultiplier", "cmp"),
        ChannelRow(HV_HANDLE(ClusterChannelAttribute), "clusterChannel", "cchan"),
        ParameterRow(HV_HANDLE(UseWispsAttribute), 4, "iuw").Keyable(),
        ParameterRow(HV_HANDLE(WispAmountAttribute), 2, "wa").Keyable().Min(0.0),
        ParameterRow(HV_HANDLE(WispOffsetAttribute), 3, "wo").Keyable().Min(0.0),
        MapRow(HV_HANDLE(WispMultiplierAttribute), "wispMultiplier", "wmp"),
        ChannelRow(HV_HANDLE(WispChannelAttribute), "wispChannel", "wc"),
        ParameterRow(HV_HANDLE(TwistAmountAttribute), 1, "ta").Keyable().Min(0.0),
        CurveRampRow(HV_HANDLE(TwistRampAttribute), "twistRamp", "tr").Parameter(6),
        ChannelRow(HV_HANDLE(TwistChannelAttribute), "twistChannel", "tchan"),
        MapRow(HV_HANDLE(TwistMultiplierAttribute), "twistMultiplier", "tmp"),
        ParameterRow(HV_HANDLE(StrandGroupAttribute), 7, "sg").Min(0.0).SoftMax(10.0),
    },
    &GuideClusterer::GetDefinition()};

GuideClusterNode::GuideClusterNode()
{
    AddRamp(clusterRampFunction_, ClusterRampAttribute, RampDefault::Falling);
    AddRamp(twistRampFunction_, TwistRampAttribute, RampDefault::Falling);
}

MStatus GuideClusterNode::Compute(MDataBlock& data, const Hair&, Hair& output)
{
    GuideClusterer clusterer;
    clusterer.SetHair(&output);
    // The output keeps its guides alive while the clusterer reads them.
    clusterer.SetGuides(output.GetGuides().get());

    // The attributes' own colours act while nothing is connected to them.
    const MObject node = thisMObject();
    const LockedPlug clusterPlug(MPlug(node, ClusterMultiplierAttribute));
    const LockedPlug wispPlug(MPlug(node, WispMultiplierAttribute));
    const LockedPlug twistPlug(MPlug(node, TwistMultiplierAttribute));

    clusterer.SetFloat(GuideClusterer::Parameter_ClusterAmount,
                       GetDataHandleValue<float>(data, ClusterAmountAttribute));
    clusterer.SetClusterMap(PlugMapSampler(&clusterPlug, false));
    CacheRamps();
    clusterer.SetClusterCurve(&clusterRampFunction_);
    clusterer.SetClusterSource(MakeMeshValueSource(GetDataHandleValue<int>(data, ClusterChannelAttribute)));

    clusterer.SetBool(GuideClusterer::Parameter_IsUsingWisps, GetDataHandleValue<bool>(data, UseWispsAttribute));
    clusterer.SetFloat(GuideClusterer::Parameter_WispAmount, GetDataHandleValue<float>(data, WispAmountAttribute));
    clusterer.SetFloat(GuideClusterer::Parameter_WispOffset, GetDataHandleValue<float>(data, WispOffsetAttribute));
    clusterer.SetWispMap(PlugMapSampler(&wispPlug, false));
    clusterer.SetWispSource(MakeMeshValueSource(GetDataHandleValue<int>(data, WispChannelAttribute)));

    clusterer.SetFloat(GuideClusterer::Parameter_TwistAmount, GetDataHandleValue<float>(data, TwistAmountAttribute));
    clusterer.SetTwistCurve(&twistRampFunction_);
    clusterer.SetTwistMap(PlugMapSampler(&twistPlug, false));
    clusterer.SetTwistSource(MakeMeshValueSource(GetDataHandleValue<int>(data, TwistChannelAttribute)));

    clusterer.SetInt(GuideClusterer::Parameter_StrandGroup, GetDataHandleValue<int>(data, StrandGroupAttribute));

    const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(output);
    return clusterer.Apply(mesh.get()) ? MS::kSuccess : MS::kFailure;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
