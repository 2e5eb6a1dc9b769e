// Material processors: map-to-map computations on a world geometry's material, each announcing through its
// descriptor the maps it reads and writes.
#pragma once

#include "Geometry/Native/IMap.h"

#include <cstdint>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

/// A processor made by a descriptor; owned by whoever made it and deleted through the virtual destructor.
class IMaterialProcessor
{
public:
    virtual ~IMaterialProcessor() = default;
    /// inputs and outputs hold one map (possibly null) per type of the descriptor's lists, in list order; context
    /// is the world geometry's processor context.
    virtual void Process(double time, const Geometry::IMap* const* inputs, Geometry::IMap* const* outputs,
                         void* context) = 0;
};

/// Slot order fixed; no destructor slot.
class IMaterialProcessorDescriptor
{
public:
    /// A new processor, owned by the caller.
    virtual IMaterialProcessor* CreateMaterialProcessor() = 0;
    /// Appends the types of the maps the processor reads, in the order it expects them.
    virtual void GetInputMapTypes(std::vector<std::int32_t>& mapTypes) = 0;
    /// Appends the types of the maps it writes, in order.
    virtual void GetOutputMapTypes(std::vector<std::int32_t>& mapTypes) = 0;

protected:
    ~IMaterialProcessorDescriptor() = default;
};

} // namespace Zantiv::Plugins::Prisk
