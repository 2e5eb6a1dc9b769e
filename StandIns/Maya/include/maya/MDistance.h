// A distance with its unit; centimetres internally.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MDistance
{
public:
    enum Unit
    {
        kInvalid,
        kInches,
        kFeet,
        kYards,
        kMiles,
        kMillimeters,
        kCentimeters,
        kKilometers,
        kMeters,
        kLast
    };

    /// Zero in the current user interface unit.
    MDistance();
    MDistance(double value, Unit unit = kCentimeters);

    Unit unit() const { return unit_; }
    double value() const { return value_; }
    MStatus setUnit(Unit unit);
    MStatus setValue(double value);
    double as(Unit unit, MStatus* status = nullptr) const { return asUnits(unit, status); }
    double asUnits(Unit unit, MStatus* status = nullptr) const;
    double asInches() const { return asUnits(kInches); }
    double asFeet() const { return asUnits(kFeet); }
    double asMillimeters() const { return asUnits(kMillimeters); }
    double asCentimeters() const { return asUnits(kCentimeters); }
    double asMeters() const { return asUnits(kMeters); }
    double asKilometers() const { return asUnits(kKilometers); }

    static Unit uiUnit();
    static MStatus setUIUnit(Unit unit);
    static Unit internalUnit() { return kCentimeters; }
    static double internalToUI(double internalValue);
    static double uiToInternal(double uiValue);

private:
    double value_ = 0.0;
    Unit unit_ = kCentimeters;
};
