// Angles, distances, times and colours: unit conversions and the UI units.
#include <maya/MAngle.h>
#include <maya/MColor.h>
#include <maya/MDistance.h>
#include <maya/MTime.h>

#include <cmath>
#include <ostream>

#include "Platform/Maya/src/graph/SetStatus.h"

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
} // namespace

MAngle::MAngle(double value, Unit unit)
    : value_(value)
    , unit_(unit)
{
}
MStatus MAngle::setUnit(Unit unit)
{
    if (RadiansPer(unit) == 0.0)
        return MS::kInvalidParameter;
    unit_ = unit;
    return MS::kSuccess;
}
MStatus MAngle::setValue(double value)
{
    value_ = value;
    return MS::kSuccess;
}
double MAngle::asUnits(Unit unit, MStatus* status) const
{
    double to = RadiansPer(unit), from = RadiansPer(unit_);
    SetStatus(status, to == 0.0 ? MS::kInvalidParameter : MS::kSuccess);
    return to == 0.0 ? 0.0 : value_ * from / to;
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
    if (RadiansPer(unit) == 0.0)
        return MS::kInvalidParameter;
    gAngleUI = unit;
    return MS::kSuccess;
}
double MAngle::internalToUI(double v)
{
    return v / RadiansPer(gAngleUI);
}
double MAngle::uiToInternal(double v)
{
    return v * RadiansPer(gAngleUI);
}

MDistance::MDistance(double value, Unit unit)
    : value_(value)
    , unit_(unit)
{
}
MStatus MDistance::setUnit(Unit unit)
{
    if (CentimetersPer(unit) == 0.0)
        return MS::kInvalidParameter;
    unit_ = unit;
    return MS::kSuccess;
}
MStatus MDistance::setValue(double value)
{
    value_ = value;
    return MS::kSuccess;
}
double MDistance::asUnits(Unit unit, MStatus* status) const
{
    double to = CentimetersPer(unit), from = CentimetersPer(unit_);
    SetStatus(status, to == 0.0 ? MS::kInvalidParameter : MS::kSuccess);
    return to == 0.0 ? 0.0 : value_ * from / to;
}
MDistance::Unit MDistance::uiUnit()
{
    return gDistanceUI;
}
MStatus MDistance::setUIUnit(Unit unit)
{
    if (CentimetersPer(unit) == 0.0)
        return MS::kInvalidParameter;
    gDistanceUI = unit;
    return MS::kSuccess;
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
    switch (unit)
    {
    case kHours:
        return 3600.0;
    case kMinutes:
        return 60.0;
    case kSeconds:
        return 1.0;
    case kMilliseconds:
        return 0.001;
    case kGames:
        return 1.0 / 15.0;
    case kFilm:
        return 1.0 / 24.0;
    case kPALFrame:
        return 1.0 / 25.0;
    case kNTSCFrame:
        return 1.0 / 30.0;
    case kShowScan:
        return 1.0 / 48.0;
    case kPALField:
        return 1.0 / 50.0;
    case kNTSCField:
        return 1.0 / 60.0;
    case k2FPS:
        return 1.0 / 2.0;
    case k3FPS:
        return 1.0 / 3.0;
    case k4FPS:
        return 1.0 / 4.0;
    case k5FPS:
        return 1.0 / 5.0;
    case k6FPS:
        return 1.0 / 6.0;
    case k8FPS:
        return 1.0 / 8.0;
    case k10FPS:
        return 1.0 / 10.0;
    case k12FPS:
        return 1.0 / 12.0;
    case k16FPS:
        return 1.0 / 16.0;
    case k20FPS:
        return 1.0 / 20.0;
    case k40FPS:
        return 1.0 / 40.0;
    case k75FPS:
        return 1.0 / 75.0;
    case k80FPS:
        return 1.0 / 80.0;
    case k100FPS:
        return 1.0 / 100.0;
    case k120FPS:
        return 1.0 / 120.0;
    case k125FPS:
        return 1.0 / 125.0;
    case k150FPS:
        return 1.0 / 150.0;
    case k200FPS:
        return 1.0 / 200.0;
    case k240FPS:
        return 1.0 / 240.0;
    case k250FPS:
        return 1.0 / 250.0;
    case k300FPS:
        return 1.0 / 300.0;
    case k375FPS:
        return 1.0 / 375.0;
    case k400FPS:
        return 1.0 / 400.0;
    case k500FPS:
        return 1.0 / 500.0;
    case k600FPS:
        return 1.0 / 600.0;
    case k750FPS:
        return 1.0 / 750.0;
    case k1200FPS:
        return 1.0 / 1200.0;
    case k1500FPS:
        return 1.0 / 1500.0;
    case k2000FPS:
        return 1.0 / 2000.0;
    case k3000FPS:
        return 1.0 / 3000.0;
    case k6000FPS:
        return 1.0 / 6000.0;
    case k23_976FPS:
        return 1001.0 / 24000.0;
    case k29_97FPS:
    case k29_97DF:
        return 1001.0 / 30000.0;
    case k47_952FPS:
        return 1001.0 / 48000.0;
    case k59_94FPS:
        return 1001.0 / 60000.0;
    case k44100FPS:
        return 1.0 / 44100.0;
    case k48000FPS:
        return 1.0 / 48000.0;
    case k90FPS:
        return 1.0 / 90.0;
    default:
        return 0.0;
    }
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
    double to = secondsPerUnit(unit);
    return to == 0.0 ? 0.0 : value_ * secondsPerUnit(unit_) / to;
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
    if (secondsPerUnit(unit) == 0.0)
        return MS::kInvalidParameter;
    gTimeUI = unit;
    return MS::kSuccess;
}

std::ostream& operator<<(std::ostream& os, const MColor& c)
{
    return os << "[" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << "]";
}
