// What a renderer plug-in gives the renderer: its entry point NodeLoader fills one node-library record per node
// type (its kind, name, version and methods) and answers false past its last type. The methods of a procedural
// shape make the nodes the procedural expands to.
#pragma once

#include "ai/AiTypes.h"

#include <cstdint>

/// Node kinds of the records.
constexpr int AI_NODE_SHAPE_PROCEDURAL = 0x0100;

/// The methods every node type has; any may be null.
struct AtCommonMethods
{
    void (*PluginInitialize)(void** pluginData);
    void (*PluginCleanup)(void* pluginData);
    /// Declares the type's parameters (AiNodeParam...).
    void (*Parameters)(AtList* params, AtNodeEntry* nentry);
    void (*Initialize)(AtNode* node);
    void (*Update)(AtNode* node);
    void (*Finish)(AtNode* node);
};

/// The methods of a procedural shape: Init (1 on success) gets the node and a slot for its user data, NumNodes
/// says how many nodes GetNode is then asked for, Cleanup (1 on success) ends the expansion.
struct AtProceduralNodeMethods
{
    int (*Init)(AtNode* node, void** userData);
    int (*Cleanup)(const AtNode* node, void* userData);
    int (*NumNodes)(const AtNode* node, void* userData);
    AtNode* (*GetNode)(const AtNode* node, void* userData, int i);
};

struct AtNodeMethods
{
    const AtCommonMethods* cmethods;
    /// The kind's own methods: an AtProceduralNodeMethods for a procedural shape.
    const void* dmethods;
};

constexpr int AI_MAXSIZE_VERSION = 32;

struct AtNodeLib
{
    int node_type;
    std::uint8_t output_type;
    const char* name;
    char version[AI_MAXSIZE_VERSION];
    const AtNodeMethods* methods;
};

/// The entry point a plug-in exports.
using AtNodeLoader = bool (*)(int i, AtNodeLib* node);

/// Parameter declarations for AtCommonMethods::Parameters (varoffset: -1).
AI_API void AiNodeParamStr(AtList* params, int varoffset, const char* name, const char* defaultValue);
AI_API void AiNodeParamInt(AtList* params, int varoffset, const char* name, int defaultValue);
AI_API void AiNodeParamFlt(AtList* params, int varoffset, const char* name, float defaultValue);
AI_API void AiNodeParamBool(AtList* params, int varoffset, const char* name, bool defaultValue);
