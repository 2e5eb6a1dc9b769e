// Reading and writing plug values as the API does it: evaluation on read, internal attributes through the node's
// getInternalValue/setInternalValue, locks, and the plug names used in messages and commands.
#pragma once

#include <string>

#include <maya/MPlug.h>
#include <maya/MStatus.h>

#include "StandIns/Maya/src/graph/Value.h"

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
/// "node.a[2].b" with long or short attribute names (node name optional). With the full path every compound
/// parent is named ("node.translate.translateX"); without it only the plug's own attribute and the array elements
/// its path needs ("node.translateX", "node.ramp[2].ramp_Position"). Instance-relative, the first instance of a
/// per-instance array goes without its index ("node.iog", "node.iog.og[0]", as connections in scene files name it). An
/// empty text for a null plug.
std::string PlugName(const MPlug& plug, bool includeNode, bool longNames, bool fullPath = true,
                     bool instanceRelative = false);
bool PlugIsLocked(const MPlug& plug);
/// Whether a connection between the plugs may be made or broken: kFailure, naming the plug, when the node of either
/// has its unpublished attributes locked (lockNode -lockUnpublished).
MStatus CheckConnectionChange(const MPlug& source, const MPlug& destination);

} // namespace MayaHost
