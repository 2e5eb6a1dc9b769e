// Dense 3x3 single-precision linear algebra of the engine's kernel library: norms, Jacobi rotations, the symmetric
// eigen decomposition, two polar decompositions and a singular value decomposition whose outer factors are
// rotations (a reflection is carried by a negative smallest singular value).
#pragma once

#include "Zuvo/solver/PbdTypes.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// The largest row sum of absolute values.
float MatrixInfinityNorm(const Matrix3& A);
/// The largest column sum of absolute values.
float MatrixOneNorm(const Matrix3& A);
/// Rotates the symmetric A in the (p, q) plane so that A(p, q) becomes 0 and accumulates the rotation into V;
/// nothing when A(p, q) is exactly 0. p < q.
void ApplyJacobiRotation(Matrix3& A, Matrix3& V, int p, int q);
/// Eigenvectors (columns of V) and unsorted eigenvalues of the symmetric A, by at most 10 Jacobi rotations.
void SymmetricEigenDecomposition(const Matrix3& A, Matrix3& V, Vector3& eigenvalues);
/// A = S R with S = U D U^T symmetric: R the rotation, U the eigenvectors of A A^T, D the square roots of its
/// eigenvalues. A vanishing column of R is rebuilt from the other two.
void PolarDecomposition(const Matrix3& A, Matrix3& R, Matrix3& U, Matrix3& D);
/// The rotation of M by a scaled Newton iteration, until the one-norm of the last change is not above tolerance
/// times the one-norm of the iterate, or after maxIterations (so a slowly converging or non-finite input cannot
/// loop for long). A matrix of rank 1 or 0 gives the identity.
void PolarDecompositionIterative(const Matrix3& M, float tolerance, Matrix3& R, int maxIterations = 100);
/// F = U diag(sigma) V^T with U and V rotations.
void SignedSvd(const Matrix3& F, Vector3& sigma, Matrix3& U, Matrix3& Vt);

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
