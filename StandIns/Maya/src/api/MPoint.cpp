// Double points.
#include <maya/MPoint.h>

#include <cmath>
#include <ostream>

#include <maya/MFloatPoint.h>
#include <maya/MMatrix.h>

const MPoint MPoint::origin(0, 0, 0, 1);

MPoint::MPoint(const MFloatPoint& p)
    : x(p.x)
    , y(p.y)
    , z(p.z)
    , w(p.w)
{
}
MPoint MPoint::operator*(const MMatrix& m) const
{
    return MPoint(
        x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + w * m(3, 0), x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + w * m(3, 1),
        x * m(0, 2) + y * m(1, 2) + z * m(2, 2) + w * m(3, 2), x * m(0, 3) + y * m(1, 3) + z * m(2, 3) + w * m(3, 3));
}
MPoint& MPoint::operator*=(const MMatrix& m)
{
    *this = *this * m;
    return *this;
}
MPoint& MPoint::cartesianize()
{
    if (w != 0.0 && w != 1.0)
    {
        x /= w;
        y /= w;
        z /= w;
        w = 1.0;
    }
    return *this;
}
MPoint& MPoint::rationalize()
{
    if (w != 0.0)
    {
        x /= w;
        y /= w;
        z /= w;
    }
    return *this;
}
MPoint& MPoint::homogenize()
{
    x *= w;
    y *= w;
    z *= w;
    return *this;
}
double MPoint::distanceTo(const MPoint& o) const
{
    double dx = x - o.x, dy = y - o.y, dz = z - o.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
bool MPoint::isEquivalent(const MPoint& o, double tolerance) const
{
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance &&
           std::fabs(w - o.w) <= tolerance;
}
std::ostream& operator<<(std::ostream& os, const MPoint& p)
{
    return os << "[" << p.x << ", " << p.y << ", " << p.z << ", " << p.w << "]";
}
