// Float points.
#include <maya/MFloatPoint.h>

#include <cmath>
#include <ostream>

#include <maya/MFloatMatrix.h>
#include <maya/MPoint.h>

const MFloatPoint MFloatPoint::origin(0, 0, 0, 1);

MFloatPoint::MFloatPoint(const MPoint& p)
    : x(float(p.x))
    , y(float(p.y))
    , z(float(p.z))
    , w(float(p.w))
{
}
MFloatPoint MFloatPoint::operator*(const MFloatMatrix& m) const
{
    return MFloatPoint(
        x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + w * m(3, 0), x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + w * m(3, 1),
        x * m(0, 2) + y * m(1, 2) + z * m(2, 2) + w * m(3, 2), x * m(0, 3) + y * m(1, 3) + z * m(2, 3) + w * m(3, 3));
}
float MFloatPoint::distanceTo(const MFloatPoint& o) const
{
    float dx = x - o.x, dy = y - o.y, dz = z - o.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
bool MFloatPoint::isEquivalent(const MFloatPoint& o, float tolerance) const
{
    return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance &&
           std::fabs(w - o.w) <= tolerance;
}
MFloatPoint& MFloatPoint::cartesianize()
{
    if (w != 0.0f && w != 1.0f)
    {
        x /= w;
        y /= w;
        z /= w;
        w = 1.0f;
    }
    return *this;
}
std::ostream& operator<<(std::ostream& os, const MFloatPoint& p)
{
    return os << "[" << p.x << ", " << p.y << ", " << p.z << ", " << p.w << "]";
}
