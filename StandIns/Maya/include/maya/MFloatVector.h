// Three-component float vector.
#pragma once

#include <iosfwd>

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MVector;
class MFloatPoint;
class MFloatMatrix;

class OPENMAYA_EXPORT MFloatVector
{
public:
    MFloatVector() = default;
    MFloatVector(float xx, float yy, float zz = 0.0f)
        : x(xx)
        , y(yy)
        , z(zz)
    {
    }
    MFloatVector(const float f[3])
        : x(f[0])
        , y(f[1])
        , z(f[2])
    {
    }
    MFloatVector(const MVector& v);
    MFloatVector(const MFloatPoint& p);

    float& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    MFloatVector operator+(const MFloatVector& o) const { return MFloatVector(x + o.x, y + o.y, z + o.z); }
    MFloatVector operator-(const MFloatVector& o) const { return MFloatVector(x - o.x, y - o.y, z - o.z); }
    MFloatVector operator-() const { return MFloatVector(-x, -y, -z); }
    MFloatVector operator*(float s) const { return MFloatVector(x * s, y * s, z * s); }
    MFloatVector operator/(float s) const { return MFloatVector(x / s, y / s, z / s); }
    float operator*(const MFloatVector& o) const { return x * o.x + y * o.y + z * o.z; }
    MFloatVector operator^(const MFloatVector& o) const
    {
        return MFloatVector(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    MFloatVector& operator+=(const MFloatVector& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    MFloatVector& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    MFloatVector operator*(const MFloatMatrix& m) const;
    bool operator==(const MFloatVector& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const MFloatVector& o) const { return !(*this == o); }
    float length() const;
    MFloatVector normal() const;
    MStatus normalize();
    bool isEquivalent(const MFloatVector& other, float tolerance = 1.0e-5f) const;
    MStatus get(float dest[3]) const
    {
        dest[0] = x;
        dest[1] = y;
        dest[2] = z;
        return MS::kSuccess;
    }

    static const MFloatVector zero;
    static const MFloatVector one;
    static const MFloatVector xAxis;
    static const MFloatVector yAxis;
    static const MFloatVector zAxis;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline MFloatVector operator*(float s, const MFloatVector& v)
{
    return v * s;
}
OPENMAYA_EXPORT std::ostream& operator<<(std::ostream& os, const MFloatVector& v);
