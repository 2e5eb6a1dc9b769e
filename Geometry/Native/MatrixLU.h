// LU factorisation with partial pivoting of a square dense matrix, and the inverse it yields.
#pragma once

#include "Geometry/Native/MatrixDyn.h"

namespace Zantiv::Geometry
{

/// After decompose, the base matrix holds the factors: the strict lower triangle the negated elimination
/// multipliers, the upper triangle with the diagonal U. Entry k of pivots is the row exchanged with row k at step k.
template <typename T>
class MatrixLU : public MatrixDyn<T>
{
public:
    using BaseType = MatrixDyn<T>;

    MatrixLU() = default;

    /// Factors the square matrix a. A matrix that is not square is reported ("a.N() == a.M()") and leaves the
    /// object unchanged (false). A pivot that vanishes relative to the largest element of a (|pivot| at most
    /// 4·n·epsilon times it) marks the matrix singular: the factors are still stored, the result is false.
    bool decompose(const MatrixDyn<T>& a);

    /// True when the last decompose met a vanishing pivot.
    bool isSingular() const { return singular_; }

    /// Writes the inverse of the factored matrix into inv (which may be this object). A non-square factor matrix is
    /// reported ("BaseType::N() == BaseType::M()"); it and a singular matrix give false and leave inv untouched.
    bool inverseIn(MatrixDyn<T>& inv) const;

    const MatrixDyn<unsigned>& pivots() const { return pivots_; }

private:
    MatrixDyn<unsigned> pivots_;
    bool singular_ = false;
};

extern template class MatrixLU<float>;

} // namespace Zantiv::Geometry
