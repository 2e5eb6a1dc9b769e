// The check a node's compute makes of the values it is about to read: values set from outside (scripts, scene
// files, groom templates, connections) that the node's operator cannot use are found before they reach it.
#pragma once

#include <maya/MDataBlock.h>
#include <maya/MObject.h>

#include <string>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Looks at the numeric inputs that affect output on the node, in their order: numbers, numeric compounds, units,
/// enumerations and the entries of ramps. Answers the first unusable one as a warning text that names the plug and
/// the value ("curl.magnitude: the value inf is not a finite number"): a number that is not finite, a fractional
/// number beyond a magnitude of one million, one outside the attribute's hard limits (which only a data-block write
/// can leave there) or an enumeration value without a field.
/// Answers an empty text when every value is usable. Reads the values through the data block; a read that fails
/// counts as usable.
std::string FindUnusableInputValue(const MObject& node, const MObject& output, MDataBlock& data);

/// The same judgement over every writable attribute of the node, for a node whose attributes reach its output
/// through its own dirty handling rather than declared dependencies (the nodes that start a groom).
std::string FindUnusableAttributeValue(const MObject& node, MDataBlock& data);

/// Logs the one warning of a compute that leaves its output as it was because of a value: the node's name, the
/// reason (which starts with the attribute: "count: the value ...") and the outcome, as
/// "propagation1.count: the value 2147483647 would need ...; the input passes through unchanged".
void WarnUnusableInputValue(const MObject& node, const std::string& reason, const char* outcome);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
