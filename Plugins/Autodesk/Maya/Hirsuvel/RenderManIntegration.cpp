// RenderMan integration at load or when RenderMan loads.
#include "Plugins/Autodesk/Maya/Hirsuvel/RenderManIntegration.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginScripts.h"

#include "NativeTools/Log.h"

#include <maya/MFnPlugin.h>
#include <maya/MSceneMessage.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
const char* const RenderManPluginName = "RenderMan_for_Maya";
} // namespace

PluginLoadCallback& GetPluginLoadCallbackHolder()
{
    static PluginLoadCallback holder;
    return holder;
}

void RegisterRenderManOnPluginLoad(PluginLoadCallback& holder, std::function<void(const MStringArray&)> function)
{
    using Invoke = void (*)(const MStringArray&, void*);
    const MCallbackId id = MSceneMessage::addStringArrayCallback(MSceneMessage::kAfterPluginLoad,
                                                                 static_cast<Invoke>(&InvokeScopedCallback), &holder);
    holder.Replace(std::move(function), id);
}

void RegisterRenderManIntegration(const MStringArray& strings)
{
    if (strings.length() > 1 && strings[1] == RenderManPluginName)
    {
        RunRenderManIntegration();
    }
}

void RunRenderManIntegration()
{
    RunPluginPythonFunction("hv_prman_register", "register_hirsuvel");
    SourcePluginMelScript(L"HvUpdatePRManProcData.mel");
    ZANTIV_LOG_INFO("Initialized RenderMan (v22) translator!");
}

void SetUpRenderManIntegration()
{
    if (MFnPlugin::findPlugin(RenderManPluginName).isNull())
    {
        RegisterRenderManOnPluginLoad(GetPluginLoadCallbackHolder(), &RegisterRenderManIntegration);
    }
    else
    {
        RunRenderManIntegration();
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
