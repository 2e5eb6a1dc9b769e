// Singular value decomposition of a dense matrix with at least as many rows as columns, and the least-squares
// solve it gives.
#pragma once

#include "Geometry/Native/MatrixDyn.h"

namespace Zantiv::Geometry
{

/// A = U_ · diag(W_) · V_ᵀ, where U_ is m × m (only its first n columns take part), V_ is n × n and W_ holds the n
/// non-negative singular values in the order in which they converged (not sorted).
template <typename T>
class MatrixSVD
{
public:
    /// Most implicit-shift QR sweeps spent on one singular value before the decomposition gives up, by default.
    static constexpr int MaxSweeps = 75;

    MatrixSVD() = default;

    /// Changes the bound on the sweeps per singular value (at least 1).
    void setMaxSweeps(int sweeps) { maxSweeps_ = sweeps < 1 ? 1 : sweeps; }

    /// Householder bidiagonalisation followed by implicit-shift QR sweeps. A matrix with fewer rows than columns
    /// is reported ("M >= N") and gives false with nothing else built. A singular value that does not converge
    /// within MaxSweeps sweeps, or a non-finite result, is reported and gives false.
    bool decompose(const MatrixDyn<T>& A);

    /// The least-squares solution X (n × B.M()) of A · X = B. B whose row count differs from U_'s is reported
    /// ("B.N() == U_.N()") and gives false with X untouched. Singular values at or below tau (tau 0 means
    /// n · largest · epsilon) are left out of X and make the result false (X is still written).
    bool solve(const MatrixDyn<T>& B, MatrixDyn<T>& X, T tau) const;

    unsigned rows() const { return M; }
    unsigned columns() const { return N; }
    const MatrixDyn<T>& U() const { return U_; }
    const MatrixDyn<T>& V() const { return V_; }
    const MatrixDyn<T>& W() const { return W_; }

private:
    unsigned M = 0;
    unsigned N = 0;
    MatrixDyn<T> U_;
    MatrixDyn<T> V_;
    MatrixDyn<T> W_;
    int maxSweeps_ = MaxSweeps;
};

extern template class MatrixSVD<float>;

/// Solves A · X = B: a square A through its LU factors and inverse, otherwise through the SVD least-squares solve.
/// Returns false, with X untouched, for a singular square matrix, a matrix with more columns than rows, shapes
/// that do not match, or a rank-deficient SVD solve (X then holds the solution without the vanishing components).
template <typename T>
bool solveLinearSystem(const MatrixDyn<T>& A, const MatrixDyn<T>& B, MatrixDyn<T>& X);

extern template bool solveLinearSystem(const MatrixDyn<float>&, const MatrixDyn<float>&, MatrixDyn<float>&);

} // namespace Zantiv::Geometry
