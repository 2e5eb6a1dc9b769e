// The names that MEL and scene files give to numeric, data and unit types ("double", "float3", "doubleArray",
// "doubleAngle"), as addAttr -at/-dt, setAttr -type and getAttr -type use them.
#pragma once

#include <string>

#include <maya/MFnData.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnUnitAttribute.h>

namespace MayaHost
{

/// The name of a numeric type, single ("double") or compound ("float3"); null for a type without one (kAddr).
const char* NumericTypeName(MFnNumericData::Type type);
/// The numeric type a name stands for; false (type unchanged) for an unknown name.
bool NumericTypeFromName(const std::string& name, MFnNumericData::Type& type);

/// The name of a built-in data type that attributes are declared with ("string", "Int32Array", "mesh"); null for
/// other types (numeric, component list, plug-in data).
const char* DataTypeName(MFnData::Type type);
/// The data type a name stands for; false (type unchanged) for an unknown name.
bool DataTypeFromName(const std::string& name, MFnData::Type& type);

/// The attribute type name of a unit attribute: "doubleAngle", "doubleLinear" or "time".
const char* UnitTypeName(MFnUnitAttribute::Type type);
/// The unit type an attribute type name stands for; false (type unchanged) for an unknown name.
bool UnitTypeFromName(const std::string& name, MFnUnitAttribute::Type& type);

} // namespace MayaHost
