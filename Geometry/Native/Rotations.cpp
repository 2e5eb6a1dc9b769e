#include "Geometry/Native/Rotations.h"

#include <cmath>

namespace Zantiv::Geometry
{

namespace
{
using Vector3f = Matrix<3, 1, float>;

Matrix<3, 4, float> Frame(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    Matrix<3, 4, float> frame;
    frame.setColumn(0, x);
    frame.setColumn(1, y);
    frame.setColumn(2, z);
    frame.setColumn(3, Vector3f(0.0f, 0.0f, 0.0f));
    return frame;
}
} // namespace

Matrix<3, 4, float> RotationAboutX(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return Frame(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, c, s), Vector3f(0.0f, -s, c));
}

Matrix<3, 4, float> RotationAboutY(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return Frame(Vector3f(c, 0.0f, s), Vector3f(0.0f, 1.0f, 0.0f), Vector3f(-s, 0.0f, c));
}

Matrix<3, 4, float> RotationAboutZ(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return Frame(Vector3f(c, s, 0.0f), Vector3f(-s, c, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
}

std::array<float, 4> RotationMatrixToQuaternion(const float m[3][3])
{
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f)
    {
        const float d = 0.5f / std::sqrt(trace + 1.0f);
        return {(m[1][2] - m[2][1]) * d, (m[2][0] - m[0][2]) * d, (m[0][1] - m[1][0]) * d, 0.25f / d};
    }
    if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
    {
        const float e = 2.0f * std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]);
        return {e / 4.0f, (m[1][0] + m[0][1]) / e, (m[2][0] + m[0][2]) / e, (m[1][2] - m[2][1]) / e};
    }
    if (m[1][1] > m[2][2])
    {
        const float e = 2.0f * std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]);
        return {(m[1][0] + m[0][1]) / e, e / 4.0f, (m[2][1] + m[1][2]) / e, (m[2][0] - m[0][2]) / e};
    }
    const float e = 2.0f * std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]);
    return {(m[0][2] + m[2][0]) / e, (m[2][1] + m[1][2]) / e, e / 4.0f, (m[0][1] - m[1][0]) / e};
}

} // namespace Zantiv::Geometry
