// Loading of the physics-engine adapter library of an adapter kind at run time.
#pragma once

#include <string>
#include <vector>

namespace Zantiv::Plugins::Prisk
{

class IPhysicsEngineAdapterDescriptor;

/// Adapter kinds and the library each loads.
enum AdapterKind : int
{
    /// libZantiv.Plugins.Prisk.FlexAdapterCuda.so
    AdapterKind_Cuda = 0,
    /// libZantiv.Plugins.Prisk.FlexAdapterD3D.so (no such library is built on this platform)
    AdapterKind_D3D = 1,
};

/// Loads the adapter library of the kind by full path from folder (empty: the folder of the library that holds
/// this code, never a search path) and returns its descriptor, or nothing when the library cannot be loaded
/// (logged at Warning: "Could not load {path}, error: {reason}"), lacks "GetAdapterDescriptor" or answers null.
/// When the library exports "SetGlobals", it is called with this library's current logger, assertion manager and
/// profiler. A loaded library stays loaded until the process ends. Another kind is reported and raised as
/// std::logic_error "Assert failed".
std::vector<IPhysicsEngineAdapterDescriptor*> LoadAdapters(int adapterKind, const std::wstring& folder = {});

} // namespace Zantiv::Plugins::Prisk
