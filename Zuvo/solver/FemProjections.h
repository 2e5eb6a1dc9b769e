// Finite-element position projections of the engine's kernel library: an orthotropic membrane triangle and an
// isotropic volume tetrahedron (St. Venant-Kirchhoff), each moving its particles down the gradient of its elastic
// energy so that the energy would vanish to first order. The tetrahedron can treat inverted elements through a
// rotation-preserving singular value decomposition.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

#include <Eigen/Core>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// Rest area (always written) and the inverse rest edge matrix in the triangle's own plane; false (matrix
/// untouched) for collinear rest positions.
bool InitFemTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, float& area,
                     Eigen::Matrix2f& inverseRestMatrix);
/// X moduli act across the edge p0-p1, Y moduli along it. False when the gradients vanish (|S| not above 1e-6).
bool ProjectFemTriangle(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                        const float& area, const Eigen::Matrix2f& inverseRestMatrix, float youngsModulusX,
                        float youngsModulusY, float youngsModulusShear, float poissonRatioXY, float poissonRatioYX,
                        Vector3& corr0, Vector3& corr1, Vector3& corr2);

/// Rest volume (always written) and the inverse rest edge matrix (columns p0 - p3, p1 - p3, p2 - p3); false for
/// coplanar rest positions.
bool InitFemTetrahedron(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float& volume,
                        Matrix3& inverseRestMatrix);
/// Corrections are zeroed first. A Young's modulus of 0 or below gives true without correction; a Poisson ratio
/// outside [0, 0.49] gives false.
bool ProjectFemTetrahedron(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                           const Vector3& p3, float w3, float restVolume, const Matrix3& inverseRestMatrix,
                           float youngsModulus, float poissonRatio, bool handleInversion, Vector3& corr0,
                           Vector3& corr1, Vector3& corr2, Vector3& corr3);
/// Green strain, first Piola stress and energy of the current shape.
void ComputeTetrahedronStress(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                              const Matrix3& inverseRestMatrix, float restVolume, float mu, float lambda,
                              Matrix3& strain, Matrix3& stress, float& energy);
/// The same on the diagonalised deformation gradient with singular values raised to at least 0.577.
void ComputeInvertedTetrahedronStress(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                      const Matrix3& inverseRestMatrix, float restVolume, float mu, float lambda,
                                      Matrix3& strain, Matrix3& stress, float& energy);
/// The four energy gradients (they sum to zero).
void ComputeTetrahedronStressGradient(float restVolume, const Matrix3& inverseRestMatrix, const Matrix3& stress,
                                      Vector3 gradients[4]);

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
