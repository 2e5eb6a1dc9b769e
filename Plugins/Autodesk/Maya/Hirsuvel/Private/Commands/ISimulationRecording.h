// What a dynamics node offers the recording command: its simulator and the recording of its simulation.
#pragma once

namespace Zantiv::Hirsuvel
{
class HairSimulatorBase;
} // namespace Zantiv::Hirsuvel

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ISimulationRecording
{
public:
    virtual ~ISimulationRecording() = default;

    /// The node's simulator, or null while it has none.
    virtual ::Zantiv::Hirsuvel::HairSimulatorBase* GetSimulator() = 0;
    /// Steps the simulation frame by frame, recording it.
    virtual void RecordSimulation() = 0;
    virtual void AbortRecording() = 0;
    virtual void ClearRecording() = 0;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
