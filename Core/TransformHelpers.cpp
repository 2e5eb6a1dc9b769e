#include "Core/TransformHelpers.h"

#include <cmath>

namespace Zantiv
{
namespace Plugins
{

bool InvertMatrix4(float out[16], const float in[16])
{
    // Cofactor expansion in double precision; m is column-major, element (row r, column c) at m[r + 4c].
    double m[16];
    for (int k = 0; k < 16; ++k)
    {
        m[k] = static_cast<double>(in[k]);
    }
    double inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];

    const double determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (determinant == 0.0 || !std::isfinite(determinant))
    {
        for (int k = 0; k < 16; ++k)
        {
            out[k] = 0.0f;
        }
        return false;
    }
    const double scale = 1.0 / determinant;
    for (int k = 0; k < 16; ++k)
    {
        out[k] = static_cast<float>(inv[k] * scale);
    }
    return true;
}

bool InvertTransform(Geometry::Matrix<3, 4, float>& out, const Geometry::Matrix<3, 4, float>& in, bool full)
{
    bool general = false;
    if (full)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            if (std::fabs(in.column(axis).lengthSquared() - 1.0f) > 0.00001f)
            {
                general = true;
            }
        }
    }
    if (!general)
    {
        // Transposed axes; the translation rotated back and negated. Built from scalars, so that out may be in.
        const float x = in(0, 3);
        const float y = in(1, 3);
        const float z = in(2, 3);
        const auto translation = [&](int row) { return -(in(0, row) * x + in(1, row) * y + in(2, row) * z); };
        out = Geometry::Matrix<3, 4, float>(in(0, 0), in(0, 1), in(0, 2), in(1, 0), in(1, 1), in(1, 2), in(2, 0),
                                            in(2, 1), in(2, 2), translation(0), translation(1), translation(2));
        return true;
    }
    float wide[16];
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            wide[row + 4 * column] = in(row, column);
        }
        wide[3 + 4 * column] = column == 3 ? 1.0f : 0.0f;
    }
    float inverse[16];
    const bool invertible = InvertMatrix4(inverse, wide);
    Geometry::Matrix<3, 4, float> result;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
        {
            result(row, column) = inverse[row + 4 * column];
        }
    }
    out = result;
    return invertible;
}

} // namespace Plugins

namespace Geometry
{

Matrix<3, 4, float> MakeRotationAboutZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Matrix<3, 4, float>(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace Geometry

bool GetTrueIndices(const std::vector<bool>& flags, std::vector<int>& out)
{
    out.reserve(out.size() + flags.size());
    bool any = false;
    for (std::size_t i = 0; i < flags.size(); ++i)
    {
        if (flags[i])
        {
            out.push_back(static_cast<int>(i));
            any = true;
        }
    }
    return any;
}

} // namespace Zantiv
