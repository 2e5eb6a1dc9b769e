// The MEL names of the linear, angular and time units, as currentUnit takes and gives them and scene files write
// them: a short name ("cm", "deg", "ntsc") and, for most units, a full one ("centimeter", "degree").
#pragma once

#include <string>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MTime.h>

namespace MayaHost
{

/// The short name of a unit, or its full name when it has one and fullName is set; empty for a unit without a
/// MEL name (time units such as k2FPS).
std::string UnitName(MDistance::Unit unit, bool fullName);
std::string UnitName(MAngle::Unit unit, bool fullName);
std::string UnitName(MTime::Unit unit, bool fullName);

/// The unit a short or full name stands for; false (unit unchanged) for an unknown name.
bool UnitFromName(const std::string& name, MDistance::Unit& unit);
bool UnitFromName(const std::string& name, MAngle::Unit& unit);
bool UnitFromName(const std::string& name, MTime::Unit& unit);

} // namespace MayaHost
