// The interfaces between the simulation library and a physics-engine adapter library loaded at run time: the
// adapter's descriptor, the engine it makes for a model, and the adapter library's two entry points.
#pragma once

#include <cstdint>

namespace Zantiv
{
class AssertManager;
namespace Log
{
class ILogger;
}
namespace Profile
{
class Profiler;
}
namespace Core
{
class IParameterContainer;
class OperatorDefinition;
} // namespace Core
} // namespace Zantiv

namespace Zantiv::Plugins::Prisk
{

class IModel;
class IStringRegistry;
class IWorldGeometry;

/// What an engine answers when it is handed a world geometry. Returned by value.
struct GeometryAddResult
{
    bool success;
    /// An IStringRegistry id; meaningful when success is false.
    std::int32_t messageId;
};

/// The engine of one model. Slot order fixed (the adapter library implements it); the model owns the engine and
/// deletes it through the virtual destructor.
class IPhysicsEngineAdapter
{
public:
    virtual ~IPhysicsEngineAdapter() = default;
    /// False stops the model's preparation; the engine may store a string id in messageId (may be null).
    virtual bool Prepare(std::int32_t* messageId) = 0;
    /// False fails the preparation.
    virtual bool PrepareFinal() = 0;
    virtual void Notify() = 0;
    virtual void Reset() = 0;
    /// Advances the engine by timeStep seconds.
    virtual void Step(double timeStep, bool flag) = 0;
    virtual GeometryAddResult AddGeometry(IWorldGeometry* geometry) = 0;
    /// The engine forgets the geometry.
    virtual void RemoveGeometry(IWorldGeometry* geometry) = 0;
    /// The engine drops all geometries.
    virtual void Cleanup() = 0;
    /// The engine's settings, addressed by the names of the "FlexSettings" definition.
    virtual Core::IParameterContainer* GetParameters() = 0;
    /// Makes an engine state of the geometry and points state at it; the state belongs to the engine and lives
    /// as long as it. False when the engine does not simulate the geometry.
    virtual bool SaveGeometryState(IWorldGeometry* geometry, void** state) = 0;
    /// Restores a state made by SaveGeometryState of this engine; false when it cannot.
    virtual bool LoadGeometryState(IWorldGeometry* geometry, void* state) = 0;
};

/// The descriptor of an adapter, owned by the adapter library. Slot order fixed; no destructor slot.
class IPhysicsEngineAdapterDescriptor
{
public:
    /// The engine's name; the host asks for "FlexAdapter".
    virtual const char* GetName() const = 0;
    /// A new engine for the model, configured by the settings definition; owned by the model.
    virtual IPhysicsEngineAdapter* CreatePhysicsEngine(IModel* model, const Core::OperatorDefinition* settings) = 0;
    /// Called once per library: the adapter registers its message texts and keeps the ids.
    virtual void RegisterStrings(IStringRegistry* registry) = 0;

protected:
    ~IPhysicsEngineAdapterDescriptor() = default;
};

/// "GetAdapterDescriptor": the adapter library's descriptor, or null.
using GetAdapterDescriptorFunction = IPhysicsEngineAdapterDescriptor* (*)();
/// "SetGlobals" (optional): the adapter logs, reports failed checks and profiles through these.
using SetGlobalsFunction = void (*)(Log::ILogger* logger, AssertManager* assertManager, Profile::Profiler* profiler);

} // namespace Zantiv::Plugins::Prisk
