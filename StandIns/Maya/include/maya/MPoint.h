// Homogeneous double point (x, y, z, w); transformed as a row vector (point * matrix).
#pragma once

#include <iosfwd>

#include <maya/MStatus.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

class MFloatPoint;
class MMatrix;

class OPENMAYA_EXPORT MPoint
{
public:
    MPoint() = default;
    MPoint(double xx, double yy, double zz = 0.0, double ww = 1.0)
        : x(xx)
        , y(yy)
        , z(zz)
        , w(ww)
    {
    }
    MPoint(const double d[4])
        : x(d[0])
        , y(d[1])
        , z(d[2])
        , w(d[3])
    {
    }
    MPoint(const float f[4])
        : x(f[0])
        , y(f[1])
        , z(f[2])
        , w(f[3])
    {
    }
    MPoint(const MVector& v)
        : x(v.x)
        , y(v.y)
        , z(v.z)
        , w(1.0)
    {
    }
    MPoint(const MFloatPoint& p);

    double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    double operator()(unsigned int i) const { return (*this)[i]; }

    MPoint operator+(const MVector& v) const { return MPoint(x + v.x, y + v.y, z + v.z, w); }
    MPoint operator-(const MVector& v) const { return MPoint(x - v.x, y - v.y, z - v.z, w); }
    MVector operator-(const MPoint& o) const { return MVector(x - o.x, y - o.y, z - o.z); }
    MPoint operator+(const MPoint& o) const { return MPoint(x + o.x, y + o.y, z + o.z, w); }
    MPoint operator*(double s) const { return MPoint(x * s, y * s, z * s, w * s); }
    MPoint operator/(double s) const { return MPoint(x / s, y / s, z / s, w / s); }
    MPoint& operator+=(const MVector& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    MPoint& operator-=(const MVector& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    MPoint& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    MPoint operator*(const MMatrix& m) const;
    MPoint& operator*=(const MMatrix& m);
    bool operator==(const MPoint& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const MPoint& o) const { return !(*this == o); }

    MPoint& cartesianize();
    MPoint& rationalize();
    MPoint& homogenize();
    double distanceTo(const MPoint& other) const;
    bool isEquivalent(const MPoint& other, double tolerance = 1.0e-10) const;
    MStatus get(double dest[4]) const
    {
        dest[0] = x;
        dest[1] = y;
        dest[2] = z;
        dest[3] = w;
        return MS::kSuccess;
    }
    MStatus get(float dest[4]) const
    {
        dest[0] = float(x);
        dest[1] = float(y);
        dest[2] = float(z);
        dest[3] = float(w);
        return MS::kSuccess;
    }

    static const MPoint origin;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

inline MPoint operator*(double s, const MPoint& p)
{
    return p * s;
}
OPENMAYA_EXPORT std::ostream& operator<<(std::ostream& os, const MPoint& p);
