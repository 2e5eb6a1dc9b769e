// Reading and writing plug values as the API does it: evaluation on read, internal attributes through the node's
// getInternalValue/setInternalValue, locks, and the plug names used in messages and commands.
#pragma once

#include <string>

#include <maya/MPlug.h>
#include <maya/MStatus.h>

#include "Platform/Maya/src/graph/Value.h"

namespace MayaHost
{

class Node;

/// The evaluated value of a plug. Numeric components come back as a scalar of the component type; compound
/// non-numeric plugs have no value (kInvalidParameter).
MStatus ReadPlug(const MPlug& plug, Value& out);
/// Writes a value to a plug (dirtying its dependents). Locked plugs fail with kFailure; internal attributes go
/// to the node's setInternalValue first.
MStatus WritePlug(const MPlug& plug, const Value& value);
/// A numeric value of one component.
Value NumericValue(MFnNumericData::Type type, double v);
/// "node.a[2].b" with long or short attribute names (node name optional).
std::string PlugName(const MPlug& plug, bool includeNode, bool longNames);
bool PlugIsLocked(const MPlug& plug);

} // namespace MayaHost
