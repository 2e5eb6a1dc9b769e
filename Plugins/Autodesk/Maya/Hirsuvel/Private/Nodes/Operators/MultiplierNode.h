// MultiplierNode: the stack node that adds copies of strands around the chosen strands, spread, fluffed, shifted
// and twisted along curves of the strand, scaled per strand by maps and data channels. The viewport shows a
// percentage of the copies; a render uses them all.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaRenderRepresentable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class MultiplierNode : public OperatorNode<MultiplierNode>, public MayaRenderRepresentable
{
public:
    static constexpr unsigned TypeNumber = 39;
    static constexpr const char* TypeName = "MultiplierNode";

    /// Its curves: rising spread, fluff and shift, constant twist on a new node.
    MultiplierNode();

    std::string GetOperatorName() const override { return "Multiplier"; }
    /// Rebuilds the output from the input with the copies; always succeeds for the node's own attributes.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// The copies made for copies and a view percentage: all of them while rendering, else the percentage
    /// rounded, at least one.
    static int GetCopyCount(int copies, int viewPercent, bool rendering);

    static MObject StrandGroupAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject RandomSeedAttribute;
    static MObject ProbabilityAttribute;
    static MObject ProbabilityMultiplierAttribute;
    static MObject ProbabilityMultiplierInvertAttribute;
    static MObject ProbabilityChannelAttribute;
    static MObject CopiesAttribute;
    static MObject CopiesViewPercentAttribute;
    static MObject CopiesMultiplierAttribute;
    static MObject CopiesMultiplierInvertAttribute;
    static MObject CopiesChannelAttribute;
    static MObject SpreadRampAttribute;
    static MObject SpreadMultiplierAttribute;
    static MObject SpreadMultiplierInvertAttribute;
    static MObject SpreadChannelAttribute;
    static MObject SpreadRootAttribute;
    static MObject SpreadTipAttribute;
    static MObject FluffRampAttribute;
    static MObject FluffMultiplierAttribute;
    static MObject FluffMultiplierInvertAttribute;
    static MObject FluffChannelAttribute;
    static MObject FluffRootAttribute;
    static MObject FluffTipAttribute;
    static MObject ShiftRampAttribute;
    static MObject ShiftMultiplierAttribute;
    static MObject ShiftMultiplierInvertAttribute;
    static MObject ShiftChannelAttribute;
    static MObject ShiftRootAttribute;
    static MObject ShiftTipAttribute;
    static MObject TwistAttribute;
    static MObject TwistRampAttribute;
    static MObject PreserveStrandLengthsAttribute;
    static MObject PreserveOriginalStrandAttribute;
    static MObject GroundGenStrandAttribute;
    static MObject TargetStrandGroupAttribute;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// Copies of the ramps' keys, evaluated by the operator on any thread without Maya.
    CachedRampAttributeFunction spreadCurve_;
    CachedRampAttributeFunction fluffCurve_;
    CachedRampAttributeFunction shiftCurve_;
    CachedRampAttributeFunction twistCurve_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
