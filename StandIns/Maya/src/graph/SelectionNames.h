// Turning selection text into selection items and back: node names with wildcards, DAG paths, plugs
// ("node.attr[2].child") and components ("shape.vtx[1:3]", "curve.cv[0]").
#pragma once

#include <string>
#include <vector>

#include <maya/MPlug.h>
#include <maya/MStatus.h>

#include "StandIns/Maya/src/graph/SelectionItem.h"

namespace MayaHost
{

class Node;
class Scene;

/// Appends the items the text names; kInvalidParameter ("No object matches name: ...") when none.
MStatus ResolveSelectionString(Scene& scene, const std::string& text, std::vector<SelectionItem>& out);
/// Resolves a plug name ("node.attr", "node.a[3].b"); a null plug and a failure when it names none.
MStatus ResolvePlugName(Scene& scene, const std::string& text, MPlug& plug);
/// The names of a selection item: one per run of consecutive component indices, or with `flatten` one per
/// component (one name for other items).
std::vector<std::string> SelectionItemNames(Scene& scene, const SelectionItem& item, bool flatten = false);
/// The text of an item as selection strings give it.
std::string SelectionItemName(Scene& scene, const SelectionItem& item);
/// Whether the text matches a pattern with '*' and '?'.
bool WildcardMatch(const std::string& pattern, const std::string& text);
/// The component type of a component name ("vtx", "f", "e", "map", "cv", "ep"), kInvalid when none.
MFn::Type ComponentTypeOf(const std::string& name);
const char* ComponentName(MFn::Type type);
/// How many components of the type a shape has now; -1 when the shape does not say.
int ShapeComponentCount(Node& shape, MFn::Type type);

} // namespace MayaHost
