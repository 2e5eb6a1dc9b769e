// Dense matrices of run-time size for the small least-squares solves of curve fitting: element access, product,
// transpose and sub-matrix extraction.
#pragma once

#include <cstddef>
#include <vector>

namespace Zantiv::Geometry
{

/// rows × columns values stored column by column: element (i, j) is value i + j × rows. Creating a matrix of given
/// shape fills it with 0. Element access has no range checks. Only the float instance exists.
template <typename T>
class MatrixDyn
{
public:
    MatrixDyn() = default;

    /// A zero-filled rows × columns matrix.
    MatrixDyn(unsigned rows, unsigned columns)
        : rows_(rows)
        , columns_(columns)
        , elements_(static_cast<std::size_t>(rows) * columns, T(0))
    {
    }

    /// A zero-filled column vector of n values.
    explicit MatrixDyn(unsigned n)
        : MatrixDyn(n, 1)
    {
    }

    unsigned N() const { return rows_; }
    unsigned M() const { return columns_; }

    T& operator()(unsigned i, unsigned j) { return elements_[i + static_cast<std::size_t>(j) * rows_]; }
    const T& operator()(unsigned i, unsigned j) const { return elements_[i + static_cast<std::size_t>(j) * rows_]; }

    /// The nc × mc sub-matrix whose top-left element is (n, m). A block reaching beyond the matrix is reported
    /// ("!( ( n + nc ) > N() || ( m + mc ) > M() )") and gives an all-zero nc × mc matrix.
    MatrixDyn get(unsigned n, unsigned m, unsigned nc, unsigned mc) const;

    /// Writes value to (k, k) for k below the smaller of rows and columns; other elements stay.
    void setDiagonal(T value);

    /// The columns × rows matrix with (j, i) = (i, j).
    MatrixDyn transpose() const;

    /// True when every element is finite.
    bool isFinite() const;

private:
    unsigned rows_ = 0;
    unsigned columns_ = 0;
    std::vector<T> elements_;
};

/// The a.N() × b.M() product, each element accumulated from 0 in increasing k. Shapes that do not match
/// (a.M() != b.N()) are reported ("a.M() == b.N()") and give a zero a.N() × b.M() matrix.
template <typename T>
MatrixDyn<T> operator*(const MatrixDyn<T>& a, const MatrixDyn<T>& b);

extern template class MatrixDyn<float>;
extern template class MatrixDyn<unsigned>;
extern template MatrixDyn<float> operator*(const MatrixDyn<float>&, const MatrixDyn<float>&);

} // namespace Zantiv::Geometry
