// Euler rotations. In the row-vector convention the order XYZ means the matrix Rx * Ry * Rz.
#include <maya/MEulerRotation.h>

#include <cmath>

#include <maya/MMatrix.h>
#include <maya/MQuaternion.h>

namespace
{
// Axes of each order, first applied first.
const int kAxes[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};

MMatrix AxisRotation(int axis, double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    MMatrix m;
    int a = (axis + 1) % 3, b = (axis + 2) % 3;
    m(a, a) = c;
    m(a, b) = s;
    m(b, a) = -s;
    m(b, b) = c;
    return m;
}

bool IsOddPermutation(const int* axes)
{
    // Even permutations of (0 1 2) are the cyclic ones.
    return !((axes[0] + 1) % 3 == axes[1]);
}
} // namespace

const MEulerRotation MEulerRotation::identity;

bool MEulerRotation::isEquivalent(const MEulerRotation& o, double tolerance) const
{
    return asMatrix().isEquivalent(o.asMatrix(), tolerance);
}

MEulerRotation& MEulerRotation::setValue(double xx, double yy, double zz, RotationOrder ord)
{
    x = xx;
    y = yy;
    z = zz;
    order = ord;
    return *this;
}

MMatrix MEulerRotation::asMatrix() const
{
    const int* axes = kAxes[order];
    double angles[3] = {x, y, z};
    return AxisRotation(axes[0], angles[axes[0]]) * AxisRotation(axes[1], angles[axes[1]]) *
           AxisRotation(axes[2], angles[axes[2]]);
}

MQuaternion MEulerRotation::asQuaternion() const
{
    const int* axes = kAxes[order];
    double angles[3] = {x, y, z};
    MVector unit[3] = {MVector::xAxis, MVector::yAxis, MVector::zAxis};
    MQuaternion q;
    for (int i = 0; i < 3; ++i)
        q = q * MQuaternion(angles[axes[i]], unit[axes[i]]);
    return q;
}

MEulerRotation MEulerRotation::reorder(RotationOrder ord) const
{
    return decompose(asMatrix(), ord);
}

MEulerRotation MEulerRotation::decompose(const MMatrix& matrix, RotationOrder ord)
{
    const int* axes = kAxes[ord];
    // Permute into the XYZ frame: m'[r][c] = m[axes[r]][axes[c]].
    double m[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = matrix(axes[r], axes[c]);
    double sign = IsOddPermutation(axes) ? -1.0 : 1.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (r != c)
                m[r][c] *= sign;
    double a0, a1, a2;
    double s1 = -m[0][2];
    s1 = s1 > 1.0 ? 1.0 : (s1 < -1.0 ? -1.0 : s1);
    a1 = std::asin(s1);
    if (std::fabs(std::cos(a1)) > 1e-9)
    {
        a0 = std::atan2(m[1][2], m[2][2]);
        a2 = std::atan2(m[0][1], m[0][0]);
    }
    else
    {
        a2 = 0.0;
        a0 = std::atan2(-m[2][1], m[1][1]);
    }
    double result[3];
    result[axes[0]] = a0;
    result[axes[1]] = a1;
    result[axes[2]] = a2;
    return MEulerRotation(result[0], result[1], result[2], ord);
}
