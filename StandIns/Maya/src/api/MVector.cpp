// Double vectors.
#include <maya/MVector.h>

#include <cmath>
#include <ostream>

#include <maya/MEulerRotation.h>
#include <maya/MFloatPoint.h>
#include <maya/MFloatVector.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MQuaternion.h>

const MVector MVector::zero(0, 0, 0);
const MVector MVector::one(1, 1, 1);
const MVector MVector::xAxis(1, 0, 0);
const MVector MVector::yAxis(0, 1, 0);
const MVector MVector::zAxis(0, 0, 1);
const MVector MVector::xNegAxis(-1, 0, 0);
const MVector MVector::yNegAxis(0, -1, 0);
const MVector MVector::zNegAxis(0, 0, -1);

MVector::MVector(const MPoint& p)
    : x(p.x)
    , y(p.y)
    , z(p.z)
{
}
MVector::MVector(const MFloatPoint& p)
    : x(p.x)
    , y(p.y)
    , z(p.z)
{
}
MVector::MVector(const MFloatVector& v)
    : x(v.x)
    , y(v.y)
    , z(v.z)
{
}

MVector MVector::operator*(const MMatrix& m) const
{
    return MVector(x * m(0, 0) + y * m(1, 0) + z * m(2, 0), x * m(0, 1) + y * m(1, 1) + z * m(2, 1),
                   x * m(0, 2) + y * m(1, 2) + z * m(2, 2));
}
MVector& MVector::operator*=(const MMatrix& m)
{
    *this = *this * m;
    return *this;
}
double MVector::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}
MVector MVector::normal() const
{
    double l = length();
    return l > 0.0 ? *this / l : *this;
}
MStatus MVector::normalize()
{
    *this = normal();
    return MS::kSuccess;
}
double MVector::angle(const MVector& other) const
{
    double l = length() * other.length();
    if (l <= 0.0)
        return 0.0;
    double c = (*this * other) / l;
    return std::acos(c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c));
}
bool MVector::isEquivalent(const MVector& o, double tolerance) const
{
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance;
}
bool MVector::isParallel(const MVector& o, double tolerance) const
{
    MVector a = normal(), b = o.normal();
    return std::fabs(std::fabs(a * b) - 1.0) <= tolerance;
}
MVector MVector::rotateBy(const MQuaternion& q) const
{
    return *this * q.asMatrix();
}
MVector MVector::rotateBy(const MEulerRotation& r) const
{
    return *this * r.asMatrix();
}
MQuaternion MVector::rotateTo(const MVector& target) const
{
    return MQuaternion(*this, target);
}
MVector MVector::transformAsNormal(const MMatrix& m) const
{
    MMatrix it = m.inverse().transpose();
    return (*this * it).normal();
}
std::ostream& operator<<(std::ostream& os, const MVector& v)
{
    return os << "[" << v.x << ", " << v.y << ", " << v.z << "]";
}
