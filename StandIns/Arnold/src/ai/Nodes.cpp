// Nodes: creation and destruction, look-up, declarations, and the typed sets and gets of their parameters.
#include "StandIns/Arnold/src/ai/Universe.h"

#include <algorithm>
#include <sstream>

namespace
{

using namespace ArnoldHost::Detail;
using ArnoldHost::Severity;

std::string Quoted(const char* text)
{
    return std::string("\"") + (text != nullptr ? text : "") + "\"";
}

/// The node's parameter for a set of the type (joining its list), or null after an error message: a dead node, a
/// parameter it does not have, or one of another type (accepts tells which parameter types the set takes).
template <class Accepts>
Parameter* ForSet(AtNode* node, const char* param, const char* call, Accepts accepts)
{
    if (!IsLiveNode(node) || param == nullptr)
    {
        Report(Severity::Error, std::string(call) + ": no node or no parameter name");
        return nullptr;
    }
    const ParamDef* def = FindDefinition(node, param);
    if (def == nullptr)
    {
        Report(Severity::Error,
               std::string(call) + ": node " + Quoted(node->name.c_str()) + " has no parameter " + Quoted(param));
        return nullptr;
    }
    if (!accepts(*def))
    {
        Report(Severity::Error, std::string(call) + ": parameter " + Quoted(param) + " of node " +
                                    Quoted(node->name.c_str()) + " is of type " + TypeName(def->type));
        return nullptr;
    }
    return UseParameter(node, param);
}

/// The definition and value of the node's parameter for a get of the type, or null after an error message.
template <class Accepts>
const ParamDef* ForGet(const AtNode* node, const char* param, const char* call, Accepts accepts,
                       const Parameter** parameter)
{
    *parameter = nullptr;
    if (!IsLiveNode(node) || param == nullptr)
    {
        Report(Severity::Error, std::string(call) + ": no node or no parameter name");
        return nullptr;
    }
    const ParamDef* def = FindDefinition(node, param);
    if (def == nullptr || !accepts(*def))
    {
        Report(Severity::Error, std::string(call) + ": node " + Quoted(node->name.c_str()) +
                                    (def == nullptr ? " has no parameter " : " has no parameter of that type named ") +
                                    Quoted(param));
        return nullptr;
    }
    *parameter = FindParameter(node, param);
    return def;
}

auto OfType(std::uint8_t type)
{
    return [type](const ParamDef& def) { return def.type == type; };
}

template <class T>
void SetScalar(AtNode* node, const char* param, std::uint8_t type, T value, const char* call)
{
    if (Parameter* parameter = ForSet(node, param, call, OfType(type)))
    {
        parameter->value = value;
    }
}

template <class T>
T GetScalar(const AtNode* node, const char* param, std::uint8_t type, const char* call)
{
    const Parameter* parameter = nullptr;
    const ParamDef* def = ForGet(node, param, call, OfType(type), &parameter);
    if (def == nullptr)
    {
        return T{};
    }
    if (parameter != nullptr && std::holds_alternative<T>(parameter->value))
    {
        return std::get<T>(parameter->value);
    }
    return std::holds_alternative<T>(def->defaultValue) ? std::get<T>(def->defaultValue) : T{};
}

bool IsMatrixArray(const ParamDef& def)
{
    return def.type == AI_TYPE_ARRAY && def.elementType == AI_TYPE_MATRIX;
}

/// Reads "<class> [ARRAY] <type>"; false for anything else.
bool ParseDeclaration(const std::string& declaration, ParamDef& def)
{
    std::istringstream words(declaration);
    std::string category, type, extra;
    words >> category >> type;
    const bool constantArray = category == "constant" && type == "ARRAY";
    if (constantArray)
    {
        words >> type;
    }
    if (words >> extra)
    {
        return false;
    }
    static const std::pair<const char*, std::uint8_t> types[] = {
        {"BYTE", AI_TYPE_BYTE},   {"INT", AI_TYPE_INT},       {"UINT", AI_TYPE_UINT},       {"BOOL", AI_TYPE_BOOLEAN},
        {"FLOAT", AI_TYPE_FLOAT}, {"VECTOR", AI_TYPE_VECTOR}, {"VECTOR2", AI_TYPE_VECTOR2}, {"STRING", AI_TYPE_STRING},
        {"NODE", AI_TYPE_NODE},   {"MATRIX", AI_TYPE_MATRIX}};
    std::uint8_t code = AI_TYPE_NONE;
    for (const auto& [name, value] : types)
    {
        code = type == name ? value : code;
    }
    const bool perElement = category == "uniform" || category == "varying" || category == "vertex";
    if (code == AI_TYPE_NONE || !(perElement || category == "constant"))
    {
        return false;
    }
    if (perElement || constantArray)
    {
        def.type = AI_TYPE_ARRAY;
        def.elementType = code;
        return ElementSize(code) > 0;
    }
    def.type = code;
    return true;
}

} // namespace

AtNode* AiNode(AtUniverse*, const char* nentry, const char* name, const AtNode* parent)
{
    AtUniverse& scene = DefaultUniverse();
    const AtNodeEntry* entry = nentry != nullptr ? FindEntry(nentry) : nullptr;
    if (entry == nullptr)
    {
        Report(Severity::Error, "AiNode: no node type named " + Quoted(nentry));
        return nullptr;
    }
    std::string unique = name != nullptr ? name : "";
    while (unique.empty())
    {
        const std::string candidate = entry->name + "_" + std::to_string(++scene.generatedNames);
        unique = scene.byName.count(candidate) > 0 ? "" : candidate;
    }
    if (scene.byName.count(unique) > 0)
    {
        Report(Severity::Error, "AiNode: a node named " + Quoted(unique.c_str()) + " exists already");
        return nullptr;
    }
    auto node = std::make_unique<AtNode>();
    node->name = unique;
    node->entry = entry;
    node->parent = parent;
    AtNode* made = node.get();
    scene.nodes.push_back(std::move(node));
    scene.byName[unique] = made;
    scene.live.insert(made);
    return made;
}

bool AiNodeDestroy(AtNode* node)
{
    AtUniverse& scene = DefaultUniverse();
    if (!IsLiveNode(node))
    {
        return false;
    }
    scene.byName.erase(node->name);
    scene.live.erase(node);
    for (auto it = scene.nodes.begin(); it != scene.nodes.end(); ++it)
    {
        if (it->get() == node)
        {
            scene.nodes.erase(it);
            break;
        }
    }
    return true;
}

AtNode* AiNodeLookUpByName(const AtUniverse*, const char* name)
{
    const AtUniverse& scene = DefaultUniverse();
    const auto found = name != nullptr ? scene.byName.find(name) : scene.byName.end();
    return found == scene.byName.end() ? nullptr : found->second;
}

const char* AiNodeGetName(const AtNode* node)
{
    return IsLiveNode(node) ? node->name.c_str() : "";
}

const AtNode* AiNodeGetParent(const AtNode* node)
{
    return IsLiveNode(node) ? node->parent : nullptr;
}

const AtNodeEntry* AiNodeGetNodeEntry(const AtNode* node)
{
    return IsLiveNode(node) ? node->entry : nullptr;
}

const AtNodeEntry* AiNodeEntryLookUp(const char* name)
{
    return name != nullptr ? FindEntry(name) : nullptr;
}

const char* AiNodeEntryGetName(const AtNodeEntry* entry)
{
    return entry != nullptr ? entry->name.c_str() : "";
}

bool AiNodeDeclare(AtNode* node, const char* param, const char* declaration)
{
    if (!IsLiveNode(node) || param == nullptr || *param == '\0')
    {
        Report(Severity::Warning, "AiNodeDeclare: no node or no parameter name");
        return false;
    }
    if (FindDefinition(node, param) != nullptr)
    {
        Report(Severity::Warning,
               "AiNodeDeclare: node " + Quoted(node->name.c_str()) + " has a parameter " + Quoted(param) + " already");
        return false;
    }
    ParamDef def;
    def.name = param;
    if (declaration == nullptr || !ParseDeclaration(declaration, def))
    {
        Report(Severity::Warning, "AiNodeDeclare: " + Quoted(declaration) + " is no declaration");
        return false;
    }
    node->params.push_back(Parameter{std::move(def), true, {}});
    return true;
}

bool AiNodeHasParameter(const AtNode* node, const char* param)
{
    return IsLiveNode(node) && param != nullptr && FindDefinition(node, param) != nullptr;
}

void AiNodeSetByte(AtNode* node, const char* param, AtByte value)
{
    SetScalar(node, param, AI_TYPE_BYTE, value, "AiNodeSetByte");
}

void AiNodeSetInt(AtNode* node, const char* param, int value)
{
    SetScalar(node, param, AI_TYPE_INT, value, "AiNodeSetInt");
}

void AiNodeSetUInt(AtNode* node, const char* param, std::uint32_t value)
{
    SetScalar(node, param, AI_TYPE_UINT, value, "AiNodeSetUInt");
}

void AiNodeSetBool(AtNode* node, const char* param, bool value)
{
    SetScalar(node, param, AI_TYPE_BOOLEAN, value, "AiNodeSetBool");
}

void AiNodeSetFlt(AtNode* node, const char* param, float value)
{
    SetScalar(node, param, AI_TYPE_FLOAT, value, "AiNodeSetFlt");
}

void AiNodeSetVec(AtNode* node, const char* param, float x, float y, float z)
{
    SetScalar(node, param, AI_TYPE_VECTOR, AtVector(x, y, z), "AiNodeSetVec");
}

void AiNodeSetStr(AtNode* node, const char* param, const char* value)
{
    const auto isText = [](const ParamDef& def) { return def.type == AI_TYPE_STRING || def.type == AI_TYPE_ENUM; };
    Parameter* parameter = ForSet(node, param, "AiNodeSetStr", isText);
    if (parameter == nullptr)
    {
        return;
    }
    const std::string text = value != nullptr ? value : "";
    const auto& names = parameter->def.enumValues;
    if (parameter->def.type == AI_TYPE_ENUM && std::find(names.begin(), names.end(), text) == names.end())
    {
        Report(Severity::Error, "AiNodeSetStr: " + Quoted(text.c_str()) + " is no value of the enum " + Quoted(param) +
                                    " of node " + Quoted(node->name.c_str()));
        return;
    }
    parameter->value = text;
}

void AiNodeSetPtr(AtNode* node, const char* param, void* value)
{
    const auto isPointer = [](const ParamDef& def) { return def.type == AI_TYPE_POINTER || def.type == AI_TYPE_NODE; };
    if (Parameter* parameter = ForSet(node, param, "AiNodeSetPtr", isPointer))
    {
        parameter->value = value;
    }
}

void AiNodeSetMatrix(AtNode* node, const char* param, const AtMatrix& value)
{
    const auto isMatrix = [](const ParamDef& def) { return def.type == AI_TYPE_MATRIX || IsMatrixArray(def); };
    Parameter* parameter = ForSet(node, param, "AiNodeSetMatrix", isMatrix);
    if (parameter == nullptr)
    {
        return;
    }
    if (parameter->def.type == AI_TYPE_MATRIX)
    {
        parameter->value = value;
        return;
    }
    parameter->value = ArrayPointer(AiArrayConvert(1, 1, AI_TYPE_MATRIX, &value));
}

void AiNodeSetArray(AtNode* node, const char* param, AtArray* array)
{
    ArrayPointer owned(array);
    if (array == nullptr)
    {
        Report(Severity::Error, std::string("AiNodeSetArray: no array for ") + Quoted(param));
        return;
    }
    const auto holds = [array](const ParamDef& def)
    { return def.type == AI_TYPE_ARRAY && def.elementType == array->type; };
    if (Parameter* parameter = ForSet(node, param, "AiNodeSetArray", holds))
    {
        parameter->value = std::move(owned);
    }
}

AtByte AiNodeGetByte(const AtNode* node, const char* param)
{
    return GetScalar<AtByte>(node, param, AI_TYPE_BYTE, "AiNodeGetByte");
}

int AiNodeGetInt(const AtNode* node, const char* param)
{
    return GetScalar<int>(node, param, AI_TYPE_INT, "AiNodeGetInt");
}

std::uint32_t AiNodeGetUInt(const AtNode* node, const char* param)
{
    return GetScalar<std::uint32_t>(node, param, AI_TYPE_UINT, "AiNodeGetUInt");
}

bool AiNodeGetBool(const AtNode* node, const char* param)
{
    return GetScalar<bool>(node, param, AI_TYPE_BOOLEAN, "AiNodeGetBool");
}

float AiNodeGetFlt(const AtNode* node, const char* param)
{
    return GetScalar<float>(node, param, AI_TYPE_FLOAT, "AiNodeGetFlt");
}

const char* AiNodeGetStr(const AtNode* node, const char* param)
{
    const auto isText = [](const ParamDef& def) { return def.type == AI_TYPE_STRING || def.type == AI_TYPE_ENUM; };
    const Parameter* parameter = nullptr;
    const ParamDef* def = ForGet(node, param, "AiNodeGetStr", isText, &parameter);
    if (def == nullptr)
    {
        return "";
    }
    if (parameter != nullptr && std::holds_alternative<std::string>(parameter->value))
    {
        return std::get<std::string>(parameter->value).c_str();
    }
    return std::holds_alternative<std::string>(def->defaultValue) ? std::get<std::string>(def->defaultValue).c_str()
                                                                  : "";
}

void* AiNodeGetPtr(const AtNode* node, const char* param)
{
    const auto isPointer = [](const ParamDef& def) { return def.type == AI_TYPE_POINTER || def.type == AI_TYPE_NODE; };
    const Parameter* parameter = nullptr;
    if (ForGet(node, param, "AiNodeGetPtr", isPointer, &parameter) == nullptr || parameter == nullptr)
    {
        return nullptr;
    }
    return std::holds_alternative<void*>(parameter->value) ? std::get<void*>(parameter->value) : nullptr;
}

AtMatrix AiNodeGetMatrix(const AtNode* node, const char* param)
{
    const auto isMatrix = [](const ParamDef& def) { return def.type == AI_TYPE_MATRIX || IsMatrixArray(def); };
    const Parameter* parameter = nullptr;
    if (ForGet(node, param, "AiNodeGetMatrix", isMatrix, &parameter) == nullptr || parameter == nullptr)
    {
        return AtMatrix();
    }
    if (std::holds_alternative<AtMatrix>(parameter->value))
    {
        return std::get<AtMatrix>(parameter->value);
    }
    const auto* array = std::get_if<ArrayPointer>(&parameter->value);
    return array != nullptr && *array && (*array)->nelements > 0 ? AiArrayGetMtx(array->get(), 0) : AtMatrix();
}

AtArray* AiNodeGetArray(const AtNode* node, const char* param)
{
    const auto isArray = [](const ParamDef& def) { return def.type == AI_TYPE_ARRAY; };
    const Parameter* parameter = nullptr;
    if (ForGet(node, param, "AiNodeGetArray", isArray, &parameter) == nullptr || parameter == nullptr)
    {
        return nullptr;
    }
    const auto* array = std::get_if<ArrayPointer>(&parameter->value);
    return array != nullptr ? array->get() : nullptr;
}

const AtParamEntry* AiNodeEntryLookUpParameter(const AtNodeEntry* entry, const char* name)
{
    if (entry == nullptr || name == nullptr)
    {
        return nullptr;
    }
    for (const ParamDef& def : entry->params)
    {
        if (def.name == name)
        {
            return &def;
        }
    }
    return nullptr;
}

std::uint8_t AiParamGetType(const AtParamEntry* param)
{
    return param != nullptr ? param->type : std::uint8_t(AI_TYPE_NONE);
}

AtParamValue AiParamGetDefault(const AtParamEntry* param)
{
    AtParamValue value{};
    if (param == nullptr)
    {
        return value;
    }
    std::visit(
        [&](const auto& scalar)
        {
            using T = std::decay_t<decltype(scalar)>;
            if constexpr (std::is_same_v<T, AtByte>)
                value.BYTE = scalar;
            else if constexpr (std::is_same_v<T, int>)
                value.INT = scalar;
            else if constexpr (std::is_same_v<T, std::uint32_t>)
                value.UINT = scalar;
            else if constexpr (std::is_same_v<T, bool>)
                value.BOOL = scalar;
            else if constexpr (std::is_same_v<T, float>)
                value.FLT = scalar;
        },
        param->defaultValue);
    return value;
}

const char* AiParamGetEnumValue(const AtParamEntry* param, int index)
{
    if (param == nullptr || index < 0 || std::size_t(index) >= param->enumValues.size())
    {
        return nullptr;
    }
    return param->enumValues[std::size_t(index)].c_str();
}
