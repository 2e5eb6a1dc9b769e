// Writing into the GPU copy of a Viewport 2.0 buffer in place: a write-only mapping of the first bytes of the
// OpenGL buffer behind a resource handle, without invalidating what it holds.
#pragma once

#include <cstddef>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Maps [0, bytes) of the GL buffer whose name the handle points at for writing; null for a null handle, a name
/// of 0 or a failed mapping.
void* MapGpuBufferForWriting(const void* resourceHandle, std::size_t bytes);
/// Unmaps the GL buffer behind the handle (nothing for a null handle).
void UnmapGpuBuffer(const void* resourceHandle);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
