// The persistent classes of the simulation library (recorded maps and geometries), registered with this
// library's persistent-object registry so that saved recordings can be created again.
#pragma once

namespace Zantiv::Plugins::Prisk
{

/// Registers the factories of the recorded float and int32 maps (ids 0, 1), particles (3), polygon meshes (4)
/// and polyline meshes (5). Runs once; later calls do nothing. Thread-safe.
void RegisterPersistentTypes();

} // namespace Zantiv::Plugins::Prisk
