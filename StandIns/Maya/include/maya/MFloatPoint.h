// Homogeneous float point (x, y, z, w).
#pragma once

#include <iosfwd>

#include <maya/MFloatVector.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MPoint;
class MFloatMatrix;

class OPENMAYA_EXPORT MFloatPoint
{
public:
    MFloatPoint() = default;
    MFloatPoint(float xx, float yy, float zz = 0.0f, float ww = 1.0f)
        : x(xx)
        , y(yy)
        , z(zz)
        , w(ww)
    {
    }
    MFloatPoint(const float f[4])
        : x(f[0])
        , y(f[1])
        , z(f[2])
        , w(f[3])
    {
    }
    MFloatPoint(const MPoint& p);
    MFloatPoint(const MFloatVector& v)
        : x(v.x)
        , y(v.y)
        , z(v.z)
        , w(1.0f)
    {
    }

    float& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    MFloatPoint operator+(const MFloatVector& v) const { return MFloatPoint(x + v.x, y + v.y, z + v.z, w); }
    MFloatPoint operator-(const MFloatVector& v) const { return MFloatPoint(x - v.x, y - v.y, z - v.z, w); }
    MFloatVector operator-(const MFloatPoint& o) const { return MFloatVector(x - o.x, y - o.y, z - o.z); }
    MFloatPoint operator*(float s) const { return MFloatPoint(x * s, y * s, z * s, w * s); }
    MFloatPoint operator*(const MFloatMatrix& m) const;
    bool operator==(const MFloatPoint& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const MFloatPoint& o) const { return !(*this == o); }
    float distanceTo(const MFloatPoint& other) const;
    bool isEquivalent(const MFloatPoint& other, float tolerance = 1.0e-5f) const;
    MFloatPoint& cartesianize();
    MStatus get(float dest[4]) const
    {
        dest[0] = x;
        dest[1] = y;
        dest[2] = z;
        dest[3] = w;
        return MS::kSuccess;
    }

    static const MFloatPoint origin;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

OPENMAYA_EXPORT std::ostream& operator<<(std::ostream& os, const MFloatPoint& p);
