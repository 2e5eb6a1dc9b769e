// Function set of unit attributes: angles, distances and times stored in internal units.
#pragma once

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MFnAttribute.h>
#include <maya/MTime.h>

class OPENMAYA_EXPORT MFnUnitAttribute : public MFnAttribute
{
public:
    enum Type
    {
        kInvalid,
        kAngle,
        kDistance,
        kTime,
        kLast
    };

    MFnUnitAttribute() = default;
    MFnUnitAttribute(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kUnitAttribute; }

    /// A unit attribute whose default is given in internal units (radians, centimetres, seconds).
    MObject create(const MString& fullName, const MString& briefName, Type unitType, double defaultValue = 0.0,
                   MStatus* status = nullptr);
    MObject create(const MString& fullName, const MString& briefName, const MTime& defaultValue,
                   MStatus* status = nullptr);
    MObject create(const MString& fullName, const MString& briefName, const MAngle& defaultValue,
                   MStatus* status = nullptr);
    MObject create(const MString& fullName, const MString& briefName, const MDistance& defaultValue,
                   MStatus* status = nullptr);
    Type unitType(MStatus* status = nullptr) const;

    MStatus getMin(double& minValue) const;
    MStatus getMax(double& maxValue) const;
    MStatus getSoftMin(double& minValue) const;
    MStatus getSoftMax(double& maxValue) const;
    bool hasMin(MStatus* status = nullptr) const;
    bool hasMax(MStatus* status = nullptr) const;
    MStatus setMin(double minValue);
    MStatus setMax(double maxValue);
    MStatus setSoftMin(double minValue);
    MStatus setSoftMax(double maxValue);
    MStatus getDefault(double& value) const;
    MStatus setDefault(double value);
    MStatus setDefault(const MTime& value);
    MStatus setDefault(const MAngle& value);
    MStatus setDefault(const MDistance& value);

protected:
    bool accepts(const MObject& object) const override;
};
