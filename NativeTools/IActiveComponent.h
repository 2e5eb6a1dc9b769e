// A live object that computes profiling counter values on demand, such as the memory a node's hair holds.
#pragma once

#include <cstdint>

namespace Zantiv::Profile
{

/// Counter ids in use: compute time in milliseconds and memory in bytes. A value of -1 means "no value".
enum CounterId : std::int32_t
{
    CounterId_ComputeTime = 1,
    CounterId_Memory = 2,
};

class IActiveComponent
{
public:
    virtual ~IActiveComponent() = default;

    /// The current value of counter id, -1 when the component has none. context is passed through unchanged
    /// from the caller of ProfileTarget::GetValue (for example a memory-usage registry, or null).
    virtual std::int64_t GetValue(std::int32_t id, void* context) = 0;
};

} // namespace Zantiv::Profile
