// Function set of numeric attributes: scalars, two- to four-component compounds (points, colours) and addresses,
// with defaults and limits.
#pragma once

#include <maya/MFnAttribute.h>
#include <maya/MFnNumericData.h>

class OPENMAYA_EXPORT MFnNumericAttribute : public MFnAttribute
{
public:
    MFnNumericAttribute() = default;
    MFnNumericAttribute(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kNumericAttribute; }

    /// A new numeric attribute; compound types get children named with the suffixes 0, 1, 2 (3).
    MObject create(const MString& fullName, const MString& briefName, MFnNumericData::Type unitType,
                   double defaultValue = 0.0, MStatus* status = nullptr);
    /// A compound numeric attribute over existing numeric children.
    MObject create(const MString& fullName, const MString& briefName, const MObject& child1, const MObject& child2,
                   const MObject& child3 = MObject::kNullObj, MStatus* status = nullptr);
    MObject createColor(const MString& fullName, const MString& briefName, MStatus* status = nullptr);
    MObject createPoint(const MString& fullName, const MString& briefName, MStatus* status = nullptr);
    MObject createAddr(const MString& fullName, const MString& briefName, void* defaultValue = nullptr,
                       MStatus* status = nullptr);

    MFnNumericData::Type unitType(MStatus* status = nullptr) const;
    MFnNumericData::Type numericType(MStatus* status = nullptr) const { return unitType(status); }

    MStatus getMin(double& min1) const;
    MStatus getMin(double& min1, double& min2) const;
    MStatus getMin(double& min1, double& min2, double& min3) const;
    MStatus getMax(double& max1) const;
    MStatus getMax(double& max1, double& max2) const;
    MStatus getMax(double& max1, double& max2, double& max3) const;
    MStatus getSoftMin(double& min) const;
    MStatus getSoftMax(double& max) const;
    bool hasMin(MStatus* status = nullptr) const;
    bool hasMax(MStatus* status = nullptr) const;
    bool hasSoftMin(MStatus* status = nullptr) const;
    bool hasSoftMax(MStatus* status = nullptr) const;
    MStatus setMin(double min1);
    MStatus setMin(double min1, double min2);
    MStatus setMin(double min1, double min2, double min3);
    MStatus setMax(double max1);
    MStatus setMax(double max1, double max2);
    MStatus setMax(double max1, double max2, double max3);
    MStatus setSoftMin(double min);
    MStatus setSoftMax(double max);

    MStatus getDefault(bool& value) const;
    MStatus getDefault(char& value) const;
    MStatus getDefault(short& value) const;
    MStatus getDefault(int& value) const;
    MStatus getDefault(float& value) const;
    MStatus getDefault(double& value) const;
    MStatus getDefault(double& a, double& b) const;
    MStatus getDefault(double& a, double& b, double& c) const;
    MStatus getDefault(float& a, float& b, float& c) const;
    MStatus setDefault(bool value);
    MStatus setDefault(char value);
    MStatus setDefault(short value);
    MStatus setDefault(int value);
    MStatus setDefault(float value);
    MStatus setDefault(double value);
    MStatus setDefault(int a, int b);
    MStatus setDefault(float a, float b);
    MStatus setDefault(double a, double b);
    MStatus setDefault(int a, int b, int c);
    MStatus setDefault(float a, float b, float c);
    MStatus setDefault(double a, double b, double c);
    MStatus setDefault(double a, double b, double c, double d);

protected:
    bool accepts(const MObject& object) const override;
};
