// The MEL texts of the operator stack view: its queries of the plug-in's stack procedures (echo and undo off) and
// its edits (echoed and undoable). Every node name reaches MEL as a quoted, escaped string.
#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The node's full name (its full DAG path for a DAG node) as a MEL string literal.
std::string QuotedFullName(const MObject& node);
/// The text as a MEL string literal.
std::string Quoted(const MString& text);

/// Runs "<procedure> <the node's quoted full name>"; fails as the command does.
MStatus RunStackQuery(const char* procedure, const MObject& node, MString& result);
MStatus RunStackQuery(const char* procedure, const MObject& node, MStringArray& result);
/// The same, answering an empty list when the command fails.
MStringArray RunStackQuery(const char* procedure, const MObject& node);
/// "<procedure> <the quoted name>"; an empty list when the command fails.
MStringArray RunStackQueryByName(const char* procedure, const MString& name);
/// The nodes the names name, in order; names that name nothing are left out.
std::vector<MObject> ResolveNames(const MStringArray& names);

/// Runs an edit of the scene, echoed and undoable; fails as the command does.
MStatus RunStackEdit(const std::string& text);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
