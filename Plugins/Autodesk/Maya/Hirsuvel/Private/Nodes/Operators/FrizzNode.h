// FrizzNode: the stack node that displaces strand points by smooth noise so that hair looks frizzy, with a fraction
// of outlier strands frizzed by a strength of their own, shaped by a ramp along the strand, a map and data channels.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class FrizzNode : public OperatorNode<StrandsOperatorNode>
{
public:
    static constexpr unsigned TypeNumber = 14;
    static constexpr const char* TypeName = "FrizzNode";

    FrizzNode();
    static void* Create();
    /// Creates the ports and attributes; the first failed create, add or map-input flag is reported and returned.
    static MStatus Initialize();

    std::string GetOperatorName() const override { return "Frizz"; }
    const StrandsPorts& GetStrandsPorts() const override { return Ports; }
    /// Frizzes the output hair in place; always succeeds for the node's own attributes.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }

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

private:
    // Copied at each evaluation (rising keys on a new node).
    CachedRampAttributeFunction amountCurve_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
