// FrizzNode: the stack node that displaces strand points by smooth noise so that hair looks frizzy, with a fraction
// of outlier strands frizzed by a strength of their own, shaped by a ramp along the strand, a map and data channels.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class FrizzNode : public OperatorNode<FrizzNode>
{
public:
    static constexpr unsigned TypeNumber = 14;
    static constexpr const char* TypeName = "FrizzNode";

    FrizzNode();

    std::string GetOperatorName() const override { return "Frizz"; }
    /// Frizzes the output hair in place; always succeeds for the node's own attributes.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    static MObject AmountAttribute;
    static MObject AmountRampAttribute;
    static MObject AmountMultiplierAttribute;
    static MObject AmountChannelAttribute;
    static MObject ScaleAttribute;
    static MObject OutlierFractionAttribute;
    static MObject OutlierAmountAttribute;
    static MObject SeedAttribute;
    static MObject GroupIdAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject IsLengthDependentAttribute;
    static MObject AddOutlierChannelAttribute;
    static MObject GroupChannelAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    // Copied at each evaluation (rising keys on a new node).
    CachedRampAttributeFunction amountCurve_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
