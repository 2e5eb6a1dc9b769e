// The default universe, the registered node types with the built-in ones, parameter look-up and the message log.
#include "StandIns/Arnold/src/ai/Universe.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace ArnoldHost::Detail
{
namespace
{

ParamDef Param(const char* name, std::uint8_t type, Scalar defaultValue = {})
{
    ParamDef def;
    def.name = name;
    def.type = type;
    def.defaultValue = std::move(defaultValue);
    return def;
}

ParamDef ArrayParam(const char* name, std::uint8_t elementType)
{
    ParamDef def = Param(name, AI_TYPE_ARRAY);
    def.elementType = elementType;
    return def;
}

ParamDef EnumParam(const char* name, std::vector<std::string> values)
{
    ParamDef def = Param(name, AI_TYPE_ENUM, values.front());
    def.enumValues = std::move(values);
    return def;
}

std::unique_ptr<AtNodeEntry> BuiltIn(const char* name, std::vector<ParamDef> params)
{
    auto entry = std::make_unique<AtNodeEntry>();
    entry->name = name;
    entry->params = std::move(params);
    entry->builtIn = true;
    entry->version = AI_VERSION;
    return entry;
}

/// The curve shape: the shape parameters, then its own.
std::unique_ptr<AtNodeEntry> Curves()
{
    std::vector<ParamDef> params = ShapeParameters();
    params.push_back(ArrayParam("num_points", AI_TYPE_UINT));
    params.push_back(ArrayParam("points", AI_TYPE_VECTOR));
    params.push_back(ArrayParam("radius", AI_TYPE_FLOAT));
    params.push_back(ArrayParam("orientations", AI_TYPE_VECTOR));
    params.push_back(ArrayParam("uvs", AI_TYPE_VECTOR2));
    params.push_back(EnumParam("basis", {"bezier", "b-spline", "catmull-rom", "linear"}));
    params.push_back(EnumParam("mode", {"ribbon", "thick", "oriented"}));
    params.push_back(Param("min_pixel_width", AI_TYPE_FLOAT, 0.0f));
    return BuiltIn("curves", std::move(params));
}

struct MessageLog
{
    std::mutex mutex;
    std::vector<Message> messages;
};

MessageLog& Log()
{
    static MessageLog log;
    return log;
}

} // namespace

std::vector<ParamDef> ShapeParameters()
{
    return {ArrayParam("matrix", AI_TYPE_MATRIX),
            Param("visibility", AI_TYPE_BYTE, AtByte(AI_RAY_ALL)),
            Param("self_shadows", AI_TYPE_BOOLEAN, true),
            Param("receive_shadows", AI_TYPE_BOOLEAN, true),
            Param("opaque", AI_TYPE_BOOLEAN, true),
            Param("matte", AI_TYPE_BOOLEAN, false),
            Param("shader", AI_TYPE_NODE, static_cast<void*>(nullptr))};
}

AtUniverse& DefaultUniverse()
{
    static AtUniverse universe;
    return universe;
}

std::map<std::string, std::unique_ptr<AtNodeEntry>>& Entries()
{
    static std::map<std::string, std::unique_ptr<AtNodeEntry>> entries = []
    {
        std::map<std::string, std::unique_ptr<AtNodeEntry>> builtIn;
        builtIn["curves"] = Curves();
        // What a shape's shading group is exported as.
        builtIn["shading_group"] = BuiltIn("shading_group", {});
        return builtIn;
    }();
    return entries;
}

const AtNodeEntry* FindEntry(const std::string& name)
{
    const auto& entries = Entries();
    const auto found = entries.find(name);
    return found == entries.end() ? nullptr : found->second.get();
}

bool IsLiveNode(const AtNode* node)
{
    return node != nullptr && DefaultUniverse().live.count(node) > 0;
}

void Report(Severity severity, std::string text)
{
    if (severity != Severity::Info)
    {
        std::fprintf(stderr, "[arnold] %s: %s\n", severity == Severity::Error ? "ERROR" : "WARNING", text.c_str());
    }
    MessageLog& log = Log();
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.messages.push_back({severity, std::move(text)});
}

Parameter* FindParameter(const AtNode* node, const std::string& name)
{
    auto& params = const_cast<AtNode*>(node)->params;
    const auto found =
        std::find_if(params.begin(), params.end(), [&](const Parameter& p) { return p.def.name == name; });
    return found == params.end() ? nullptr : &*found;
}

const ParamDef* FindDefinition(const AtNode* node, const std::string& name)
{
    if (const Parameter* parameter = FindParameter(node, name))
    {
        return &parameter->def;
    }
    for (const ParamDef& def : node->entry->params)
    {
        if (def.name == name)
        {
            return &def;
        }
    }
    return nullptr;
}

Parameter* UseParameter(AtNode* node, const std::string& name)
{
    if (Parameter* parameter = FindParameter(node, name))
    {
        return parameter;
    }
    const ParamDef* def = FindDefinition(node, name);
    if (def == nullptr)
    {
        return nullptr;
    }
    node->params.push_back(Parameter{*def, false, {}});
    return &node->params.back();
}

} // namespace ArnoldHost::Detail

namespace ArnoldHost
{

std::vector<Message> Messages()
{
    Detail::MessageLog& log = Detail::Log();
    const std::lock_guard<std::mutex> lock(log.mutex);
    return log.messages;
}

std::vector<std::string> MessageTexts(Severity severity)
{
    std::vector<std::string> texts;
    for (const Message& message : Messages())
    {
        if (message.severity == severity)
        {
            texts.push_back(message.text);
        }
    }
    return texts;
}

void ClearMessages()
{
    Detail::MessageLog& log = Detail::Log();
    const std::lock_guard<std::mutex> lock(log.mutex);
    log.messages.clear();
}

} // namespace ArnoldHost
