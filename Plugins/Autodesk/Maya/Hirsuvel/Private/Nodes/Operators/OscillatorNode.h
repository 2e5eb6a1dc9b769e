// OscillatorNode: the stack node that makes strands swing and settle over animation time. Its simulator lives from
// one evaluation to the next and is advanced by the time passed since the previous evaluation; going back in time
// or a change of the hair's topology starts it over.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DynamicsNodeBase.h"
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

class OscillatorNode : public DynamicsNodeBase,
                       public MayaParameterContainer,
                       public Zantiv::Plugins::Hirsuvel::IGroomOperator
{
public:
    static constexpr unsigned TypeNumber = 63;
    static constexpr const char* TypeName = "OscillatorNode";

    static void* Create();
    /// Creates the shared dynamics attributes and the node's own; the first failed creation or add is reported
    /// and returned (the shared part throws std::logic_error "Bad MStatus").
    static MStatus Initialize();

    std::string GetOperatorName() const override { return "Oscillator"; }
    ::Zantiv::Hirsuvel::HairSimulatorBase* GetSimulator() override { return simulator_.get(); }
    const CommonAttributes& GetCommonAttributes() const override { return Attributes; }
    /// Steps the simulator to Maya's current time (starting it over first when needed) and bends the output's
    /// strands; always succeeds for the node's own attributes.
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    const std::map<std::string, int>& GetParameterIndexMap() const override;
    const std::map<std::int32_t, MObject>& GetParameterAttributeMap() const override { return ParameterMap; }
    MDataBlock GetDataBlock() const override { return const_cast<OscillatorNode*>(this)->forceCache(); }
    Core::IParameterContainer* GetParameterContainer() override { return this; }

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
    static CommonAttributes Attributes;
    static std::map<std::int32_t, MObject> ParameterMap;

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
