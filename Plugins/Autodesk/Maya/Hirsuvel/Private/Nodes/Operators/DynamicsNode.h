// DynamicsNode: the stack node that simulates hair with the simulation library. Each evaluation restarts the
// simulation at the current time (the output keeps the input's pose), advances it by one frame and writes the
// simulated strands into the output, or plays a recorded simulation back. The node records the animation range on
// request; its simulator lives in the DynamicsData on its hidden "recordedData" output, which keeps the recording
// in scene files.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/ISimulationRecording.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DynamicsNodeBase.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/OperatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampParameterContainer.h"
#include "Plugins/Hirsuvel/Private/IGroomOperator.h"

#include <maya/MTime.h>

#include <cstdint>
#include <map>
#include <string>

namespace Zantiv::Plugins::Hirsuvel
{
class PriskHairSimulator;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class DynamicsNode : public OperatorNode<DynamicsNode, DynamicsNodeBase>, public ISimulationRecording
{
public:
    static constexpr unsigned TypeNumber = 32;
    static constexpr const char* TypeName = "DynamicsNode";

    /// Sources the node's editor template, then creates the shared dynamics attributes and the node's own
    /// (CommonAttributes::InitializeWithTable); the first failure is reported and returned.
    static MStatus Initialize();

    /// Gives the node its DynamicsData with a new simulator and probes the simulation library's engine: the engine
    /// count stays 0 without a simulator, and becomes 0 when the engine cannot be prepared. Failures are logged.
    void postConstructor() override;
    /// The recording goes into scene files only when there is one.
    MStatus shouldSave(const MPlug& plug, bool& isSaving) override;

    std::string GetOperatorName() const override { return "Dynamics"; }
    const CommonAttributes& GetCommonAttributes() const override { return Common; }
    /// A restart attribute (collideWithSurface, surfaceSdfResolution, particleRadius, spacingOffset) makes the next
    /// evaluation restart; then the base handling.
    void PreEvaluationDirtyPlug(const MPlug& plug) override;
    /// Restarts, steps or plays back (see the class comment). Fails without a simulator (reported once for the
    /// node), and with the status of a failed restart or step (reported "Reset( time, data ): ..." or
    /// "Step( time, data, output ): ...").
    MStatus Compute(MDataBlock& data, const Hair& input, Hair& output) override;

    /// The simulator of the DynamicsData on "recordedData", or null. Throws std::logic_error "status" (after
    /// reporting it) when the data block refuses the output handle.
    ::Zantiv::Hirsuvel::HairSimulatorBase* GetSimulator() override;
    Zantiv::Plugins::Hirsuvel::PriskHairSimulator* GetPriskSimulator();

    /// Records the animation range frame by frame (every frame is evaluated) and plays it back afterwards;
    /// "hasRecordedData" then says whether anything was recorded. Nothing without a simulator.
    void RecordSimulation() override;
    /// Ends a running recording after its current frame.
    void AbortRecording() override;
    /// Stops recording, drops the recording and clears "hasRecordedData".
    void ClearRecording() override;

    /// Restarts the simulator at the time: clean-up, the restart parameters, the base mesh, collision meshes and
    /// force fields, then a start at the time in seconds. Fails without a simulator.
    MStatus Reset(const MTime& time, MDataBlock& data);
    /// Stores the per-step parameters and advances the simulator from the time by one frame of the user-interface
    /// unit, writing the result into output. Fails without a simulator.
    MStatus Step(const MTime& time, MDataBlock& data, Hair& output);
    /// Copies the restart attributes into the simulator's parameters and settings.
    void SetSimulatorParameters(Zantiv::Plugins::Hirsuvel::PriskHairSimulator& simulator, MDataBlock& data);

    const MTime& GetPreviousTime() const { return previousTime_; }
    int GetPhysicsEngineCount() const { return physicsEngineCount_; }

    static MObject CurrentTimeAttribute;
    static MObject CollideWithDistributionMeshAttribute;
    static MObject SurfaceSdfResolutionAttribute;
    static MObject XGravityAttribute;
    static MObject YGravityAttribute;
    static MObject ZGravityAttribute;
    static MObject DampingAttribute;
    static MObject ParticleRadiusAttribute;
    static MObject SubStepCountAttribute;
    static MObject IterationCountAttribute;
    static MObject StiffnessAttribute;
    static MObject SpacingOffsetAttribute;
    static MObject RecordedDataAttribute;
    static MObject AutomaticMaximumVelocityAttribute;
    static MObject MaximumVelocityAttribute;
    static MObject LatticeCountSpeedAttribute;
    static MObject LatticeSizeSpeedAttribute;
    static MObject StrandGroupIndexAttribute;
    static MObject RandomSeedAttribute;
    static MObject GroupChannelAttribute;
    static MObject GroupStiffnessAttribute;
    static MObject GroupHolderGridPositionAttribute;
    static MObject HolderParticlePositionAttribute;
    static MObject StrandGroupPatternAttribute;
    static MObject DensityAttribute;
    static MObject DragAttribute;
    static MObject LiftAttribute;
    static CommonAttributes Common;
    static StrandsPorts Ports;
    static std::map<std::int32_t, MObject> ParameterMap;
    static const AttributeTable Attributes;

private:
    /// Sets a new DynamicsData with its simulator on "recordedData".
    void CreateRecordedData();
    /// The engine count of the simulator's model, 0 when it cannot prepare its engine.
    void ProbeEngine();
    /// Whether this evaluation restarts rather than steps.
    bool IsRestartDue(const MTime& now, Zantiv::Plugins::Hirsuvel::PriskHairSimulator& simulator) const;
    /// Restarts or steps at now (the simulated branch of Compute).
    MStatus Simulate(const MTime& now, MDataBlock& data, Hair& output,
                     Zantiv::Plugins::Hirsuvel::PriskHairSimulator& simulator);
    /// Views the frame and evaluates the node's output there, letting the user interface run outside batch mode.
    void EvaluateFrame(const MTime& frame, bool batch);

    // The first evaluation restarts: no simulated time lies at or after this one.
    MTime previousTime_{9999999.0, MTime::kFilm};
    bool recordingFirstFrame_ = false;
    bool simulationStarted_ = false;
    bool missingSimulatorReported_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
