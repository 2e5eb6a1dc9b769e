// The engine of the stand-in physics-engine adapter: it keeps the world geometries it is given and records every
// call it receives, so that the simulation library's use of an engine can be checked.
#pragma once

#include "Platform/PhysicsAdapter/FlexAdapterDescriptor.h"

#include "Core/ParameterContainer.h"

#include <string>
#include <vector>

namespace Zantiv::PhysicsAdapter
{

class ParticleEngine : public Plugins::Prisk::IPhysicsEngineAdapter
{
public:
    /// settings must outlive the engine (definitions are process-wide).
    ParticleEngine(Plugins::Prisk::IModel* model, const Core::OperatorDefinition& settings,
                   const MessageIds& messageIds);
    ~ParticleEngine() override = default;

    bool Prepare(std::int32_t* messageId) override;
    bool PrepareFinal() override;
    void Notify() override;
    void Reset() override;
    void Step(double timeStep, bool flag) override;
    Plugins::Prisk::GeometryAddResult AddGeometry(Plugins::Prisk::IWorldGeometry* geometry) override;
    void RemoveGeometry(Plugins::Prisk::IWorldGeometry* geometry) override;
    void Cleanup() override;
    Core::IParameterContainer* GetParameters() override { return &parameters_; }
    bool SaveGeometryState(Plugins::Prisk::IWorldGeometry* geometry, void** state) override;
    bool LoadGeometryState(Plugins::Prisk::IWorldGeometry* geometry, void* state) override;

    /// Every call so far, one line each ("Step 0.5 1"), oldest first.
    const std::string& GetCallLog() const { return callLog_; }

private:
    template <typename... Args>
    void Record(const char* call, const Args&... arguments);

    Plugins::Prisk::IModel* model_;
    Core::ParameterContainer parameters_;
    const MessageIds& messageIds_;
    std::vector<Plugins::Prisk::IWorldGeometry*> geometries_;
    std::string callLog_;
};

} // namespace Zantiv::PhysicsAdapter
