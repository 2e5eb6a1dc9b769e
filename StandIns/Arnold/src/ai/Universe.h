// The recorded scene behind the renderer API: arrays, parameter definitions and values, node types, nodes and the
// default universe, with the look-ups every call of the API starts with. One scene per process, used from one
// thread at a time.
#pragma once

#include "ai.h"
#include "ai/AiHost.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

struct AtArray
{
    std::uint8_t type = AI_TYPE_NONE;
    std::uint32_t nelements = 0;
    std::uint8_t nkeys = 0;
    std::vector<unsigned char> bytes;
};

namespace ArnoldHost::Detail
{

/// The size of one element of an array type; 0 for a type arrays cannot hold.
std::size_t ElementSize(std::uint8_t type);
/// The name of a type as the text and declarations write it ("UINT", "VECTOR", ...); "NONE" for others.
const char* TypeName(std::uint8_t type);

struct ArrayDeleter
{
    void operator()(AtArray* array) const { delete array; }
};
using ArrayPointer = std::unique_ptr<AtArray, ArrayDeleter>;

/// A default value: nothing, a scalar of the parameter's type or a text (strings and enums).
using Scalar =
    std::variant<std::monostate, AtByte, int, std::uint32_t, bool, float, AtVector, std::string, void*, AtMatrix>;
/// A parameter's value: nothing yet, a scalar, a text or an array.
using Value = std::variant<std::monostate, AtByte, int, std::uint32_t, bool, float, AtVector, std::string, void*,
                           AtMatrix, ArrayPointer>;

} // namespace ArnoldHost::Detail

struct AtParamEntry
{
    std::string name;
    /// AI_TYPE_ARRAY for arrays, whose elements are of elementType.
    std::uint8_t type = AI_TYPE_NONE;
    std::uint8_t elementType = AI_TYPE_NONE;
    /// What a get answers before a set (nothing for arrays: null).
    ArnoldHost::Detail::Scalar defaultValue;
    /// The value names of an enum.
    std::vector<std::string> enumValues;
};

namespace ArnoldHost::Detail
{
using ParamDef = AtParamEntry;

struct Parameter
{
    ParamDef def;
    bool declared = false;
    Value value;
};
} // namespace ArnoldHost::Detail

struct AtNodeEntry
{
    std::string name;
    int nodeType = 0;
    std::uint8_t outputType = AI_TYPE_NONE;
    std::vector<ArnoldHost::Detail::ParamDef> params;
    const AtNodeMethods* methods = nullptr;
    bool builtIn = false;
    std::string version;
};

struct AtNode
{
    std::string name;
    const AtNodeEntry* entry = nullptr;
    const AtNode* parent = nullptr;
    /// Declared parameters and set ones, in the order they were first declared or set.
    std::vector<ArnoldHost::Detail::Parameter> params;
};

struct AtUniverse
{
    std::vector<std::unique_ptr<AtNode>> nodes;
    std::map<std::string, AtNode*> byName;
    std::unordered_set<const AtNode*> live;
    unsigned long long generatedNames = 0;
};

struct AtList
{
    AtNodeEntry* entry = nullptr;
};

namespace ArnoldHost::Detail
{

/// The default universe (every call that takes a null universe).
AtUniverse& DefaultUniverse();
/// The registered node types by name; the built-in ones are registered on first use.
std::map<std::string, std::unique_ptr<AtNodeEntry>>& Entries();
/// The registered type of that name, or null.
const AtNodeEntry* FindEntry(const std::string& name);
/// Whether the node is one of the default universe's (a node destroyed or never made is not).
bool IsLiveNode(const AtNode* node);

/// Records a message and writes warnings and errors to standard error.
void Report(Severity severity, std::string text);

/// The node's parameter of that name when it was declared or set, or null.
Parameter* FindParameter(const AtNode* node, const std::string& name);
/// The definition of the node's parameter of that name (declared or of its type), or null.
const ParamDef* FindDefinition(const AtNode* node, const std::string& name);
/// The node's parameter of that name, joining the node's list when it is a parameter of its type not set before;
/// null when the node has none.
Parameter* UseParameter(AtNode* node, const std::string& name);
/// The standard parameters of shapes (transform, visibility and shading flags), for built-in and plug-in shapes.
std::vector<ParamDef> ShapeParameters();

} // namespace ArnoldHost::Detail
