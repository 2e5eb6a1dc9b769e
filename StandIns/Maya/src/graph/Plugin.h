// A loaded plug-in: its shared library, entry points, identity and everything it registered, so that unloading
// removes what it left behind.
#pragma once

#include <string>
#include <vector>

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypeId.h>

#include "StandIns/Maya/src/graph/HostObject.h"

namespace MayaHost
{

class Plugin : public HostObject
{
public:
    MFn::Type apiType() const override { return MFn::kPlugin; }

    std::string name;
    std::string path;
    std::string vendor = "Unknown";
    std::string version = "Unknown";
    std::string apiVersion = "Any";
    void* handle = nullptr;
    MStatus (*initialize)(MObject) = nullptr;
    MStatus (*uninitialize)(MObject) = nullptr;
    bool loaded = false;
    /// Objects made for registration by the host itself (no library).
    bool builtin = false;

    std::vector<MTypeId> nodeTypes;
    std::vector<MTypeId> dataTypes;
    std::vector<std::string> commands;
    std::vector<std::string> uiProcedures;
};

/// Loads a plug-in library by path (or by name, searched in MAYA_PLUG_IN_PATH) and runs its initializePlugin.
/// Fails with a clear message when the file is missing, has no entry points, or its initializePlugin fails or
/// throws; registrations made before such a failure are removed again. `loadedName` receives its name.
MStatus LoadPlugin(const std::string& pathOrName, std::string* loadedName);
/// Runs uninitializePlugin and removes what the plug-in left registered. Refuses (kFailure) while nodes of its
/// types exist, unless force. The library stays mapped: objects it made may still be referenced.
MStatus UnloadPlugin(const std::string& nameOrPath, bool force);
/// The MObject of a loaded plug-in (for MFnPlugin).
MObject PluginObject(Plugin* plugin);

} // namespace MayaHost
