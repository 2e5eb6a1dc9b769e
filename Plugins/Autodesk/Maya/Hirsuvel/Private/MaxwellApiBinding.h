// The Maxwell renderer's programming interface, bound once per process from the library of its loaded Maya
// plug-in (opened by that plug-in's full path, never by a bare name searched for) and kept while the process runs.
#pragma once

namespace Maxwell
{
class IMayaApi;
} // namespace Maxwell

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The name under which Maya knows the Maxwell plug-in.
constexpr const char* MaxwellPluginName = "maxwell";

/// The bound interface, binding it when it is not yet: null (after showing "Hirsuvel cannot load Maxwell API.")
/// when the plug-in is not loaded, its library has no entry, or the entry gives no interface; a later call tries
/// again. A new binding is initialised (operation 0 with true).
::Maxwell::IMayaApi* GetMaxwellApi();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
