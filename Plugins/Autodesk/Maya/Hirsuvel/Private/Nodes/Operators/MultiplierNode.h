// MultiplierNode: the stack node that adds copies of strands around the chosen strands, spread, fluffed, shifted
// and twisted along curves of the strand, scaled per strand by maps and data channels. The viewport shows a
// percentage of the copies; a render uses them all.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/StrandsOperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaRenderRepresentable.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampParameterContainer.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include <map>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class MultiplierNode : public StrandsOperatorNode,
                       public MayaRenderRepresentable,
                       public RampParameterContainer,
                       public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 39;
    static constexpr const char* TypeName = "MultiplierNode";

    static void* Create();
    /// Creates the ports and attributes; the first failed creation or add is reported and returned.
    static MStatus Initialize();

    MultiplierNode();

    /// Binds the curves (rising spread, fluff and shift, constant twist, unless a scene file is being read).
    void postConstructor() override;
    std::string GetOperatorName() const override { return "Multiplier"; }
    const StrandsPorts& GetStrandsPorts() const override { return Ports; }
    /// Rebuilds the output from the input with the copies; always succeeds for the node's own attributes.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// The copies made for copies and a view percentage: all of them while rendering, else the percentage
    /// rounded, at least one.
    static int GetCopyCount(int copies, int viewPercent, bool rendering);

    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<MultiplierNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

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

private:
    /// Copies of the ramps' keys, evaluated by the operator on any thread without Maya.
    CachedRampAttributeFunction spreadCurve_;
    CachedRampAttributeFunction fluffCurve_;
    CachedRampAttributeFunction shiftCurve_;
    CachedRampAttributeFunction twistCurve_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
