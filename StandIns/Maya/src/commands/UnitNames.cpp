// Unit names: one table per unit kind, the short name of a unit first and its full name (if any) right after.
#include "StandIns/Maya/src/commands/UnitNames.h"

#include <utility>
#include <vector>

namespace MayaHost
{
namespace
{
template <typename Unit>
using UnitTable = std::vector<std::pair<const char*, Unit>>;

template <typename Unit>
const UnitTable<Unit>& Units();

template <>
const UnitTable<MDistance::Unit>& Units()
{
    static const UnitTable<MDistance::Unit> units = {
        {"mm", MDistance::kMillimeters}, {"millimeter", MDistance::kMillimeters},
        {"cm", MDistance::kCentimeters}, {"centimeter", MDistance::kCentimeters},
        {"m", MDistance::kMeters},       {"meter", MDistance::kMeters},
        {"km", MDistance::kKilometers},  {"kilometer", MDistance::kKilometers},
        {"in", MDistance::kInches},      {"inch", MDistance::kInches},
        {"ft", MDistance::kFeet},        {"foot", MDistance::kFeet},
        {"yd", MDistance::kYards},       {"yard", MDistance::kYards},
        {"mi", MDistance::kMiles},       {"mile", MDistance::kMiles}};
    return units;
}

template <>
const UnitTable<MAngle::Unit>& Units()
{
    static const UnitTable<MAngle::Unit> units = {{"deg", MAngle::kDegrees},    {"degree", MAngle::kDegrees},
                                                  {"rad", MAngle::kRadians},    {"radian", MAngle::kRadians},
                                                  {"min", MAngle::kAngMinutes}, {"sec", MAngle::kAngSeconds}};
    return units;
}

template <>
const UnitTable<MTime::Unit>& Units()
{
    static const UnitTable<MTime::Unit> units = {
        {"film", MTime::kFilm},       {"game", MTime::kGames},           {"pal", MTime::kPALFrame},
        {"ntsc", MTime::kNTSCFrame},  {"show", MTime::kShowScan},        {"palf", MTime::kPALField},
        {"ntscf", MTime::kNTSCField}, {"hour", MTime::kHours},           {"min", MTime::kMinutes},
        {"sec", MTime::kSeconds},     {"millisec", MTime::kMilliseconds}};
    return units;
}

template <typename Unit>
std::string NameOf(Unit unit, bool fullName)
{
    const UnitTable<Unit>& units = Units<Unit>();
    for (std::size_t i = 0; i < units.size(); ++i)
        if (units[i].second == unit)
            return fullName && i + 1 < units.size() && units[i + 1].second == unit ? units[i + 1].first
                                                                                   : units[i].first;
    return std::string();
}

template <typename Unit>
bool FromName(const std::string& name, Unit& unit)
{
    for (const auto& u : Units<Unit>())
        if (name == u.first)
        {
            unit = u.second;
            return true;
        }
    return false;
}
} // namespace

std::string UnitName(MDistance::Unit unit, bool fullName)
{
    return NameOf(unit, fullName);
}
std::string UnitName(MAngle::Unit unit, bool fullName)
{
    return NameOf(unit, fullName);
}
std::string UnitName(MTime::Unit unit, bool fullName)
{
    return NameOf(unit, fullName);
}

bool UnitFromName(const std::string& name, MDistance::Unit& unit)
{
    return FromName(name, unit);
}
bool UnitFromName(const std::string& name, MAngle::Unit& unit)
{
    return FromName(name, unit);
}
bool UnitFromName(const std::string& name, MTime::Unit& unit)
{
    return FromName(name, unit);
}

} // namespace MayaHost
