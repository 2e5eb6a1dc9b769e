#include "Plugins/Autodesk/Maya/Hirsuvel/Private/MaxwellApiBinding.h"

#include "Maxwell/MaxwellMayaApi.h"

#include <maya/MGlobal.h>
#include <maya/MString.h>

#include <dlfcn.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

/// The full path of the loaded Maxwell plug-in; empty when it is not loaded.
MString LoadedPluginPath()
{
    int loaded = 0;
    MGlobal::executeCommand(MString("pluginInfo -q -loaded ") + MaxwellPluginName, loaded, false, false);
    MString path;
    if (loaded != 0)
    {
        MGlobal::executeCommand(MString("pluginInfo -q -path ") + MaxwellPluginName, path, false, false);
    }
    return path;
}

/// Binds the interface from the plug-in's library. The library is opened once more (by full path) and never
/// closed, so it stays loaded for as long as the interface is used, even after Maya unloads the plug-in.
::Maxwell::IMayaApi* LoadMaxwellApi()
{
    const MString path = LoadedPluginPath();
    if (path.length() == 0 || path.asChar()[0] != '/')
    {
        return nullptr;
    }
    void* library = dlopen(path.asChar(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        return nullptr;
    }
    const auto entry = reinterpret_cast<::Maxwell::GetMayaApiFunction>(dlsym(library, ::Maxwell::MayaApiEntryName));
    ::Maxwell::IMayaApi* api = nullptr;
    if (entry != nullptr)
    {
        entry(::Maxwell::MayaApiVersion, &api);
    }
    if (api == nullptr)
    {
        dlclose(library);
    }
    return api;
}

} // namespace

::Maxwell::IMayaApi* GetMaxwellApi()
{
    static ::Maxwell::IMayaApi* api = nullptr;
    if (api == nullptr)
    {
        api = LoadMaxwellApi();
        if (api == nullptr)
        {
            MGlobal::displayError("Hirsuvel cannot load Maxwell API.");
            return nullptr;
        }
        api->Initialize(true);
    }
    return api;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
