// The engine of the stand-in physics-engine adapter: a simple CPU particle engine. Simulated particle geometries
// fall under the "FlexSettings" gravity in sub-steps, polyline geometries move as strands with held roots
// (StrandSimulation), and both collide with static boxes and spheres and with polygon meshes whose material type
// (map 256) is a collider's (5, 6 or 7; type 7 meshes are read again at every step, as they move); geometry states
// can be saved and restored; every call the engine receives is recorded, so the simulation library's use of an
// engine can be checked.
#pragma once

#include "StandIns/PhysicsAdapter/Colliders.h"
#include "StandIns/PhysicsAdapter/FlexAdapterDescriptor.h"
#include "StandIns/PhysicsAdapter/StrandSimulation.h"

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

    /// Takes the model's active geometries and keeps the particles' and strands' state to return to on Reset.
    bool Prepare(std::int32_t* messageId) override;
    bool PrepareFinal() override;
    void Notify() override;
    /// Puts the simulated particles back where they were at Prepare, at rest.
    void Reset() override;
    /// Moves the simulated particles and strands by timeStep seconds in "subStepCount" sub-steps.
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
                       int subSteps, const std::vector<const Collider*>& colliders);
    /// The shapes particles collide with this step: the boxes and spheres where they are now, the meshes (those that
    /// move read again).
    std::vector<const Collider*> GatherColliders(std::vector<std::unique_ptr<Collider>>& shapes);
    /// Builds the mesh collider of a collider mesh geometry (none for other geometries).
    void TakeMeshCollider(Plugins::Prisk::IWorldGeometry* geometry);
    StrandStepSettings GetStrandSettings() const;
    void PublishMaps(Plugins::Prisk::IWorldGeometry& geometry, Geometry::IParticles& particles);
    static ParticleState Capture(Geometry::IParticles& particles);
    static void Restore(Geometry::IParticles& particles, const ParticleState& state);

    Plugins::Prisk::IModel* model_;
    Core::ParameterContainer parameters_;
    const MessageIds& messageIds_;
    std::vector<Plugins::Prisk::IWorldGeometry*> geometries_;
    std::map<Plugins::Prisk::IWorldGeometry*, ParticleState> preparedStates_;
    std::vector<std::unique_ptr<ParticleState>> savedStates_;
    std::map<Plugins::Prisk::IWorldGeometry*, StrandSimulation> strands_;
    std::map<Plugins::Prisk::IWorldGeometry*, std::unique_ptr<MeshCollider>> meshColliders_;
    std::string callLog_;
};

} // namespace Zantiv::PhysicsAdapter
