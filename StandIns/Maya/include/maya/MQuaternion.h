// Rotation quaternion (x, y, z imaginary, w real).
#pragma once

#include <iosfwd>

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MVector;
class MMatrix;
class MEulerRotation;

class OPENMAYA_EXPORT MQuaternion
{
public:
    MQuaternion() = default;
    MQuaternion(double xx, double yy, double zz, double ww)
        : x(xx)
        , y(yy)
        , z(zz)
        , w(ww)
    {
    }
    /// The rotation that turns a into b.
    MQuaternion(const MVector& a, const MVector& b);
    /// A rotation of angle radians about the axis.
    MQuaternion(double angle, const MVector& axis);

    double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    MQuaternion operator*(const MQuaternion& o) const;
    MQuaternion operator+(const MQuaternion& o) const { return MQuaternion(x + o.x, y + o.y, z + o.z, w + o.w); }
    MQuaternion operator-() const { return MQuaternion(-x, -y, -z, -w); }
    bool operator==(const MQuaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool isEquivalent(const MQuaternion& other, double tolerance = 1.0e-10) const;

    MMatrix asMatrix() const;
    MEulerRotation asEulerRotation() const;
    MQuaternion& setAxisAngle(const MVector& axis, double angle);
    bool getAxisAngle(MVector& axis, double& angle) const;
    MQuaternion normal() const;
    MQuaternion& normalizeIt();
    MQuaternion conjugate() const;
    MQuaternion inverse() const;
    MQuaternion& setToIdentity();

    static const MQuaternion identity;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

OPENMAYA_EXPORT MQuaternion slerp(const MQuaternion& p, const MQuaternion& q, double t, short spin = 0);
OPENMAYA_EXPORT std::ostream& operator<<(std::ostream& os, const MQuaternion& q);
