// Euler-angle rotation in radians with a rotation order.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

class MMatrix;
class MQuaternion;

class OPENMAYA_EXPORT MEulerRotation
{
public:
    enum RotationOrder
    {
        kXYZ,
        kYZX,
        kZXY,
        kXZY,
        kYXZ,
        kZYX
    };

    MEulerRotation() = default;
    MEulerRotation(double xx, double yy, double zz, RotationOrder ord = kXYZ)
        : x(xx)
        , y(yy)
        , z(zz)
        , order(ord)
    {
    }
    MEulerRotation(const MVector& v, RotationOrder ord = kXYZ)
        : x(v.x)
        , y(v.y)
        , z(v.z)
        , order(ord)
    {
    }

    double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    bool operator==(const MEulerRotation& o) const { return x == o.x && y == o.y && z == o.z && order == o.order; }
    bool isEquivalent(const MEulerRotation& other, double tolerance = 1.0e-10) const;
    MEulerRotation& setValue(double xx, double yy, double zz, RotationOrder ord = kXYZ);
    MMatrix asMatrix() const;
    MQuaternion asQuaternion() const;
    MVector asVector() const { return MVector(x, y, z); }
    MEulerRotation reorder(RotationOrder ord) const;
    /// The rotation of a (scale-free) matrix in the given order.
    static MEulerRotation decompose(const MMatrix& matrix, RotationOrder ord);

    static const MEulerRotation identity;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    RotationOrder order = kXYZ;
};
