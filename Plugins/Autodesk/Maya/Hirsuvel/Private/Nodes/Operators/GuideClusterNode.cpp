#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/GuideClusterNode.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackDataFunctions.h"
#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/Strands/GuideClusterer.h"

#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMessageAttribute.h>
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

void* GuideClusterNode::Create()
{
    return new GuideClusterNode();
}

MStatus GuideClusterNode::Initialize()
{
    using G = GuideClusterNode;
    MFnGenericAttribute genericAttribute;
    MFnMessageAttribute messageAttribute;
    MFnNumericAttribute fn;
    StrandsPorts::Initialize(Ports, genericAttribute, messageAttribute, true);

    using Type = MFnNumericData::Type;
    using ::Zantiv::Plugins::Hirsuvel::GuideClusterDefaultClusterAmount;
    using ::Zantiv::Plugins::Hirsuvel::GuideClusterDefaultTwistAmount;
    using ::Zantiv::Plugins::Hirsuvel::GuideClusterDefaultWispAmount;
    using ::Zantiv::Plugins::Hirsuvel::GuideClusterDefaultWispOffset;
    const auto numeric = [&fn](NumericAttributeRow row) { return [&fn, row] { return AddNumericAttribute(fn, row); }; };
    const auto map = [&fn](MObject& attribute, const char* longName, const char* shortName)
    {
        return [&fn, &attribute, longName, shortName]
        { return InitializeMapAttribute(fn, attribute, longName, shortName, 1.0f); };
    };
    const auto channel = [&numeric](MObject& attribute, const char* longName, const char* shortName, const char* text) {
        return numeric({&attribute, longName, shortName, Type::kInt, 0.0, text, true});
    };
    const MStatus status = RunSetUpSteps({
        [] {
            return AddCurveRampAttribute(G::ClusterRampAttribute, "clusterRamp", "cr",
                                         "addAttribute( ClusterRampAttribute )");
        },
        numeric({&ClusterAmountAttribute,
                 "clusterAmount",
                 "ca",
                 Type::kFloat,
                 GuideClusterDefaultClusterAmount,
                 "addAttribute( ClusterAmountAttribute )",
                 true,
                 0.0,
                 {},
                 {},
                 5.0}),
        map(ClusterMultiplierAttribute, "clusterMultiplier", "cmp"),
        channel(ClusterChannelAttribute, "clusterChannel", "cchan", "addAttribute( ClusterChannelAttribute )"),
        numeric({&UseWispsAttribute, "isUsingWisps", "iuw", Type::kBoolean, 0.0, "addAttribute( UseWispsAttribute )",
                 true}),
        numeric({&WispAmountAttribute, "wispAmount", "wa", Type::kFloat, GuideClusterDefaultWispAmount,
                 "addAttribute( WispAmountAttribute )", true, 0.0}),
        numeric({&WispOffsetAttribute, "wispOffset", "wo", Type::kFloat, GuideClusterDefaultWispOffset,
                 "addAttribute( WispOffsetAttribute )", true, 0.0}),
        map(WispMultiplierAttribute, "wispMultiplier", "wmp"),
        channel(WispChannelAttribute, "wispChannel", "wc", "addAttribute( WispChannelAttribute )"),
        numeric({&TwistAmountAttribute, "twistAmount", "ta", Type::kFloat, GuideClusterDefaultTwistAmount,
                 "addAttribute( TwistAmountAttribute )", true, 0.0}),
        [] {
            return AddCurveRampAttribute(G::TwistRampAttribute, "twistRamp", "tr",
                                         "addAttribute( TwistRampAttribute )");
        },
        channel(TwistChannelAttribute, "twistChannel", "tchan", "addAttribute( TwistChannelAttribute )"),
        map(TwistMultiplierAttribute, "twistMultiplier", "tmp"),
        numeric(StrandGroupAttributeRow(StrandGroupAttribute, false, 10.0)),
    });
    if (!status)
    {
        return status;
    }
    for (const MObject* attribute :
         {&ClusterRampAttribute, &ClusterAmountAttribute, &ClusterMultiplierAttribute, &ClusterChannelAttribute,
          &UseWispsAttribute, &WispAmountAttribute, &WispOffsetAttribute, &WispMultiplierAttribute,
          &WispChannelAttribute, &TwistAmountAttribute, &TwistRampAttribute, &TwistChannelAttribute,
          &TwistMultiplierAttribute, &StrandGroupAttribute})
    {
        StrandsPorts::SetAffectsOutput(Ports, *attribute);
    }
    std::map<std::int32_t, MObject> parameters = {
        {0, ClusterAmountAttribute}, {1, TwistAmountAttribute}, {2, WispAmountAttribute}, {3, WispOffsetAttribute},
        {4, UseWispsAttribute},      {5, ClusterRampAttribute}, {6, TwistRampAttribute},  {7, StrandGroupAttribute},
    };
    ParameterMap.swap(parameters);
    return MS::kSuccess;
}

void GuideClusterNode::postConstructor()
{
    clusterRampFunction_.SetAttribute(thisMObject(), ClusterRampAttribute);
    twistRampFunction_.SetAttribute(thisMObject(), TwistRampAttribute);
    if (!IsReadingFile())
    {
        clusterRampFunction_.InitializeFalloff(true);
        twistRampFunction_.InitializeFalloff(true);
    }
    StrandsOperatorNode::postConstructor();
}

const std::map<std::string, int>& GuideClusterNode::GetParameterIndexMap() const
{
    static const std::map<std::string, int> names = MakeParameterIndexMap(GuideClusterer::GetDefinition());
    return names;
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
    clusterRampFunction_.SetAttribute(node, ClusterRampAttribute);
    clusterRampFunction_.CacheRamp();
    clusterer.SetClusterCurve(&clusterRampFunction_);
    clusterer.SetClusterSource(MakeMeshValueSource(GetDataHandleValue<int>(data, ClusterChannelAttribute)));

    clusterer.SetBool(GuideClusterer::Parameter_IsUsingWisps, GetDataHandleValue<bool>(data, UseWispsAttribute));
    clusterer.SetFloat(GuideClusterer::Parameter_WispAmount, GetDataHandleValue<float>(data, WispAmountAttribute));
    clusterer.SetFloat(GuideClusterer::Parameter_WispOffset, GetDataHandleValue<float>(data, WispOffsetAttribute));
    clusterer.SetWispMap(PlugMapSampler(&wispPlug, false));
    clusterer.SetWispSource(MakeMeshValueSource(GetDataHandleValue<int>(data, WispChannelAttribute)));

    clusterer.SetFloat(GuideClusterer::Parameter_TwistAmount, GetDataHandleValue<float>(data, TwistAmountAttribute));
    twistRampFunction_.SetAttribute(node, TwistRampAttribute);
    twistRampFunction_.CacheRamp();
    clusterer.SetTwistCurve(&twistRampFunction_);
    clusterer.SetTwistMap(PlugMapSampler(&twistPlug, false));
    clusterer.SetTwistSource(MakeMeshValueSource(GetDataHandleValue<int>(data, TwistChannelAttribute)));

    clusterer.SetInt(GuideClusterer::Parameter_StrandGroup, GetDataHandleValue<int>(data, StrandGroupAttribute));

    const std::unique_ptr<PolygonMeshMaya> mesh = MakeDistributionMeshView(output);
    return clusterer.Apply(mesh.get()) ? MS::kSuccess : MS::kFailure;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
