// The stand-in engine: geometries and the call log.
#include "Platform/PhysicsAdapter/ParticleEngine.h"

#include <algorithm>
#include <sstream>

namespace Zantiv::PhysicsAdapter
{

ParticleEngine::ParticleEngine(Plugins::Prisk::IModel* model, const Core::OperatorDefinition& settings,
                               const MessageIds& messageIds)
    : model_(model)
    , parameters_(settings)
    , messageIds_(messageIds)
{
}

template <typename... Args>
void ParticleEngine::Record(const char* call, const Args&... arguments)
{
    std::ostringstream line;
    line << call;
    ((line << ' ' << arguments), ...);
    callLog_ += line.str();
    callLog_ += '\n';
}

bool ParticleEngine::Prepare(std::int32_t* messageId)
{
    Record("Prepare", messageId != nullptr ? "id" : "null");
    return true;
}

bool ParticleEngine::PrepareFinal()
{
    Record("PrepareFinal");
    return true;
}

void ParticleEngine::Notify()
{
    Record("Notify");
}

void ParticleEngine::Reset()
{
    Record("Reset");
}

void ParticleEngine::Step(double timeStep, bool flag)
{
    Record("Step", timeStep, flag ? 1 : 0);
}

Plugins::Prisk::GeometryAddResult ParticleEngine::AddGeometry(Plugins::Prisk::IWorldGeometry* geometry)
{
    Record("AddGeometry");
    if (geometry == nullptr)
    {
        return {false, messageIds_.unsupportedGeometry};
    }
    if (std::find(geometries_.begin(), geometries_.end(), geometry) == geometries_.end())
    {
        geometries_.push_back(geometry);
    }
    return {true, 0};
}

void ParticleEngine::RemoveGeometry(Plugins::Prisk::IWorldGeometry* geometry)
{
    Record("RemoveGeometry");
    geometries_.erase(std::remove(geometries_.begin(), geometries_.end(), geometry), geometries_.end());
}

void ParticleEngine::Cleanup()
{
    Record("Cleanup");
    geometries_.clear();
}

bool ParticleEngine::SaveGeometryState(Plugins::Prisk::IWorldGeometry* geometry, void** state)
{
    Record("SaveGeometryState");
    const bool known = std::find(geometries_.begin(), geometries_.end(), geometry) != geometries_.end();
    if (state != nullptr)
    {
        *state = known ? static_cast<void*>(geometry) : nullptr;
    }
    return known && state != nullptr;
}

bool ParticleEngine::LoadGeometryState(Plugins::Prisk::IWorldGeometry* geometry, void* state)
{
    Record("LoadGeometryState");
    return geometry != nullptr && state == geometry;
}

} // namespace Zantiv::PhysicsAdapter
