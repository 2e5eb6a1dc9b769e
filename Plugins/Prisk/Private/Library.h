// The root object of the simulation library: the registries that models, world geometries and materials read
// (processor descriptors, physics-engine adapters, geometry file persisters), the map-type registry and the
// string registry.
#pragma once

#include "Plugins/Prisk/Public/ILibrary.h"
#include "Plugins/Prisk/Public/IStringRegistry.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

/// One registered map type.
struct MapDescriptor
{
    std::int32_t mapType;
    /// Values per element, texel or single value of maps of this type.
    std::int32_t componentCount;
    /// Maps of this type are written when a material is saved.
    bool isPersistent;
};

/// Made by CreateLibrary for an adapter kind, destroyed by DeleteLibrary after every model made on it. Used from
/// one thread at a time; the registries only grow.
class Library final : public ILibrary, public IStringRegistry
{
public:
    /// Loads the adapter library of the kind from this library's folder (LoadAdapters), registers every adapter's
    /// strings and keeps its descriptor, adds the geometry file persisters and registers the built-in map types.
    /// An unknown adapter kind throws std::logic_error "Assert failed" (after a report).
    explicit Library(int adapterKind);
    /// The same, loading the adapter library from adapterFolder.
    Library(int adapterKind, const std::wstring& adapterFolder);
    ~Library() = default;

    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // ILibrary ----------------------------------------------------------------------------------------------------
    const std::vector<IWorldProcessorDescriptor*>& GetWorldProcessorDescriptors() const override;
    const std::vector<IGeometryProcessorDescriptor*>& GetGeometryProcessorDescriptors() const override;
    const std::vector<IMaterialProcessorDescriptor*>& GetMaterialProcessorDescriptors() const override;
    const std::vector<IPhysicsEngineAdapterDescriptor*>& GetPhysicsEngineAdapterDescriptors() const override;
    const std::vector<IGeometryFilePersister*>& GetGeometryFilePersisters() const override;

    // IStringRegistry ---------------------------------------------------------------------------------------------
    const wchar_t* GetString(std::int32_t stringId) override;
    std::int32_t RegisterString(const wchar_t* text) override;

    // Map types ---------------------------------------------------------------------------------------------------
    /// Registers a map type. A type that is registered already is reported ("result.second") and raised as
    /// std::logic_error "result.second"; the first registration stays.
    void RegisterMapType(std::int32_t mapType, std::int32_t componentCount, bool isPersistent);
    /// The descriptor of the map type; an unregistered type is reported and gives null.
    const MapDescriptor* GetMapDescriptor(std::int32_t mapType) const;
    /// The component count of the map type; 0 (after the report of GetMapDescriptor) when it is not registered.
    std::int32_t GetMapTypeComponentCount(std::int32_t mapType) const;
    /// The persistent flag of the map type; false (after the report) when it is not registered.
    bool IsMapTypePersistent(std::int32_t mapType) const;

    // Registries --------------------------------------------------------------------------------------------------
    void AddWorldProcessorDescriptor(IWorldProcessorDescriptor* descriptor);
    void AddGeometryProcessorDescriptor(IGeometryProcessorDescriptor* descriptor);
    void AddMaterialProcessorDescriptor(IMaterialProcessorDescriptor* descriptor);
    void AddGeometryFilePersister(IGeometryFilePersister* persister);
    /// Lets the adapter register its strings with this library, then keeps the descriptor.
    void AddPhysicsEngineAdapterDescriptor(IPhysicsEngineAdapterDescriptor* descriptor);

private:
    void RegisterBuiltInMapTypes();

    std::vector<IWorldProcessorDescriptor*> worldProcessorDescriptors_;
    std::vector<IGeometryProcessorDescriptor*> geometryProcessorDescriptors_;
    std::vector<IMaterialProcessorDescriptor*> materialProcessorDescriptors_;
    std::vector<IPhysicsEngineAdapterDescriptor*> physicsEngineAdapterDescriptors_;
    std::vector<IGeometryFilePersister*> geometryFilePersisters_;
    std::map<std::int32_t, MapDescriptor> mapTypes_;
    /// A deque keeps every text in place as more are registered, so handed-out texts stay valid.
    std::deque<std::wstring> strings_;
};

} // namespace Zantiv::Plugins::Prisk
