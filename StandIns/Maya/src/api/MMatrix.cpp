// Double 4x4 matrices.
#include <maya/MMatrix.h>

#include <cmath>
#include <cstring>
#include <ostream>

#include <maya/MFloatMatrix.h>

namespace
{
const double kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

double Det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}
} // namespace

const MMatrix MMatrix::identity;

MMatrix::MMatrix()
{
    std::memcpy(matrix, kIdentity, sizeof matrix);
}
MMatrix::MMatrix(const double m[4][4])
{
    std::memcpy(matrix, m, sizeof matrix);
}
MMatrix::MMatrix(const float m[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[r][c] = m[r][c];
}
MMatrix::MMatrix(const MFloatMatrix& m)
    : MMatrix(m.matrix)
{
}

MMatrix MMatrix::operator*(const MMatrix& o) const
{
    MMatrix result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += matrix[r][k] * o.matrix[k][c];
            result.matrix[r][c] = sum;
        }
    return result;
}
MMatrix& MMatrix::operator*=(const MMatrix& o)
{
    *this = *this * o;
    return *this;
}
MMatrix MMatrix::operator*(double s) const
{
    MMatrix result(*this);
    for (auto& row : result.matrix)
        for (double& v : row)
            v *= s;
    return result;
}
MMatrix MMatrix::operator+(const MMatrix& o) const
{
    MMatrix result(*this);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.matrix[r][c] += o.matrix[r][c];
    return result;
}
MMatrix MMatrix::operator-(const MMatrix& o) const
{
    MMatrix result(*this);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.matrix[r][c] -= o.matrix[r][c];
    return result;
}
bool MMatrix::operator==(const MMatrix& o) const
{
    return std::memcmp(matrix, o.matrix, sizeof matrix) == 0;
}

MMatrix MMatrix::transpose() const
{
    MMatrix result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            result.matrix[r][c] = matrix[c][r];
    return result;
}

MMatrix MMatrix::adjoint() const
{
    MMatrix result;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            double m[9];
            int k = 0;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    if (i != r && j != c)
                        m[k++] = matrix[i][j];
            double cofactor = Det3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
            result.matrix[c][r] = ((r + c) % 2 ? -1.0 : 1.0) * cofactor;
        }
    return result;
}

double MMatrix::det4x4() const
{
    double det = 0.0;
    for (int c = 0; c < 4; ++c)
    {
        double m[9];
        int k = 0;
        for (int i = 1; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (j != c)
                    m[k++] = matrix[i][j];
        det += (c % 2 ? -1.0 : 1.0) * matrix[0][c] * Det3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
    }
    return det;
}

double MMatrix::det3x3() const
{
    return Det3(matrix[0][0], matrix[0][1], matrix[0][2], matrix[1][0], matrix[1][1], matrix[1][2], matrix[2][0],
                matrix[2][1], matrix[2][2]);
}

MMatrix MMatrix::inverse() const
{
    double det = det4x4();
    if (std::fabs(det) < 1e-300)
        return MMatrix();
    return adjoint() * (1.0 / det);
}

MMatrix MMatrix::homogenize() const
{
    MMatrix result(*this);
    if (result.matrix[3][3] != 0.0 && result.matrix[3][3] != 1.0)
        result = result * (1.0 / result.matrix[3][3]);
    return result;
}

bool MMatrix::isEquivalent(const MMatrix& other, double tolerance) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(matrix[r][c] - other.matrix[r][c]) > tolerance)
                return false;
    return true;
}
bool MMatrix::isSingular() const
{
    return std::fabs(det4x4()) < 1e-12;
}
MMatrix& MMatrix::setToIdentity()
{
    std::memcpy(matrix, kIdentity, sizeof matrix);
    return *this;
}
MMatrix& MMatrix::setToProduct(const MMatrix& left, const MMatrix& right)
{
    *this = left * right;
    return *this;
}
MStatus MMatrix::get(double dest[4][4]) const
{
    std::memcpy(dest, matrix, sizeof matrix);
    return MS::kSuccess;
}
MStatus MMatrix::get(float dest[4][4]) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            dest[r][c] = static_cast<float>(matrix[r][c]);
    return MS::kSuccess;
}
std::ostream& operator<<(std::ostream& os, const MMatrix& m)
{
    os << "[";
    for (int r = 0; r < 4; ++r)
        os << (r ? ", " : "") << "[" << m(r, 0) << ", " << m(r, 1) << ", " << m(r, 2) << ", " << m(r, 3) << "]";
    return os << "]";
}
