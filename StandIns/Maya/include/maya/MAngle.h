// An angle with its unit; radians internally.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MAngle
{
public:
    enum Unit
    {
        kInvalid,
        kRadians,
        kDegrees,
        kAngMinutes,
        kAngSeconds,
        kLast
    };

    MAngle() = default;
    MAngle(double value, Unit unit = kRadians);

    Unit unit() const { return unit_; }
    double value() const { return value_; }
    MStatus setUnit(Unit unit);
    MStatus setValue(double value);
    double as(Unit unit, MStatus* status = nullptr) const { return asUnits(unit, status); }
    double asUnits(Unit unit, MStatus* status = nullptr) const;
    double asRadians() const;
    double asDegrees() const;
    double asAngMinutes() const;
    double asAngSeconds() const;

    static Unit uiUnit();
    static MStatus setUIUnit(Unit unit);
    static Unit internalUnit() { return kRadians; }
    static double internalToUI(double internalValue);
    static double uiToInternal(double uiValue);

private:
    double value_ = 0.0;
    Unit unit_ = kRadians;
};
