// The stand-in's own calls, beside the renderer's API: a new scene, the nodes and messages recorded, the scene as
// text, and loading plug-ins and expanding procedural nodes as a render does.
//
// The text has one block per node in creation order: "<type> {", " name <name>", one line per parameter that has a
// value, in the order the parameters were first declared or set, " <name> <TYPE> <elements> <keys> <values>",
// and "}". Scalars count as one element of one key; values are separated by single spaces (vectors as x y z,
// matrices row after row), numbers in their shortest exact form, strings quoted with \" and \\ escaped, nodes by
// name ("null" for none) and other pointers as "pointer" or "null".
#pragma once

#include "ai/AiTypes.h"

#include <string>
#include <vector>

namespace ArnoldHost
{

enum class Severity
{
    Info,
    Warning,
    Error,
};

struct Message
{
    Severity severity;
    std::string text;
};

/// Destroys every node, forgets the messages and the node types of plug-ins (built-in types stay) and unloads the
/// plug-ins.
AI_API void Reset();

/// The nodes of the default universe, in creation order.
AI_API std::vector<const AtNode*> Nodes();
/// The names of the node's parameters that were declared or set, in that order.
AI_API std::vector<std::string> ParameterNames(const AtNode* node);

/// The messages since the last Reset or ClearMessages, oldest first.
AI_API std::vector<Message> Messages();
/// The texts of the messages of one severity.
AI_API std::vector<std::string> MessageTexts(Severity severity);
AI_API void ClearMessages();

/// The text of the nodes described above.
AI_API std::string DumpText();
/// Writes DumpText to the file (atomically); false with the reason when it cannot be written.
AI_API bool WriteDump(const std::string& path, std::string& error);

/// Loads a plug-in by path and registers the node types its NodeLoader gives (their names appended to types when
/// given). False with the reason when the file cannot be loaded, has no NodeLoader, or gives no type or a record
/// that cannot be used (no name, a kind other than a procedural shape, no methods, a name already registered).
AI_API bool LoadPlugin(const std::string& path, std::string& error, std::vector<std::string>* types = nullptr);

/// Expands a procedural node as a render does: Init, NumNodes, GetNode for each index, Cleanup. The nodes GetNode
/// gives are appended to made (when given). False with the reason when the node is no procedural or Init fails;
/// a failing Cleanup is reported as a warning. Exceptions the methods let through are caught and reported.
AI_API bool ExpandProcedural(AtNode* node, std::vector<AtNode*>* made, std::string& error);

} // namespace ArnoldHost
