// OscillatorNode: the stack node that makes strands swing and settle over animation time. Its simulator lives from
// one evaluation to the next and is advanced by the time passed since the previous evaluation; going back in time
// or a change of the hair's topology starts it over.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DynamicsNodeBase.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include "Private/Operators/Strands/Oscillator.h"

#include <maya/MTime.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class OscillatorNode : public OperatorNode<OscillatorNode, DynamicsNodeBase, MayaParameterContainer>
{
public:
    static constexpr unsigned TypeNumber = 63;
    static constexpr const char* TypeName = "OscillatorNode";

    /// Creates the shared dynamics attributes and the node's own (CommonAttributes::InitializeWithTable); the first
    /// failure is reported and returned.
    static MStatus Initialize();

    std::string GetOperatorName() const override { return "Oscillator"; }
    ::Zantiv::Hirsuvel::HairSimulatorBase* GetSimulator() override { return simulator_.get(); }
    const CommonAttributes& GetCommonAttributes() const override { return Common; }
    /// Steps the simulator to Maya's current time (starting it over first when needed) and bends the output's
    /// strands; always succeeds for the node's own attributes.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// The time step of the last evaluation, in seconds (0 after a start over).
    float GetLastTimeStep() const { return lastTimeStep_; }
    /// How many times the simulator was started (over).
    int GetResetCount() const { return resetCount_; }

    static MObject StrandGroupPatternAttribute;
    static MObject DistributionMeshMatrixAttribute;
    static MObject CurrentTimeAttribute;
    static MObject AmountAttribute;
    static MObject IterationCountAttribute;
    static MObject DampingAttribute;
    static MObject TimeScaleAttribute;
    static MObject StiffnessAttribute;
    static MObject InertiaAttribute;
    static MObject GravityAttribute;
    static MObject AmountMultiplierAttribute;
    static MObject AmountChannelAttribute;
    static MObject DampingMultiplierAttribute;
    static MObject DampingChannelAttribute;
    static MObject StiffnessMultiplierAttribute;
    static MObject StiffnessChannelAttribute;
    static MObject InertiaMultiplierAttribute;
    static MObject InertiaChannelAttribute;
    static CommonAttributes Common;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// Starts the simulator over when time went back, when there is none yet, or when the input's topology
    /// changed; returns the time step in seconds.
    float AdvanceTime(const MTime& now, const Hair& input);

    std::unique_ptr<::Zantiv::Hirsuvel::Oscillator> simulator_;
    MTime lastEvaluationTime_;
    std::uint64_t inputTopologyHash_ = 0;
    float lastTimeStep_ = 0.0f;
    int resetCount_ = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
