// The plug-in's integration with the RenderMan plug-in ("RenderMan_for_Maya"): done at load when that plug-in is
// loaded already, otherwise when Maya reports it loaded (and again at every later load of it).
#pragma once

#include "Plugins/Autodesk/Maya/ScopedCallback.h"

#include <maya/MStringArray.h>

#include <functional>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

using PluginLoadCallback = ScopedCallback<void(const MStringArray&)>;

/// The holder of the after-plug-in-load callback; lives until the library unloads.
PluginLoadCallback& GetPluginLoadCallbackHolder();
/// Registers the holder's function for Maya's after-plug-in-load message (the strings: path and name).
void RegisterRenderManOnPluginLoad(PluginLoadCallback& holder, std::function<void(const MStringArray&)> function);
/// When element 1 is "RenderMan_for_Maya": runs the integration. Other plug-ins are ignored.
void RegisterRenderManIntegration(const MStringArray& strings);
/// Runs the product's RenderMan registration (Python module "hv_prman_register" and the MEL file
/// "HvUpdatePRManProcData.mel" of the scripts folder, when present) and logs Info
/// "Initialized RenderMan (v22) translator!".
void RunRenderManIntegration();
/// At load: the integration now when the RenderMan plug-in is loaded, else deferred to its load.
void SetUpRenderManIntegration();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
