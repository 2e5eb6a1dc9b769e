// Nodes: made from a registered node type (built in: "curves"; plug-ins add theirs), holding the parameters of
// their type and the ones declared on them. A set or get of a parameter the node does not have, or of another
// type, is refused with an error message (the get then answers a zero value); nodes are named uniquely.
#pragma once

#include "ai/AiTypes.h"

#include <cstdint>

/// The stand-in has one universe: the universe arguments are not read.
///
/// A new node of the type with the name (empty: a generated one; a name
/// in use: an error message and null) and the parent procedural (may be null). Null, with an error message, for a
/// type that is not registered.
AI_API AtNode* AiNode(AtUniverse* universe, const char* nentry, const char* name = "", const AtNode* parent = nullptr);
/// Removes the node from its universe and destroys it; false for null or a node already gone.
AI_API bool AiNodeDestroy(AtNode* node);
/// The node of that name, or null.
AI_API AtNode* AiNodeLookUpByName(const AtUniverse* universe, const char* name);
AI_API const char* AiNodeGetName(const AtNode* node);
AI_API const AtNode* AiNodeGetParent(const AtNode* node);
AI_API const AtNodeEntry* AiNodeGetNodeEntry(const AtNode* node);
AI_API const AtNodeEntry* AiNodeEntryLookUp(const char* name);
AI_API const char* AiNodeEntryGetName(const AtNodeEntry* entry);
/// The type's parameter of that name, or null.
AI_API const AtParamEntry* AiNodeEntryLookUpParameter(const AtNodeEntry* entry, const char* name);
AI_API std::uint8_t AiParamGetType(const AtParamEntry* param);
/// The default of a BYTE, INT, UINT, BOOL or FLOAT parameter (zero for other types).
AI_API AtParamValue AiParamGetDefault(const AtParamEntry* param);
/// The value names of an enum parameter, in order; null past the last one.
AI_API const char* AiParamGetEnumValue(const AtParamEntry* param, int index);

/// Declares a user parameter: "<class> <type>" with class constant (one value; "constant ARRAY <type>" an array),
/// uniform (one per curve), varying or vertex (arrays), and type BYTE, INT, UINT, BOOL, FLOAT, VECTOR, VECTOR2,
/// STRING, NODE or MATRIX. False, with a warning, for a name the node has or a declaration it cannot read.
AI_API bool AiNodeDeclare(AtNode* node, const char* param, const char* declaration);
/// Whether the node has the parameter (of its type or declared).
AI_API bool AiNodeHasParameter(const AtNode* node, const char* param);

AI_API void AiNodeSetByte(AtNode* node, const char* param, AtByte value);
AI_API void AiNodeSetInt(AtNode* node, const char* param, int value);
AI_API void AiNodeSetUInt(AtNode* node, const char* param, std::uint32_t value);
AI_API void AiNodeSetBool(AtNode* node, const char* param, bool value);
AI_API void AiNodeSetFlt(AtNode* node, const char* param, float value);
AI_API void AiNodeSetVec(AtNode* node, const char* param, float x, float y, float z);
/// Strings and enums; an enum takes only one of its value names.
AI_API void AiNodeSetStr(AtNode* node, const char* param, const char* value);
/// Pointer and node parameters.
AI_API void AiNodeSetPtr(AtNode* node, const char* param, void* value);
/// A matrix parameter, or a matrix array parameter (then an array of one element and one key).
AI_API void AiNodeSetMatrix(AtNode* node, const char* param, const AtMatrix& value);
/// Hands the array to the node, which owns it from then on, also when it refuses it (an array parameter of
/// another element type): the array is then destroyed.
AI_API void AiNodeSetArray(AtNode* node, const char* param, AtArray* array);

AI_API AtByte AiNodeGetByte(const AtNode* node, const char* param);
AI_API int AiNodeGetInt(const AtNode* node, const char* param);
AI_API std::uint32_t AiNodeGetUInt(const AtNode* node, const char* param);
AI_API bool AiNodeGetBool(const AtNode* node, const char* param);
AI_API float AiNodeGetFlt(const AtNode* node, const char* param);
/// Strings and enums; "" when refused. The text lives as long as the parameter keeps its value.
AI_API const char* AiNodeGetStr(const AtNode* node, const char* param);
AI_API void* AiNodeGetPtr(const AtNode* node, const char* param);
/// A matrix parameter, or key 0 of a matrix array parameter; the identity when refused.
AI_API AtMatrix AiNodeGetMatrix(const AtNode* node, const char* param);
/// The node's array (null when it has none set); the node keeps owning it.
AI_API AtArray* AiNodeGetArray(const AtNode* node, const char* param);
