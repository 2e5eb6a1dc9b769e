// Plug-ins: loading by path, the node types their NodeLoader records give with the parameters they declare, the
// expansion of procedural nodes, and the new scene that forgets them.
#include "StandIns/Arnold/src/ai/Universe.h"

#include <dlfcn.h>

#include <cstring>

#include <exception>

namespace
{

using namespace ArnoldHost::Detail;
using ArnoldHost::Severity;

/// Past this many records a NodeLoader is taken to be broken.
constexpr int MaxNodeTypes = 1024;

std::vector<void*>& PluginHandles()
{
    static std::vector<void*> handles;
    return handles;
}

void DeclareParameter(AtList* params, const char* name, std::uint8_t type, Scalar defaultValue)
{
    if (params == nullptr || params->entry == nullptr || name == nullptr || *name == '\0')
    {
        Report(Severity::Error, "AiNodeParam: no parameter list or no name");
        return;
    }
    for (const ParamDef& def : params->entry->params)
    {
        if (def.name == name)
        {
            Report(Severity::Error,
                   "AiNodeParam: the node type " + params->entry->name + " has a parameter " + name + " already");
            return;
        }
    }
    ParamDef def;
    def.name = name;
    def.type = type;
    def.defaultValue = std::move(defaultValue);
    params->entry->params.push_back(std::move(def));
}

/// The type a record describes, its parameters declared; null with the reason for one that cannot be used.
std::unique_ptr<AtNodeEntry> EntryOf(const AtNodeLib& record, std::string& error)
{
    if (record.name == nullptr || *record.name == '\0' || record.methods == nullptr ||
        record.methods->cmethods == nullptr || record.methods->dmethods == nullptr)
    {
        error = "a node type without a name or methods";
        return nullptr;
    }
    if (record.node_type != AI_NODE_SHAPE_PROCEDURAL)
    {
        error = std::string("the node type ") + record.name + " is of a kind the stand-in does not run";
        return nullptr;
    }
    if (FindEntry(record.name) != nullptr)
    {
        error = std::string("a node type named ") + record.name + " is registered already";
        return nullptr;
    }
    auto entry = std::make_unique<AtNodeEntry>();
    entry->name = record.name;
    entry->nodeType = record.node_type;
    entry->outputType = record.output_type;
    entry->methods = record.methods;
    entry->version.assign(record.version, strnlen(record.version, sizeof record.version));
    entry->params = ShapeParameters();
    if (record.methods->cmethods->Parameters != nullptr)
    {
        AtList list{entry.get()};
        record.methods->cmethods->Parameters(&list, entry.get());
    }
    return entry;
}

bool RegisterTypes(AtNodeLoader loader, const std::string& path, std::string& error, std::vector<std::string>* types)
{
    int registered = 0;
    for (int i = 0; i < MaxNodeTypes; ++i)
    {
        AtNodeLib record{};
        if (!loader(i, &record))
        {
            break;
        }
        std::unique_ptr<AtNodeEntry> entry = EntryOf(record, error);
        if (!entry)
        {
            error = path + ": " + error;
            return false;
        }
        if (types != nullptr)
        {
            types->push_back(entry->name);
        }
        Entries()[entry->name] = std::move(entry);
        ++registered;
    }
    if (registered == 0)
    {
        error = path + " gives no node type";
        return false;
    }
    return true;
}

} // namespace

void AiNodeParamStr(AtList* params, int, const char* name, const char* defaultValue)
{
    DeclareParameter(params, name, AI_TYPE_STRING, std::string(defaultValue != nullptr ? defaultValue : ""));
}

void AiNodeParamInt(AtList* params, int, const char* name, int defaultValue)
{
    DeclareParameter(params, name, AI_TYPE_INT, defaultValue);
}

void AiNodeParamFlt(AtList* params, int, const char* name, float defaultValue)
{
    DeclareParameter(params, name, AI_TYPE_FLOAT, defaultValue);
}

void AiNodeParamBool(AtList* params, int, const char* name, bool defaultValue)
{
    DeclareParameter(params, name, AI_TYPE_BOOLEAN, defaultValue);
}

namespace ArnoldHost
{

void Reset()
{
    AtUniverse& universe = Detail::DefaultUniverse();
    universe.nodes.clear();
    universe.byName.clear();
    universe.live.clear();
    universe.generatedNames = 0;
    auto& entries = Detail::Entries();
    for (auto it = entries.begin(); it != entries.end();)
    {
        it = it->second->builtIn ? std::next(it) : entries.erase(it);
    }
    for (void* handle : PluginHandles())
    {
        ::dlclose(handle);
    }
    PluginHandles().clear();
    ClearMessages();
}

bool LoadPlugin(const std::string& path, std::string& error, std::vector<std::string>* types)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* reason = ::dlerror();
        error = reason != nullptr ? reason : path + " cannot be loaded";
        return false;
    }
    const auto loader = reinterpret_cast<AtNodeLoader>(::dlsym(handle, "NodeLoader"));
    bool registered = false;
    try
    {
        registered = loader != nullptr && RegisterTypes(loader, path, error, types);
        if (loader == nullptr)
        {
            error = path + " has no NodeLoader";
        }
    }
    catch (const std::exception& e)
    {
        error = path + ": " + e.what();
    }
    catch (...)
    {
        error = path + ": an unknown exception";
    }
    if (!registered)
    {
        ::dlclose(handle);
        return false;
    }
    PluginHandles().push_back(handle);
    return true;
}

namespace
{

bool Expand(AtNode* node, const AtProceduralNodeMethods& methods, std::vector<AtNode*>* made, std::string& error)
{
    void* userData = nullptr;
    if (methods.Init == nullptr || methods.Init(node, &userData) == 0)
    {
        error = "the procedural " + node->name + " did not initialize";
        return false;
    }
    const int count = methods.NumNodes != nullptr ? methods.NumNodes(node, userData) : 0;
    for (int i = 0; i < count && methods.GetNode != nullptr; ++i)
    {
        AtNode* child = methods.GetNode(node, userData, i);
        if (child != nullptr && made != nullptr)
        {
            made->push_back(child);
        }
    }
    if (methods.Cleanup != nullptr && methods.Cleanup(node, userData) == 0)
    {
        Detail::Report(Severity::Warning, "the procedural " + node->name + " did not clean up");
    }
    return true;
}

} // namespace

bool ExpandProcedural(AtNode* node, std::vector<AtNode*>* made, std::string& error)
{
    if (!Detail::IsLiveNode(node) || node->entry->nodeType != AI_NODE_SHAPE_PROCEDURAL)
    {
        error = "not a procedural node";
        return false;
    }
    const auto* methods = static_cast<const AtProceduralNodeMethods*>(node->entry->methods->dmethods);
    try
    {
        return Expand(node, *methods, made, error);
    }
    catch (const std::exception& e)
    {
        error = "the procedural " + node->name + " failed: " + e.what();
    }
    catch (...)
    {
        error = "the procedural " + node->name + " failed with an unknown exception";
    }
    return false;
}

} // namespace ArnoldHost
