// The operator and parameter names of the plug-in's nodes and plugs, as the operator definitions call them: the
// names that preset keys and user-facing lists are built from.
#pragma once

#include <maya/MPlug.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// The name of the operator definition of the node type's operator type; "Other" when the type has none.
MString GetOperatorNameOfNodeType(const MTypeId& typeId);

/// The name of the operator parameter the plug's attribute stands for: the definition's parameter name when the
/// node type has an operator definition, else the name the node's own parameter table gives it. Any other plug
/// (no parameter container, an attribute that carries no parameter) gives its partial name with long attribute
/// names and no node name.
MString GetParameterNameOfPlug(const MPlug& plug);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
