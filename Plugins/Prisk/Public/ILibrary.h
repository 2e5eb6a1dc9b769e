// The root interface of the simulation library: the registries that models, world geometries and materials read.
#pragma once

#include <vector>

namespace Zantiv::Plugins::Prisk
{

class IWorldProcessorDescriptor;
class IGeometryProcessorDescriptor;
class IMaterialProcessorDescriptor;
class IPhysicsEngineAdapterDescriptor;
class IGeometryFilePersister;

/// Slot order fixed: the host calls it across the library boundary. No virtual destructor: a library is
/// destroyed only through DeleteLibrary. The lists are read, never changed, by callers; the library does not own
/// what they point to.
class ILibrary
{
public:
    virtual const std::vector<IWorldProcessorDescriptor*>& GetWorldProcessorDescriptors() const = 0;
    virtual const std::vector<IGeometryProcessorDescriptor*>& GetGeometryProcessorDescriptors() const = 0;
    virtual const std::vector<IMaterialProcessorDescriptor*>& GetMaterialProcessorDescriptors() const = 0;
    virtual const std::vector<IPhysicsEngineAdapterDescriptor*>& GetPhysicsEngineAdapterDescriptors() const = 0;
    virtual const std::vector<IGeometryFilePersister*>& GetGeometryFilePersisters() const = 0;

protected:
    ~ILibrary() = default;
};

} // namespace Zantiv::Plugins::Prisk
