// A time value with its unit (frames of a rate, or clock units); the UI unit defaults to film (24 fps).
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MTime
{
public:
    enum Unit
    {
        kInvalid,
        kHours,
        kMinutes,
        kSeconds,
        kMilliseconds,
        kGames,
        kFilm,
        kPALFrame,
        kNTSCFrame,
        kShowScan,
        kPALField,
        kNTSCField,
        k2FPS,
        k3FPS,
        k4FPS,
        k5FPS,
        k6FPS,
        k8FPS,
        k10FPS,
        k12FPS,
        k16FPS,
        k20FPS,
        k40FPS,
        k75FPS,
        k80FPS,
        k100FPS,
        k120FPS,
        k125FPS,
        k150FPS,
        k200FPS,
        k240FPS,
        k250FPS,
        k300FPS,
        k375FPS,
        k400FPS,
        k500FPS,
        k600FPS,
        k750FPS,
        k1200FPS,
        k1500FPS,
        k2000FPS,
        k3000FPS,
        k6000FPS,
        k23_976FPS,
        k29_97FPS,
        k29_97DF,
        k47_952FPS,
        k59_94FPS,
        k44100FPS,
        k48000FPS,
        k90FPS,
        kUserDef,
        kLast
    };

    /// Zero in the UI unit.
    MTime();
    MTime(double value, Unit unit = uiUnit());

    Unit unit() const { return unit_; }
    double value() const { return value_; }
    MStatus setUnit(Unit unit);
    MStatus setValue(double value);
    double as(Unit unit) const { return asUnits(unit); }
    double asUnits(Unit unit) const;

    MTime operator+(const MTime& o) const;
    MTime operator-(const MTime& o) const;
    MTime operator+(double frames) const;
    MTime operator-(double frames) const;
    MTime& operator+=(const MTime& o);
    MTime& operator-=(const MTime& o);
    MTime& operator+=(double frames);
    bool operator==(const MTime& o) const;
    bool operator!=(const MTime& o) const { return !(*this == o); }
    bool operator<(const MTime& o) const;
    bool operator>(const MTime& o) const;
    bool operator<=(const MTime& o) const { return !(*this > o); }
    bool operator>=(const MTime& o) const { return !(*this < o); }

    static Unit uiUnit();
    static MStatus setUIUnit(Unit unit);
    /// Seconds per unit; 0 for kInvalid and kUserDef.
    static double secondsPerUnit(Unit unit);

private:
    double value_ = 0.0;
    Unit unit_ = kFilm;
};
