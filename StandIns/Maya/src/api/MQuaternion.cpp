// Quaternions. Products follow the matrix order: (a * b).asMatrix() == a.asMatrix() * b.asMatrix().
#include <maya/MQuaternion.h>

#include <cmath>
#include <ostream>

#include <maya/MEulerRotation.h>
#include <maya/MMatrix.h>
#include <maya/MVector.h>

const MQuaternion MQuaternion::identity(0, 0, 0, 1);

MQuaternion::MQuaternion(const MVector& a, const MVector& b)
{
    MVector u = a.normal(), v = b.normal();
    double d = u * v;
    if (d >= 1.0 - 1e-12)
        return;
    if (d <= -1.0 + 1e-12)
    {
        MVector axis = MVector::xAxis ^ u;
        if (axis.length() < 1e-6)
            axis = MVector::yAxis ^ u;
        setAxisAngle(axis.normal(), M_PI);
        return;
    }
    MVector axis = (u ^ v).normal();
    setAxisAngle(axis, std::acos(d));
}

MQuaternion::MQuaternion(double angle, const MVector& axis)
{
    setAxisAngle(axis, angle);
}

MQuaternion MQuaternion::operator*(const MQuaternion& o) const
{
    // Hamilton product o (x) this: rotation by this, then by o.
    const MQuaternion& a = o;
    const MQuaternion& b = *this;
    return MQuaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                       a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

bool MQuaternion::isEquivalent(const MQuaternion& o, double tolerance) const
{
    bool same = std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance && std::fabs(z - o.z) <= tolerance &&
                std::fabs(w - o.w) <= tolerance;
    bool opposite = std::fabs(x + o.x) <= tolerance && std::fabs(y + o.y) <= tolerance &&
                    std::fabs(z + o.z) <= tolerance && std::fabs(w + o.w) <= tolerance;
    return same || opposite;
}

MMatrix MQuaternion::asMatrix() const
{
    MQuaternion q = normal();
    double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    MMatrix m;
    // Row-vector form: the transpose of the column-vector rotation.
    m(0, 0) = 1 - 2 * (yy + zz);
    m(0, 1) = 2 * (xy + wz);
    m(0, 2) = 2 * (xz - wy);
    m(1, 0) = 2 * (xy - wz);
    m(1, 1) = 1 - 2 * (xx + zz);
    m(1, 2) = 2 * (yz + wx);
    m(2, 0) = 2 * (xz + wy);
    m(2, 1) = 2 * (yz - wx);
    m(2, 2) = 1 - 2 * (xx + yy);
    return m;
}

MEulerRotation MQuaternion::asEulerRotation() const
{
    return MEulerRotation::decompose(asMatrix(), MEulerRotation::kXYZ);
}

MQuaternion& MQuaternion::setAxisAngle(const MVector& axis, double angle)
{
    MVector a = axis.normal();
    double s = std::sin(angle * 0.5);
    x = a.x * s;
    y = a.y * s;
    z = a.z * s;
    w = std::cos(angle * 0.5);
    return *this;
}

bool MQuaternion::getAxisAngle(MVector& axis, double& angle) const
{
    MQuaternion q = normal();
    double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    angle = 2.0 * std::atan2(s, q.w);
    if (s < 1e-12)
    {
        axis = MVector::xAxis;
        return false;
    }
    axis = MVector(q.x / s, q.y / s, q.z / s);
    return true;
}

MQuaternion MQuaternion::normal() const
{
    double l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l <= 0.0)
        return MQuaternion();
    return MQuaternion(x / l, y / l, z / l, w / l);
}
MQuaternion& MQuaternion::normalizeIt()
{
    *this = normal();
    return *this;
}
MQuaternion MQuaternion::conjugate() const
{
    return MQuaternion(-x, -y, -z, w);
}
MQuaternion MQuaternion::inverse() const
{
    double n = x * x + y * y + z * z + w * w;
    if (n <= 0.0)
        return MQuaternion();
    return MQuaternion(-x / n, -y / n, -z / n, w / n);
}
MQuaternion& MQuaternion::setToIdentity()
{
    *this = MQuaternion();
    return *this;
}

MQuaternion slerp(const MQuaternion& p, const MQuaternion& q, double t, short)
{
    double d = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    MQuaternion r = q;
    if (d < 0)
    {
        d = -d;
        r = -q;
    }
    double a = 1.0 - t, b = t;
    if (d < 0.9995)
    {
        double theta = std::acos(d), s = std::sin(theta);
        a = std::sin((1.0 - t) * theta) / s;
        b = std::sin(t * theta) / s;
    }
    return MQuaternion(a * p.x + b * r.x, a * p.y + b * r.y, a * p.z + b * r.z, a * p.w + b * r.w).normal();
}

std::ostream& operator<<(std::ostream& os, const MQuaternion& q)
{
    return os << "[" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << "]";
}
