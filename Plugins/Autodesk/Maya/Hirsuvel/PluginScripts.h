// What the load and unload run of the product's script layer, and the MEL procedures the plug-in provides itself.
// Scripts come only from the plug-in's own scripts folder ("scripts" beside the folder the plug-in was loaded
// from), by full path and only when present: never from a search path or the current folder.
#pragma once

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The plug-in's scripts folder: the "scripts" folder next to the plug-in's own folder. Empty when the plug-in's
/// folder is not a full path (then no script is run).
std::wstring GetPluginScriptsFolder();
/// Sources the MEL file of the scripts folder when it exists; false when it does not or fails.
bool SourcePluginMelScript(const wchar_t* fileName);
/// Loads the Python module file "Hirsuvel/<moduleName>.py" of the scripts folder, when it exists, under the name
/// "Hirsuvel.<moduleName>", and runs the module's function without arguments. False when the file is missing or
/// the code fails.
bool RunPluginPythonFunction(const char* moduleName, const char* functionName);

/// Registers the MEL procedures "HvCreateUI", "HvDeleteUI" and "HvInstallRenderCallbacks", which do nothing in
/// batch mode, and the stack queries "HvIsStackShape" (int), "HvGetStackShape" (string) and "HvGetStackNodes"
/// (string array), each given one node name (a name that matches no node is a MEL error). An earlier registration of
/// the same name is replaced.
void RegisterPluginProcedures();
/// Removes all but "HvInstallRenderCallbacks", which stays: the unload queues a call of it.
void DeregisterPluginProcedures();

/// Queue "HvInstallRenderCallbacks( true )" or "( false )" to run when Maya is idle; a refusal is reported.
void InstallRenderCallbacks();
void UninstallRenderCallbacks();

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
