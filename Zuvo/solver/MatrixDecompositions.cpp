#include "Zuvo/solver/MatrixDecompositions.h"

#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

// The index of the smallest value: ties keep the lower index.
int SmallestIndex(const Vector3& values)
{
    float smallest = std::numeric_limits<float>::max();
    int index = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (values[i] < smallest)
        {
            smallest = values[i];
            index = i;
        }
    }
    return index;
}

float ReciprocalInDouble(float value)
{
    return static_cast<float>(1.0 / static_cast<double>(value));
}

Vector3 RowOf(const Matrix3& M, int r)
{
    return M.row(r).transpose();
}

// The cofactor rows of X: C.row i = X.row(i+1) x X.row(i+2).
Matrix3 CofactorRows(const Matrix3& X)
{
    Matrix3 C;
    C.row(0) = RowOf(X, 1).cross(RowOf(X, 2)).transpose();
    C.row(1) = RowOf(X, 2).cross(RowOf(X, 0)).transpose();
    C.row(2) = RowOf(X, 0).cross(RowOf(X, 1)).transpose();
    return C;
}

// When X has rank 2, rebuilds one row from the other two and the cofactors with it; false when no cofactor row
// survives (rank 1 or 0).
bool RepairRank(Matrix3& X, Matrix3& C)
{
    int i = 0;
    while (i < 3 && !(static_cast<double>(C.row(i).squaredNorm()) > 1e-12))
    {
        ++i;
    }
    if (i == 3)
    {
        return false;
    }
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    X.row(i) = RowOf(X, j).cross(RowOf(X, k)).transpose();
    C.row(j) = RowOf(X, k).cross(RowOf(X, i)).transpose();
    C.row(k) = RowOf(X, i).cross(RowOf(X, j)).transpose();
    return true;
}

} // namespace

float MatrixInfinityNorm(const Matrix3& A)
{
    return A.cwiseAbs().rowwise().sum().maxCoeff();
}

float MatrixOneNorm(const Matrix3& A)
{
    return A.cwiseAbs().colwise().sum().maxCoeff();
}

void ApplyJacobiRotation(Matrix3& A, Matrix3& V, int p, int q)
{
    const float a = A(p, q);
    if (a == 0.0f)
    {
        return;
    }
    const float d = static_cast<float>((static_cast<double>(A(p, p)) - A(q, q)) / (2.0 * a));
    const float dSquared = d * d;
    float t =
        static_cast<float>(1.0 / (std::fabs(static_cast<double>(d)) + std::sqrt(static_cast<double>(dSquared) + 1.0)));
    if (d < 0.0f)
    {
        t = -t;
    }
    const float c = static_cast<float>(1.0 / static_cast<double>(std::sqrt(t * t + 1.0f)));
    const float s = t * c;
    A(p, p) += t * a;
    A(q, q) -= t * a;
    A(p, q) = A(q, p) = 0.0f;
    const int k = 3 - p - q;
    const float akp = A(k, p);
    const float akq = A(k, q);
    A(k, p) = A(p, k) = c * akp + s * akq;
    A(k, q) = A(q, k) = c * akq - s * akp;
    for (int row = 0; row < 3; ++row)
    {
        const float vkp = V(row, p);
        const float vkq = V(row, q);
        V(row, p) = c * vkp + s * vkq;
        V(row, q) = c * vkq - s * vkp;
    }
}

void SymmetricEigenDecomposition(const Matrix3& A, Matrix3& V, Vector3& eigenvalues)
{
    Matrix3 D = A;
    V.setIdentity();
    for (int rotation = 0; rotation < 10; ++rotation)
    {
        int p = 0;
        int q = 1;
        float largest = std::fabs(D(0, 1));
        if (std::fabs(D(0, 2)) > largest)
        {
            largest = std::fabs(D(0, 2));
            p = 0;
            q = 2;
        }
        if (std::fabs(D(1, 2)) > largest)
        {
            largest = std::fabs(D(1, 2));
            p = 1;
            q = 2;
        }
        if (largest < 1e-15f)
        {
            break;
        }
        ApplyJacobiRotation(D, V, p, q);
    }
    eigenvalues = D.diagonal();
}

void PolarDecomposition(const Matrix3& A, Matrix3& R, Matrix3& U, Matrix3& D)
{
    const Matrix3 B = A * A.transpose();
    R.setIdentity();
    Vector3 eigenvalues;
    SymmetricEigenDecomposition(B, U, eigenvalues);
    D.setZero();
    Vector3 inverseRoots;
    for (int i = 0; i < 3; ++i)
    {
        D(i, i) = std::sqrt(eigenvalues[i]);
        inverseRoots[i] = eigenvalues[i] > 1e-15f ? ReciprocalInDouble(std::sqrt(eigenvalues[i])) : 0.0f;
    }
    const Matrix3 inverseS = U * inverseRoots.asDiagonal() * U.transpose();
    R = inverseS * A;
    if (R.col(0).squaredNorm() < 1e-15f)
    {
        R.col(0) = R.col(1).cross(R.col(2));
    }
    else if (R.col(1).squaredNorm() < 1e-15f)
    {
        R.col(1) = R.col(2).cross(R.col(0));
    }
    else
    {
        R.col(2) = R.col(0).cross(R.col(1));
    }
}

void PolarDecompositionIterative(const Matrix3& M, float tolerance, Matrix3& R, int maxIterations)
{
    Matrix3 X = M.transpose();
    float oneNorm = MatrixOneNorm(M);
    float infinityNorm = MatrixInfinityNorm(M);
    for (int iteration = 0; iteration < maxIterations; ++iteration)
    {
        Matrix3 C = CofactorRows(X);
        float det = RowOf(X, 0).dot(RowOf(C, 0));
        if (std::fabs(static_cast<double>(det)) < 1e-12)
        {
            if (!RepairRank(X, C))
            {
                R.setIdentity();
                return;
            }
            oneNorm = MatrixOneNorm(X.transpose());
            infinityNorm = MatrixInfinityNorm(X.transpose());
            det = RowOf(X, 0).dot(RowOf(C, 0));
        }
        const float gamma =
            std::sqrt(std::sqrt(MatrixOneNorm(C) * MatrixInfinityNorm(C) / (oneNorm * infinityNorm)) / std::fabs(det));
        const float g1 = static_cast<float>(0.5 * static_cast<double>(gamma));
        const float g2 = static_cast<float>(0.5 / (static_cast<double>(gamma) * det));
        const Matrix3 previous = X;
        X = g1 * X + g2 * C;
        const Matrix3 change = previous - X;
        oneNorm = MatrixOneNorm(X);
        infinityNorm = MatrixInfinityNorm(X);
        if (!(MatrixOneNorm(change) > oneNorm * tolerance))
        {
            break;
        }
    }
    R = X.transpose();
}

void SignedSvd(const Matrix3& F, Vector3& sigma, Matrix3& U, Matrix3& Vt)
{
    const Matrix3 B = F.transpose() * F;
    Matrix3 V;
    Vector3 eigenvalues;
    SymmetricEigenDecomposition(B, V, eigenvalues);
    if (V.determinant() < 0.0f)
    {
        V.col(SmallestIndex(eigenvalues)) *= -1.0f;
    }
    for (int i = 0; i < 3; ++i)
    {
        sigma[i] = std::sqrt(std::max(eigenvalues[i], 0.0f));
    }
    Vt = V.transpose();

    int zeroCount = 0;
    int zeroPos = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(static_cast<double>(sigma[i])) < 1e-4)
        {
            ++zeroCount;
            zeroPos = i;
        }
    }
    if (zeroCount == 0)
    {
        U = F * V;
        for (int j = 0; j < 3; ++j)
        {
            U.col(j) *= ReciprocalInDouble(sigma[j]);
        }
    }
    else if (zeroCount == 1)
    {
        U = F * V;
        int others[2];
        int count = 0;
        for (int j = 0; j < 3; ++j)
        {
            if (j != zeroPos)
            {
                U.col(j) *= ReciprocalInDouble(sigma[j]);
                others[count++] = j;
            }
        }
        Vector3 u = U.col(others[0]).cross(U.col(others[1]));
        const float length2 = u.squaredNorm();
        if (length2 > 0.0f)
        {
            u /= std::sqrt(length2);
        }
        U.col(zeroPos) = u;
    }
    else
    {
        U.setIdentity();
    }
    if (U.determinant() < 0.0f)
    {
        const int pos = SmallestIndex(sigma);
        sigma[pos] = -sigma[pos];
        U.col(pos) *= -1.0f;
    }
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
