// Float vectors.
#include <maya/MFloatVector.h>

#include <cmath>
#include <ostream>

#include <maya/MFloatMatrix.h>
#include <maya/MFloatPoint.h>
#include <maya/MVector.h>

const MFloatVector MFloatVector::zero(0, 0, 0);
const MFloatVector MFloatVector::one(1, 1, 1);
const MFloatVector MFloatVector::xAxis(1, 0, 0);
const MFloatVector MFloatVector::yAxis(0, 1, 0);
const MFloatVector MFloatVector::zAxis(0, 0, 1);

MFloatVector::MFloatVector(const MVector& v)
    : x(float(v.x))
    , y(float(v.y))
    , z(float(v.z))
{
}
MFloatVector::MFloatVector(const MFloatPoint& p)
    : x(p.x)
    , y(p.y)
    , z(p.z)
{
}
MFloatVector MFloatVector::operator*(const MFloatMatrix& m) const
{
    return MFloatVector(x * m(0, 0) + y * m(1, 0) + z * m(2, 0), x * m(0, 1) + y * m(1, 1) + z * m(2, 1),
                        x * m(0, 2) + y * m(1, 2) + z * m(2, 2));
}
float MFloatVector::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}
MFloatVector MFloatVector::normal() const
{
    float l = length();
    return l > 0.0f ? *this / l : *this;
}
MStatus MFloatVector::normalize()
{
    *this = normal();
    return MS::kSuccess;
}
bool MFloatVector::isEquivalent(const MFloatVector& o, float tolerance) const
{
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance;
}
std::ostream& operator<<(std::ostream& os, const MFloatVector& v)
{
    return os << "[" << v.x << ", " << v.y << ", " << v.z << "]";
}
