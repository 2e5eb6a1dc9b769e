#include "Zuvo/solver/FemProjections.h"

#include "Zuvo/solver/MatrixDecompositions.h"

#include <cmath>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

namespace
{

Vector3 NormalizedOrKept(const Vector3& v)
{
    const float length2 = v.squaredNorm();
    return length2 > 0.0f ? Vector3(v / std::sqrt(length2)) : v;
}

Matrix3 EdgeMatrix(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
{
    Matrix3 M;
    M << p0 - p3, p1 - p3, p2 - p3;
    return M;
}

// Moves the particles by -t w_i g_i with t = energy / S; false when S is below the threshold.
template <int N>
bool ApplyEnergyGradient(float energy, const Vector3 (&g)[N], const float (&w)[N], bool strictAbove,
                         Vector3* (&corrections)[N])
{
    float S = 0.0f;
    for (int i = 0; i < N; ++i)
    {
        S += w[i] * g[i].squaredNorm();
    }
    if (strictAbove ? !(std::fabs(S) > 1e-6f) : S < 1e-6f)
    {
        return false;
    }
    const float t = energy / S;
    for (int i = 0; i < N; ++i)
    {
        *corrections[i] = -t * w[i] * g[i];
    }
    return true;
}

float StrainEnergyDensity(const Matrix3& strain, float trace, float mu, float lambda)
{
    return mu * strain.squaredNorm() + 0.5f * lambda * trace * trace;
}

} // namespace

bool InitFemTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, float& area,
                     Eigen::Matrix2f& inverseRestMatrix)
{
    const Vector3 normal = (p1 - p0).cross(p2 - p0);
    area = 0.5f * normal.norm();
    const Vector3 a1 = NormalizedOrKept(p1 - p0);
    const Vector3 a2 = NormalizedOrKept(normal.cross(a1));
    const Eigen::Vector2f P[3] = {{p0.dot(a2), p0.dot(a1)}, {p1.dot(a2), p1.dot(a1)}, {p2.dot(a2), p2.dot(a1)}};
    Eigen::Matrix2f M;
    M << P[0] - P[2], P[1] - P[2];
    if (!(std::fabs(M.determinant()) > 1e-6f))
    {
        return false;
    }
    inverseRestMatrix = M.inverse();
    return true;
}

bool ProjectFemTriangle(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                        const float& area, const Eigen::Matrix2f& inverseRestMatrix, float youngsModulusX,
                        float youngsModulusY, float youngsModulusShear, float poissonRatioXY, float poissonRatioYX,
                        Vector3& corr0, Vector3& corr1, Vector3& corr2)
{
    Eigen::Matrix<float, 3, 2> edges;
    edges << p0 - p2, p1 - p2;
    const Eigen::Matrix<float, 3, 2> F = edges * inverseRestMatrix;
    Eigen::Matrix2f strain;
    strain(0, 0) = 0.5f * (F.col(0).squaredNorm() - 1.0f);
    strain(1, 1) = 0.5f * (F.col(1).squaredNorm() - 1.0f);
    strain(0, 1) = strain(1, 0) = 0.5f * F.col(0).dot(F.col(1));

    const double q = 1.0 - static_cast<double>(poissonRatioXY) * poissonRatioYX;
    const float c00 = static_cast<float>(youngsModulusX / q);
    const float c01 = static_cast<float>(youngsModulusX * poissonRatioYX / q);
    const float c10 = static_cast<float>(youngsModulusY * poissonRatioXY / q);
    const float c11 = static_cast<float>(youngsModulusY / q);
    Eigen::Matrix2f stress;
    stress(0, 0) = c00 * strain(0, 0) + c01 * strain(1, 1);
    stress(1, 1) = c10 * strain(0, 0) + c11 * strain(1, 1);
    stress(0, 1) = stress(1, 0) = youngsModulusShear * strain(0, 1);

    const Eigen::Matrix<float, 3, 2> piola = F * stress;
    const float energy = area * 0.5f * strain.cwiseProduct(stress).sum();
    const Eigen::Matrix<float, 3, 2> H = area * piola * inverseRestMatrix.transpose();
    const Vector3 g[3] = {H.col(0), H.col(1), -H.col(0) - H.col(1)};
    const float w[3] = {w0, w1, w2};
    Vector3* corrections[3] = {&corr0, &corr1, &corr2};
    return ApplyEnergyGradient(energy, g, w, true, corrections);
}

bool InitFemTetrahedron(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float& volume,
                        Matrix3& inverseRestMatrix)
{
    volume = std::fabs(static_cast<float>(static_cast<double>((p2 - p0).cross(p1 - p0).dot(p3 - p0)) * (1.0 / 6.0)));
    const Matrix3 M = EdgeMatrix(p0, p1, p2, p3);
    if (!(std::fabs(M.determinant()) > 1e-6f))
    {
        return false;
    }
    inverseRestMatrix = M.inverse();
    return true;
}

void ComputeTetrahedronStress(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                              const Matrix3& inverseRestMatrix, float restVolume, float mu, float lambda,
                              Matrix3& strain, Matrix3& stress, float& energy)
{
    const Matrix3 F = EdgeMatrix(p0, p1, p2, p3) * inverseRestMatrix;
    strain = 0.5f * (F.transpose() * F - Matrix3::Identity());
    const float trace = strain.trace();
    stress = F * (2.0f * mu * strain + lambda * trace * Matrix3::Identity());
    energy = restVolume * StrainEnergyDensity(strain, trace, mu, lambda);
}

void ComputeInvertedTetrahedronStress(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                      const Matrix3& inverseRestMatrix, float restVolume, float mu, float lambda,
                                      Matrix3& strain, Matrix3& stress, float& energy)
{
    const Matrix3 F = EdgeMatrix(p0, p1, p2, p3) * inverseRestMatrix;
    Vector3 singular;
    Matrix3 U;
    Matrix3 Vt;
    SignedSvd(F, singular, U, Vt);
    singular = singular.cwiseMax(0.577f);
    const Vector3 diagonalStrain = 0.5f * (singular.cwiseProduct(singular) - Vector3::Ones());
    const float trace = diagonalStrain.sum();
    const Vector3 diagonalStress =
        singular.cwiseProduct(2.0f * mu * diagonalStrain + Vector3::Constant(lambda * trace));
    strain = U * diagonalStrain.asDiagonal() * Vt;
    stress = U * diagonalStress.asDiagonal() * Vt;
    energy = restVolume * StrainEnergyDensity(strain, trace, mu, lambda);
}

void ComputeTetrahedronStressGradient(float restVolume, const Matrix3& inverseRestMatrix, const Matrix3& stress,
                                      Vector3 gradients[4])
{
    const Matrix3 H = restVolume * stress * inverseRestMatrix.transpose();
    gradients[0] = H.col(0);
    gradients[1] = H.col(1);
    gradients[2] = H.col(2);
    gradients[3] = -gradients[0] - gradients[1] - gradients[2];
}

bool ProjectFemTetrahedron(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                           const Vector3& p3, float w3, float restVolume, const Matrix3& inverseRestMatrix,
                           float youngsModulus, float poissonRatio, bool handleInversion, Vector3& corr0,
                           Vector3& corr1, Vector3& corr2, Vector3& corr3)
{
    corr0.setZero();
    corr1.setZero();
    corr2.setZero();
    corr3.setZero();
    if (youngsModulus <= 0.0f)
    {
        return true;
    }
    if (poissonRatio < 0.0f || static_cast<double>(poissonRatio) > 0.49)
    {
        return false;
    }
    const double E = youngsModulus;
    const double nu = poissonRatio;
    const float mu = static_cast<float>((E * 0.5) / (1.0 + nu));
    const float lambda = static_cast<float>((E * nu) / (1.0 + nu) / (1.0 - 2.0 * nu));
    Matrix3 strain;
    Matrix3 stress;
    float energy;
    const float volume = (p1 - p0).cross(p2 - p0).dot(p3 - p0) / 6.0f;
    if (!handleInversion || volume > 0.0f)
    {
        ComputeTetrahedronStress(p0, p1, p2, p3, inverseRestMatrix, restVolume, mu, lambda, strain, stress, energy);
    }
    else
    {
        ComputeInvertedTetrahedronStress(p0, p1, p2, p3, inverseRestMatrix, restVolume, mu, lambda, strain, stress,
                                         energy);
    }
    Vector3 g[4];
    ComputeTetrahedronStressGradient(restVolume, inverseRestMatrix, stress, g);
    const float w[4] = {w0, w1, w2, w3};
    Vector3* corrections[4] = {&corr0, &corr1, &corr2, &corr3};
    return ApplyEnergyGradient(energy, g, w, false, corrections);
}

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
