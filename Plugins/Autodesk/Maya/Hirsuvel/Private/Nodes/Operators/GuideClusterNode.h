// GuideClusterNode: the stack node that gathers interpolated hair around the guides it was made from: a pull
// towards the guide shaped by a ramp along the strand, a twist around the guide with its own ramp, and wisps,
// each scaled per strand by a map and a data channel. The guides come from the node's guides input.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GuideClusterNode : public OperatorNode<GuideClusterNode>
{
public:
    static constexpr unsigned TypeNumber = 19;
    static constexpr const char* TypeName = "GuideClusterNode";
    static constexpr bool HasGuidesInput = true;

    GuideClusterNode();

    std::string GetOperatorName() const override { return "GuideCluster"; }
    /// Clusters the output around its guides. kFailure, the output left as the input, when the hair keeps no guide
    /// dependency (Warning) or no guides are connected (reported as "guideHair_ != nullptr").
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject ClusterRampAttribute;
    static MObject ClusterAmountAttribute;
    static MObject ClusterMultiplierAttribute;
    static MObject ClusterChannelAttribute;
    static MObject UseWispsAttribute;
    static MObject WispAmountAttribute;
    static MObject WispOffsetAttribute;
    static MObject WispMultiplierAttribute;
    static MObject WispChannelAttribute;
    static MObject TwistAmountAttribute;
    static MObject TwistRampAttribute;
    static MObject TwistChannelAttribute;
    static MObject TwistMultiplierAttribute;
    static MObject StrandGroupAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// Copies of the ramps' keys, evaluated by the clusterer's threads without Maya.
    CachedRampAttributeFunction clusterRampFunction_;
    CachedRampAttributeFunction twistRampFunction_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
