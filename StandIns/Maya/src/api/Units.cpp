// Angles, distances, times and colours: unit conversions and the UI units.
#include <maya/MAngle.h>
#include <maya/MColor.h>
#include <maya/MDistance.h>
#include <maya/MTime.h>

#include <cmath>
#include <ostream>

#include "StandIns/Maya/src/graph/SetStatus.h"

using MayaHost::SetStatus;

namespace
{
MAngle::Unit gAngleUI = MAngle::kDegrees;
MDistance::Unit gDistanceUI = MDistance::kCentimeters;
MTime::Unit gTimeUI = MTime::kFilm;

double RadiansPer(MAngle::Unit unit)
{
    switch (unit)
    {
    case MAngle::kRadians:
        return 1.0;
    case MAngle::kDegrees:
        return M_PI / 180.0;
    case MAngle::kAngMinutes:
        return M_PI / (180.0 * 60.0);
    case MAngle::kAngSeconds:
        return M_PI / (180.0 * 3600.0);
    default:
        return 0.0;
    }
}

double CentimetersPer(MDistance::Unit unit)
{
    switch (unit)
    {
    case MDistance::kInches:
        return 2.54;
    case MDistance::kFeet:
        return 30.48;
    case MDistance::kYards:
        return 91.44;
    case MDistance::kMiles:
        return 160934.4;
    case MDistance::kMillimeters:
        return 0.1;
    case MDistance::kCentimeters:
        return 1.0;
    case MDistance::kKilometers:
        return 100000.0;
    case MDistance::kMeters:
        return 100.0;
    default:
        return 0.0;
    }
}

/// A value in another unit, through the internal unit (`per` gives its amount in one unit, 0 for an invalid one).
/// An invalid target unit gives 0 and kInvalidParameter.
template <typename Unit>
double Convert(double value, Unit from, Unit to, double (*per)(Unit), MStatus* status)
{
    double target = per(to);
    SetStatus(status, target == 0.0 ? MS::kInvalidParameter : MS::kSuccess);
    return target == 0.0 ? 0.0 : value * per(from) / target;
}

/// Sets a unit unless it is invalid (kInvalidParameter).
template <typename Unit>
MStatus SetUnit(Unit& target, Unit unit, double (*per)(Unit))
{
    if (per(unit) == 0.0)
        return MS::kInvalidParameter;
    target = unit;
    return MS::kSuccess;
}
} // namespace

MAngle::MAngle(double value, Unit unit)
    : value_(value)
    , unit_(unit)
{
}
MStatus MAngle::setUnit(Unit unit)
{
    return SetUnit(unit_, unit, RadiansPer);
}
MStatus MAngle::setValue(double value)
{
    value_ = value;
    return MS::kSuccess;
}
double MAngle::asUnits(Unit unit, MStatus* status) const
{
    return Convert(value_, unit_, unit, RadiansPer, status);
}
double MAngle::asRadians() const
{
    return asUnits(kRadians);
}
double MAngle::asDegrees() const
{
    return asUnits(kDegrees);
}
double MAngle::asAngMinutes() const
{
    return asUnits(kAngMinutes);
}
double MAngle::asAngSeconds() const
{
    return asUnits(kAngSeconds);
}
MAngle::Unit MAngle::uiUnit()
{
    return gAngleUI;
}
MStatus MAngle::setUIUnit(Unit unit)
{
    return SetUnit(gAngleUI, unit, RadiansPer);
}
double MAngle::internalToUI(double v)
{
    return v / RadiansPer(gAngleUI);
}
double MAngle::uiToInternal(double v)
{
    return v * RadiansPer(gAngleUI);
}

MDistance::MDistance()
    : unit_(gDistanceUI)
{
}

MDistance::MDistance(double value, Unit unit)
    : value_(value)
    , unit_(unit)
{
}
MStatus MDistance::setUnit(Unit unit)
{
    return SetUnit(unit_, unit, CentimetersPer);
}
MStatus MDistance::setValue(double value)
{
    value_ = value;
    return MS::kSuccess;
}
double MDistance::asUnits(Unit unit, MStatus* status) const
{
    return Convert(value_, unit_, unit, CentimetersPer, status);
}
MDistance::Unit MDistance::uiUnit()
{
    return gDistanceUI;
}
MStatus MDistance::setUIUnit(Unit unit)
{
    return SetUnit(gDistanceUI, unit, CentimetersPer);
}
double MDistance::internalToUI(double v)
{
    return v / CentimetersPer(gDistanceUI);
}
double MDistance::uiToInternal(double v)
{
    return v * CentimetersPer(gDistanceUI);
}

double MTime::secondsPerUnit(Unit unit)
{
    // One entry per unit, in the order of the enumeration; 0 for kInvalid and kUserDef.
    // clang-format off
    static const double kSecondsPerUnit[] = {
        0.0,
        3600.0, 60.0, 1.0, 0.001,                                   // hours, minutes, seconds, milliseconds
        1.0 / 15.0, 1.0 / 24.0, 1.0 / 25.0, 1.0 / 30.0,             // games, film, PAL frame, NTSC frame
        1.0 / 48.0, 1.0 / 50.0, 1.0 / 60.0,                         // show scan, PAL field, NTSC field
        1.0 / 2.0, 1.0 / 3.0, 1.0 / 4.0, 1.0 / 5.0, 1.0 / 6.0,      // k2FPS ... k6FPS
        1.0 / 8.0, 1.0 / 10.0, 1.0 / 12.0, 1.0 / 16.0, 1.0 / 20.0,  // k8FPS ... k20FPS
        1.0 / 40.0, 1.0 / 75.0, 1.0 / 80.0, 1.0 / 100.0,            // k40FPS ... k100FPS
        1.0 / 120.0, 1.0 / 125.0, 1.0 / 150.0, 1.0 / 200.0,         // k120FPS ... k200FPS
        1.0 / 240.0, 1.0 / 250.0, 1.0 / 300.0, 1.0 / 375.0,         // k240FPS ... k375FPS
        1.0 / 400.0, 1.0 / 500.0, 1.0 / 600.0, 1.0 / 750.0,         // k400FPS ... k750FPS
        1.0 / 1200.0, 1.0 / 1500.0, 1.0 / 2000.0, 1.0 / 3000.0,     // k1200FPS ... k3000FPS
        1.0 / 6000.0,                                               // k6000FPS
        1001.0 / 24000.0, 1001.0 / 30000.0, 1001.0 / 30000.0,       // k23_976FPS, k29_97FPS, k29_97DF
        1001.0 / 48000.0, 1001.0 / 60000.0,                         // k47_952FPS, k59_94FPS
        1.0 / 44100.0, 1.0 / 48000.0, 1.0 / 90.0,                   // k44100FPS, k48000FPS, k90FPS
        0.0};
    // clang-format on
    static_assert(sizeof kSecondsPerUnit / sizeof kSecondsPerUnit[0] == kLast, "one entry per unit");
    return unit > kInvalid && unit < kLast ? kSecondsPerUnit[unit] : 0.0;
}

MTime::MTime()
    : unit_(gTimeUI)
{
}
MTime::MTime(double value, Unit unit)
    : value_(value)
    , unit_(secondsPerUnit(unit) == 0.0 ? gTimeUI : unit)
{
}
MStatus MTime::setUnit(Unit unit)
{
    if (secondsPerUnit(unit) == 0.0)
        return MS::kInvalidParameter;
    value_ = asUnits(unit);
    unit_ = unit;
    return MS::kSuccess;
}
MStatus MTime::setValue(double value)
{
    value_ = value;
    return MS::kSuccess;
}
double MTime::asUnits(Unit unit) const
{
    return Convert(value_, unit_, unit, &MTime::secondsPerUnit, nullptr);
}
MTime MTime::operator+(const MTime& o) const
{
    return MTime(value_ + o.asUnits(unit_), unit_);
}
MTime MTime::operator-(const MTime& o) const
{
    return MTime(value_ - o.asUnits(unit_), unit_);
}
MTime MTime::operator+(double frames) const
{
    return MTime(value_ + frames, unit_);
}
MTime MTime::operator-(double frames) const
{
    return MTime(value_ - frames, unit_);
}
MTime& MTime::operator+=(const MTime& o)
{
    value_ += o.asUnits(unit_);
    return *this;
}
MTime& MTime::operator-=(const MTime& o)
{
    value_ -= o.asUnits(unit_);
    return *this;
}
MTime& MTime::operator+=(double frames)
{
    value_ += frames;
    return *this;
}
bool MTime::operator==(const MTime& o) const
{
    return std::fabs(asUnits(kSeconds) - o.asUnits(kSeconds)) < 1e-9;
}
bool MTime::operator<(const MTime& o) const
{
    return asUnits(kSeconds) < o.asUnits(kSeconds) - 1e-9;
}
bool MTime::operator>(const MTime& o) const
{
    return asUnits(kSeconds) > o.asUnits(kSeconds) + 1e-9;
}
MTime::Unit MTime::uiUnit()
{
    return gTimeUI;
}
MStatus MTime::setUIUnit(Unit unit)
{
    return SetUnit(gTimeUI, unit, &MTime::secondsPerUnit);
}

std::ostream& operator<<(std::ostream& os, const MColor& c)
{
    return os << "[" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << "]";
}
