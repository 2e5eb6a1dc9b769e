// Turning selection text into selection items and back: node names with wildcards, DAG paths, plugs
// ("node.attr[2].child") and components ("shape.vtx[1:3]", "curve.cv[0]").
#pragma once

#include <string>
#include <vector>

#include <maya/MPlug.h>
#include <maya/MStatus.h>

#include "StandIns/Maya/src/graph/Scene.h"
#include "StandIns/Maya/src/graph/SelectionItem.h"

namespace MayaHost
{

/// How a name that several nodes have is taken.
enum class NameMatching
{
    /// It names nothing ("More than one object matches name"), as object arguments of commands take it.
    kOne,
    /// It names each of them, as listing (ls) takes it.
    kEvery,
    /// As kEvery, and wildcards without a namespace match the nodes of every namespace (ls -recursive).
    kEveryNamespace
};

/// Appends the items the text names; kInvalidParameter when none ("No object matches name: ...") or, by
/// `matching`, several do ("More than one object matches name: ..."). Wildcards ("*", "?") match names.
MStatus ResolveSelectionString(Scene& scene, const std::string& text, std::vector<SelectionItem>& out,
                               NameMatching matching = NameMatching::kOne);
/// The one node a name or DAG path names, with the path it gave (empty for a plain name or a dependency node).
/// Fails with "No object matches name: ..." or "More than one object matches name: ...".
MStatus ResolveNodeName(Scene& scene, const std::string& name, NameMatch& match);
/// Resolves a plug name ("node.attr", "node.a[3].b"); a null plug and a failure when it names none.
MStatus ResolvePlugName(Scene& scene, const std::string& text, MPlug& plug);
/// Resolves the attribute part of a plug name (".a[3].b") on a node; a null plug and a failure when it names none.
MStatus ResolveNodePlug(Node& node, const std::string& attributes, MPlug& plug);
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
