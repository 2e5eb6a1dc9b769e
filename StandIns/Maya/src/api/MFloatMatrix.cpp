// Float 4x4 matrices, computed through double matrices.
#include <maya/MFloatMatrix.h>

#include <cmath>
#include <cstring>

#include <maya/MMatrix.h>

MFloatMatrix::MFloatMatrix()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[r][c] = r == c ? 1.0f : 0.0f;
}
MFloatMatrix::MFloatMatrix(const float m[4][4])
{
    std::memcpy(matrix, m, sizeof matrix);
}
MFloatMatrix::MFloatMatrix(const double m[4][4])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[r][c] = static_cast<float>(m[r][c]);
}
MFloatMatrix::MFloatMatrix(const MMatrix& m)
    : MFloatMatrix(m.matrix)
{
}
MFloatMatrix MFloatMatrix::operator*(const MFloatMatrix& o) const
{
    return MFloatMatrix(MMatrix(*this) * MMatrix(o));
}
bool MFloatMatrix::operator==(const MFloatMatrix& o) const
{
    return std::memcmp(matrix, o.matrix, sizeof matrix) == 0;
}
MFloatMatrix MFloatMatrix::transpose() const
{
    return MFloatMatrix(MMatrix(*this).transpose());
}
MFloatMatrix MFloatMatrix::inverse() const
{
    return MFloatMatrix(MMatrix(*this).inverse());
}
MFloatMatrix& MFloatMatrix::setToIdentity()
{
    *this = MFloatMatrix();
    return *this;
}
bool MFloatMatrix::isEquivalent(const MFloatMatrix& other, float tolerance) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(matrix[r][c] - other.matrix[r][c]) > tolerance)
                return false;
    return true;
}
MStatus MFloatMatrix::get(float dest[4][4]) const
{
    std::memcpy(dest, matrix, sizeof matrix);
    return MS::kSuccess;
}
