// The memory MEL values may still take: a variable that would grow beyond it is refused before it asks for the
// memory, so that a script indexing far past an array's end gets a MEL error rather than the process being stopped
// by the system.
#pragma once

#include <cstdint>

namespace MayaHost
{

/// What the process can still get: the system's available memory, lowered to what an address-space limit leaves
/// beside the process's mapped size; UINT64_MAX when neither is known.
std::uint64_t MelAvailableMemory();
/// Whether a value may take the bytes more: at most half of what the process can still get, the rest left for the
/// copies a growing value makes and for everything else the process holds.
bool MelMemoryFits(std::uint64_t bytes);

} // namespace MayaHost
