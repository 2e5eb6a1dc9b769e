// The processors that models and world geometries make from the library's descriptor lists: world processors
// (one per model) and geometry processors (one per world geometry), run while a simulation steps.
#pragma once

namespace Zantiv::Plugins::Prisk
{

class IModel;
class IWorldGeometry;
class IWritableModel;

/// Made by its descriptor for a model and deleted through its destructor (the second slot).
class IWorldProcessor
{
public:
    /// Work on the whole model at a time; the library itself calls none.
    virtual void Process(double time, IModel* model) = 0;
    virtual ~IWorldProcessor() = default;
};

/// Slot order fixed; no destructor slot.
class IWorldProcessorDescriptor
{
public:
    /// A new processor, owned by the caller.
    virtual IWorldProcessor* CreateWorldProcessor() = 0;

protected:
    ~IWorldProcessorDescriptor() = default;
};

/// Made by its descriptor for a world geometry and deleted through its virtual destructor.
class IGeometryProcessor
{
public:
    virtual ~IGeometryProcessor() = default;
    /// Not called by the library.
    virtual void Reset() {}
    /// Runs after every model step for an active world geometry.
    virtual void Process(double time, IWorldGeometry* geometry, IWritableModel* model) = 0;
};

/// Slot order fixed; no destructor slot.
class IGeometryProcessorDescriptor
{
public:
    /// A new processor, owned by the caller.
    virtual IGeometryProcessor* CreateGeometryProcessor() = 0;

protected:
    ~IGeometryProcessorDescriptor() = default;
};

} // namespace Zantiv::Plugins::Prisk
