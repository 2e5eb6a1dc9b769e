// Function set of numeric data objects: one to four numbers of one numeric type, as held by numeric attributes.
#pragma once

#include <maya/MFnData.h>

class OPENMAYA_EXPORT MFnNumericData : public MFnData
{
public:
    enum Type
    {
        kInvalid = 0,
        kBoolean = 1,
        kByte = 2,
        kChar = 3,
        kShort = 4,
        k2Short = 5,
        k3Short = 6,
        kLong = 7,
        kInt = kLong,
        k2Long = 8,
        k2Int = k2Long,
        k3Long = 9,
        k3Int = k3Long,
        kInt64 = 10,
        kFloat = 11,
        k2Float = 12,
        k3Float = 13,
        kDouble = 14,
        k2Double = 15,
        k3Double = 16,
        k4Double = 17,
        kAddr = 18,
        kLast = 19
    };

    MFnNumericData() = default;
    MFnNumericData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kNumericData; }

    /// Creates a numeric data object of the type (zeros) and attaches to it.
    MObject create(Type dataType, MStatus* status = nullptr);
    Type numericType(MStatus* status = nullptr) const;

    MStatus getData(short& v) const;
    MStatus getData(int& v) const;
    MStatus getData(float& v) const;
    MStatus getData(double& v) const;
    MStatus getData(bool& v) const;
    MStatus getData2Short(short& a, short& b) const;
    MStatus getData2Int(int& a, int& b) const;
    MStatus getData2Float(float& a, float& b) const;
    MStatus getData2Double(double& a, double& b) const;
    MStatus getData3Short(short& a, short& b, short& c) const;
    MStatus getData3Int(int& a, int& b, int& c) const;
    MStatus getData3Float(float& a, float& b, float& c) const;
    MStatus getData3Double(double& a, double& b, double& c) const;
    MStatus getData4Double(double& a, double& b, double& c, double& d) const;

    MStatus setData(short v);
    MStatus setData(int v);
    MStatus setData(float v);
    MStatus setData(double v);
    MStatus setData(bool v);
    MStatus setData2Short(short a, short b);
    MStatus setData2Int(int a, int b);
    MStatus setData2Float(float a, float b);
    MStatus setData2Double(double a, double b);
    MStatus setData3Short(short a, short b, short c);
    MStatus setData3Int(int a, int b, int c);
    MStatus setData3Float(float a, float b, float c);
    MStatus setData3Double(double a, double b, double c);
    MStatus setData4Double(double a, double b, double c, double d);

protected:
    bool accepts(const MObject& object) const override;
};
