// Loading and unloading plug-in libraries.
#include "StandIns/Maya/src/graph/Plugin.h"
#include "StandIns/Maya/src/graph/GuardedCall.h"
#include "StandIns/Maya/src/render/Viewport.h"

#include <maya/MHostMel.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include <maya/MGlobal.h>
#include <maya/MSceneMessage.h>

#include "StandIns/Maya/src/graph/Contexts.h"
#include "StandIns/Maya/src/graph/MessageCenter.h"
#include "StandIns/Maya/src/graph/Notify.h"
#include "StandIns/Maya/src/graph/ScriptRunner.h"
#include "StandIns/Maya/src/graph/Session.h"

namespace MayaHost
{
namespace
{
bool IsFile(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// What a plug-in function that threw fails with; the exception's text goes to `text`.
auto Failure(std::string& text)
{
    return [&text](const char* what)
    {
        text = ExceptionText(what);
        return MStatus(MS::kFailure, text);
    };
}

std::string BaseName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    if (name.size() > 3 && name.compare(0, 3, "lib") == 0)
        name = name.substr(3);
    return name;
}

std::string Resolve(const std::string& pathOrName)
{
    if (IsFile(pathOrName))
    {
        char* real = ::realpath(pathOrName.c_str(), nullptr);
        std::string resolved = real ? real : pathOrName;
        std::free(real);
        return resolved;
    }
    if (pathOrName.find('/') != std::string::npos)
        return std::string();
    const char* env = std::getenv("MAYA_PLUG_IN_PATH");
    std::string folders = env ? env : "";
    std::size_t start = 0;
    while (start <= folders.size())
    {
        std::size_t end = folders.find(':', start);
        std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty())
            for (const std::string& candidate : {pathOrName, pathOrName + ".so", "lib" + pathOrName + ".so"})
            {
                std::string full = folder + "/" + candidate;
                if (IsFile(full))
                    return Resolve(full);
            }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::string();
}

void Forget(Session& session, Plugin& plugin)
{
    session.retiredCommands.clear();
    for (const auto& id : plugin.nodeTypes)
        session.deregisterNodeType(id);
    for (const auto& id : plugin.dataTypes)
        session.deregisterDataType(id);
    for (const auto& name : plugin.commands)
        session.deregisterCommand(name);
    auto& recorded = session.recorded;
    for (const auto& r : recorded)
        if (r.plugin == &plugin && r.kind == "context")
        {
            MHostDeregisterMelProcedure(MString(r.name.c_str()));
            Contexts::Get().removeMadeBy(r.name);
        }
        else if (r.plugin == &plugin && r.kind == "toolCommand")
            session.deregisterCommand(r.name);
    recorded.erase(std::remove_if(recorded.begin(), recorded.end(),
                                  [&](const RecordedRegistration& r) { return r.plugin == &plugin; }),
                   recorded.end());
    auto& translators = session.fileTranslators;
    translators.erase(std::remove_if(translators.begin(), translators.end(),
                                     [&](const FileTranslatorType& t) { return t.plugin == &plugin; }),
                      translators.end());
    plugin.nodeTypes.clear();
    plugin.dataTypes.clear();
    plugin.commands.clear();
}

/// Runs the plug-in's user-interface procedure of registerUI: the creation (or deletion) procedure, or in batch
/// mode the batch one. An empty name runs nothing; a failing procedure shows its error and changes nothing else.
void RunUiProcedure(Session& session, const Plugin& plugin, bool creation)
{
    if (plugin.uiProcedures.size() != 4)
        return;
    const bool batch = MGlobal::mayaState() == MGlobal::kBatch;
    const std::string& procedure = plugin.uiProcedures[(creation ? 0 : 1) + (batch ? 2 : 0)];
    if (!procedure.empty())
        session.scripts().execute(procedure, nullptr, false, false);
}

using EntryPoint = MStatus (*)(MObject);

/// An entry point by its C name, or by its C++ name when the plug-in defined it without C linkage.
EntryPoint FindEntryPoint(void* handle, const char* name, const char* cplusplusName)
{
    void* symbol = ::dlsym(handle, name);
    if (!symbol)
        symbol = ::dlsym(handle, cplusplusName);
    return reinterpret_cast<EntryPoint>(symbol);
}

} // namespace

MObject PluginObject(Plugin* plugin)
{
    return plugin ? MObject(plugin->shared_from_this()) : MObject();
}

MStatus LoadPlugin(const std::string& pathOrName, std::string* loadedName)
{
    Session& session = Session::Get();
    std::string path = Resolve(pathOrName);
    if (path.empty())
        return MStatus(MS::kNotFound, "Plug-in, \"" + pathOrName + "\", was not found on MAYA_PLUG_IN_PATH.");
    if (Plugin* existing = session.findPlugin(path))
    {
        if (existing->loaded)
        {
            if (loadedName)
                *loadedName = existing->name;
            return MS::kSuccess;
        }
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* error = ::dlerror();
        return MStatus(MS::kFailure, "Unable to dynamically load : " + path + "\n" + (error ? error : ""));
    }
    EntryPoint initialize = FindEntryPoint(handle, "initializePlugin", "_Z16initializePlugin7MObject");
    EntryPoint uninitialize = FindEntryPoint(handle, "uninitializePlugin", "_Z18uninitializePlugin7MObject");
    if (!initialize)
    {
        ::dlclose(handle);
        return MStatus(MS::kFailure, "The plug-in " + path + " has no initializePlugin function");
    }
    Plugin* plugin = session.findPlugin(path);
    if (!plugin)
    {
        session.plugins().push_back(std::make_shared<Plugin>());
        plugin = session.plugins().back().get();
    }
    plugin->path = path;
    plugin->name = BaseName(path);
    plugin->handle = handle;
    plugin->initialize = initialize;
    plugin->uninitialize = uninitialize;

    MStringArray strings;
    strings.append(MString(path.c_str()));
    strings.append(MString(plugin->name.c_str()));
    Notify::SceneStringArray(MSceneMessage::kBeforePluginLoad, strings);

    Plugin* previous = session.activePlugin;
    session.activePlugin = plugin;
    std::string failure;
    MStatus status = GuardedCall([&] { return initialize(PluginObject(plugin)); }, Failure(failure));
    session.activePlugin = previous;
    if (!status)
    {
        Forget(session, *plugin);
        std::string message = "initializePlugin function failed (" + plugin->name + ")";
        if (!failure.empty())
            message += ": " + failure;
        else if (status.errorString() != MStatus(status.statusCode()).errorString())
            message += ": " + std::string(status.errorString().asChar());
        return MStatus(MS::kFailure, message);
    }
    plugin->loaded = true;
    if (loadedName)
        *loadedName = plugin->name;
    RunUiProcedure(session, *plugin, true);
    Notify::SceneStringArray(MSceneMessage::kAfterPluginLoad, strings);
    return MS::kSuccess;
}

namespace
{
/// A manipulator a tool made (scene files leave it out; the tool deletes it).
bool IsToolManipulator(const Node& node)
{
    return node.doNotWrite &&
           (node.type->apiType == MFn::kPluginManipulatorNode || node.type->apiType == MFn::kPluginManipContainer);
}
} // namespace

MStatus UnloadPlugin(const std::string& nameOrPath, bool force)
{
    Session& session = Session::Get();
    Plugin* plugin = session.findPlugin(nameOrPath);
    if (!plugin)
    {
        std::string resolved = Resolve(nameOrPath);
        plugin = resolved.empty() ? nullptr : session.findPlugin(resolved);
    }
    if (!plugin || !plugin->loaded)
        return MStatus(MS::kNotFound, "Plug-in \"" + nameOrPath + "\" is not loaded");
    if (!force)
        for (const auto& node : session.scene().nodes())
            for (const auto& id : plugin->nodeTypes)
                if (node->type->id == id && node->type->plugin == plugin && !IsToolManipulator(*node))
                    return MStatus(MS::kFailure, "Plug-in \"" + plugin->name +
                                                     "\" is still in use: nodes of its types exist (" + node->name +
                                                     ")");
    // The plug-in's tools go first: their clean-up deletes the manipulators they keep.
    for (const auto& r : std::vector<RecordedRegistration>(session.recorded))
        if (r.plugin == plugin && r.kind == "context")
            Contexts::Get().removeMadeBy(r.name);
    // Objects of the plug-in held by the undo queue and the viewport's overrides go with it.
    session.scene().undoQueue().flush();
    Viewport::Get().reset();
    MStringArray strings;
    strings.append(MString(plugin->path.c_str()));
    strings.append(MString(plugin->name.c_str()));
    Notify::SceneStringArray(MSceneMessage::kBeforePluginUnload, strings);
    if (force)
    {
        std::vector<NodePtr> doomed;
        for (const auto& node : session.scene().nodes())
            if (node->type->plugin == plugin)
                doomed.push_back(node);
        for (const auto& node : doomed)
        {
            session.scene().disconnectAll(node.get());
            session.scene().withdrawNode(node);
        }
    }
    RunUiProcedure(session, *plugin, false);
    Plugin* previous = session.activePlugin;
    session.activePlugin = plugin;
    MStatus status;
    std::string failure;
    if (plugin->uninitialize)
        status = GuardedCall([&] { return plugin->uninitialize(PluginObject(plugin)); }, Failure(failure));
    session.activePlugin = previous;
    if (!status)
    {
        std::string message = "uninitializePlugin function failed (" + plugin->name + ")";
        if (!failure.empty())
            message += ": " + failure;
        return MStatus(MS::kFailure, message);
    }
    if (!plugin->nodeTypes.empty() || !plugin->dataTypes.empty() || !plugin->commands.empty())
        session.displayWarning("Plug-in \"" + plugin->name + "\" left registrations behind; they are removed.");
    Forget(session, *plugin);
    plugin->loaded = false;
    Notify::SceneStringArray(MSceneMessage::kAfterPluginUnload, strings);
    return MS::kSuccess;
}

} // namespace MayaHost

MObject MHostCreatePlugin(const MString& name, const MString& vendor, const MString& version)
{
    using namespace MayaHost;
    Session& session = Session::Get();
    std::string text = name.asChar();
    if (text.empty())
        return MObject();
    if (Plugin* existing = session.findPlugin(text))
        if (existing->loaded)
            return PluginObject(existing);
    auto plugin = std::make_shared<Plugin>();
    plugin->name = text;
    plugin->vendor = vendor.asChar();
    plugin->version = version.asChar();
    plugin->loaded = true;
    session.plugins().push_back(plugin);
    return PluginObject(plugin.get());
}
