// Three-component double vector with the arithmetic of the API (dot product *, cross product ^).
#pragma once

#include <iosfwd>

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MPoint;
class MFloatPoint;
class MFloatVector;
class MMatrix;
class MQuaternion;
class MEulerRotation;

class OPENMAYA_EXPORT MVector
{
public:
    enum Axis
    {
        kXaxis,
        kYaxis,
        kZaxis,
        kWaxis
    };

    MVector() = default;
    MVector(double xx, double yy, double zz = 0.0)
        : x(xx)
        , y(yy)
        , z(zz)
    {
    }
    MVector(const double d[3])
        : x(d[0])
        , y(d[1])
        , z(d[2])
    {
    }
    MVector(const float f[3])
        : x(f[0])
        , y(f[1])
        , z(f[2])
    {
    }
    MVector(const MPoint& p);
    MVector(const MFloatPoint& p);
    MVector(const MFloatVector& v);

    double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double operator()(unsigned int i) const { return (*this)[i]; }

    MVector operator+(const MVector& o) const { return MVector(x + o.x, y + o.y, z + o.z); }
    MVector operator-(const MVector& o) const { return MVector(x - o.x, y - o.y, z - o.z); }
    MVector operator-() const { return MVector(-x, -y, -z); }
    MVector operator*(double s) const { return MVector(x * s, y * s, z * s); }
    MVector operator/(double s) const { return MVector(x / s, y / s, z / s); }
    /// Dot product.
    double operator*(const MVector& o) const { return x * o.x + y * o.y + z * o.z; }
    /// Cross product.
    MVector operator^(const MVector& o) const
    {
        return MVector(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    MVector& operator+=(const MVector& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    MVector& operator-=(const MVector& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    MVector& operator*=(double s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    MVector& operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    /// Row vector times matrix: the direction is transformed, the translation ignored.
    MVector operator*(const MMatrix& m) const;
    MVector& operator*=(const MMatrix& m);
    bool operator==(const MVector& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const MVector& o) const { return !(*this == o); }

    double length() const;
    MVector normal() const;
    MStatus normalize();
    double angle(const MVector& other) const;
    bool isEquivalent(const MVector& other, double tolerance = 1.0e-10) const;
    bool isParallel(const MVector& other, double tolerance = 1.0e-10) const;
    MVector rotateBy(const MQuaternion& q) const;
    MVector rotateBy(const MEulerRotation& r) const;
    MQuaternion rotateTo(const MVector& target) const;
    MVector transformAsNormal(const MMatrix& m) const;
    MStatus get(double dest[3]) const
    {
        dest[0] = x;
        dest[1] = y;
        dest[2] = z;
        return MS::kSuccess;
    }

    static const MVector zero;
    static const MVector one;
    static const MVector xAxis;
    static const MVector yAxis;
    static const MVector zAxis;
    static const MVector xNegAxis;
    static const MVector yNegAxis;
    static const MVector zNegAxis;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline MVector operator*(double s, const MVector& v)
{
    return v * s;
}
OPENMAYA_EXPORT std::ostream& operator<<(std::ostream& os, const MVector& v);
