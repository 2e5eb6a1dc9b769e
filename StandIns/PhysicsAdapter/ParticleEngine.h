// The engine of the stand-in physics-engine adapter: a simple CPU particle engine. Simulated particle geometries
// fall under the "FlexSettings" gravity in sub-steps and collide with static boxes and spheres; geometry states
// can be saved and restored; every call the engine receives is recorded, so the simulation library's use of an
// engine can be checked.
#pragma once

#include "StandIns/PhysicsAdapter/FlexAdapterDescriptor.h"

#include "Core/ParameterContainer.h"
#include "Geometry/Native/Matrix.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zantiv::Geometry
{
class IParticles;
}

namespace Zantiv::PhysicsAdapter
{

class ParticleEngine : public Plugins::Prisk::IPhysicsEngineAdapter
{
public:
    /// settings must outlive the engine (definitions are process-wide); so must the model.
    ParticleEngine(Plugins::Prisk::IModel* model, const Core::OperatorDefinition& settings,
                   const MessageIds& messageIds);
    ~ParticleEngine() override;

    /// Takes the model's active geometries and keeps the particles' state to return to on Reset.
    bool Prepare(std::int32_t* messageId) override;
    bool PrepareFinal() override;
    void Notify() override;
    /// Puts the simulated particles back where they were at Prepare, at rest.
    void Reset() override;
    /// Moves the simulated particles by timeStep seconds in "subStepCount" sub-steps.
    void Step(double timeStep, bool flag) override;
    /// Takes a geometry; a null one is refused with the message "unsupported geometry".
    Plugins::Prisk::GeometryAddResult AddGeometry(Plugins::Prisk::IWorldGeometry* geometry) override;
    void RemoveGeometry(Plugins::Prisk::IWorldGeometry* geometry) override;
    void Cleanup() override;
    Core::IParameterContainer* GetParameters() override { return &parameters_; }
    /// Keeps the positions and velocities of a simulated particle geometry and points state at them (owned by the
    /// engine); false for a geometry the engine does not simulate.
    bool SaveGeometryState(Plugins::Prisk::IWorldGeometry* geometry, void** state) override;
    /// Puts a state saved by this engine back into a geometry with as many particles; false otherwise.
    bool LoadGeometryState(Plugins::Prisk::IWorldGeometry* geometry, void* state) override;

    /// Every call so far, one line each ("Step 0.5 1"), oldest first.
    const std::string& GetCallLog() const { return callLog_; }

private:
    struct ParticleState
    {
        std::vector<Geometry::Vector3> positions;
        std::vector<Geometry::Vector3> velocities;
    };

    template <typename... Args>
    void Record(const char* call, const Args&... arguments);
    void Take(Plugins::Prisk::IWorldGeometry* geometry);
    /// The particles a world geometry simulates (its output, else its geometry), or null.
    static Geometry::IParticles* GetSimulatedParticles(Plugins::Prisk::IWorldGeometry& geometry);
    void StepParticles(Plugins::Prisk::IWorldGeometry& geometry, Geometry::IParticles& particles, float timeStep,
                       int subSteps);
    /// Pushes a world-space position (and its velocity) out of every static box and sphere.
    void Collide(Geometry::Vector3& position, Geometry::Vector3& velocity, float radius) const;
    void PublishMaps(Plugins::Prisk::IWorldGeometry& geometry, Geometry::IParticles& particles);
    static ParticleState Capture(Geometry::IParticles& particles);
    static void Restore(Geometry::IParticles& particles, const ParticleState& state);

    Plugins::Prisk::IModel* model_;
    Core::ParameterContainer parameters_;
    const MessageIds& messageIds_;
    std::vector<Plugins::Prisk::IWorldGeometry*> geometries_;
    std::map<Plugins::Prisk::IWorldGeometry*, ParticleState> preparedStates_;
    std::vector<std::unique_ptr<ParticleState>> savedStates_;
    std::string callLog_;
};

} // namespace Zantiv::PhysicsAdapter
