// GravityNode: the stack node that bends strands towards one direction, the downward axis turned by the node's
// "rotate" angles, with a strength set by a force, a ramp along the strand, a map and a data channel.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DirectionPlaneOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class GravityNode : public OperatorNode<GravityNode, DirectionPlaneOperatorNode>
{
public:
    static constexpr unsigned TypeNumber = 28;
    static constexpr const char* TypeName = "GravityNode";

    GravityNode();

    /// A mesh connected to distributionMesh gets its quad split fixed.
    MStatus connectionMade(const MPlug& plug, const MPlug& otherPlug, bool asSource) override;

    std::string GetOperatorName() const override { return "Gravity"; }
    /// Bends the output hair. Without a stack shape the failure is reported and the output keeps the unbent copy of
    /// the input.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject DistributionMeshAttribute;
    static MObject StrandGroupAttribute;
    static MObject InputGravityDirAttribute;
    static MObject ForceAttribute;
    static MObject ForceChannelAttribute;
    static MObject RotateAttribute;
    static MObject RotatePivotAttribute;
    static MObject ForceAmountRampAttribute;
    static MObject CollisionObjectsAttribute;
    static MObject ForceMultiplierAttribute;
    static MObject RepelAttribute;
    static MObject CollideWithDistributionMeshAttribute;
    static MObject StrandGroupPatternAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    // Ramps copied at each evaluation, so that the operator's threads read them without Maya.
    CachedRampAttributeFunction amountCurve_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
