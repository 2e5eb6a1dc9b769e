// Sorting of dense Eigen matrices for the signed-distance code: every column or row sorted with the positions the
// values came from (SortMatrix), whole rows ordered lexicographically (SortRows), and the distinct rows of a matrix
// with the maps between rows and distinct rows (UniqueRows).
#pragma once

#include "Geometry/SignedDistance/ParallelRows.h"

#include <Eigen/Core>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <numeric>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Zantiv::Geometry
{
namespace SortMatrixDetail
{

/// Strict weak order used by the comparison sorts: the natural order, with not-a-number values after every number
/// (so that a comparison sort stays well defined on any input).
template <typename Scalar>
bool IsLess(Scalar a, Scalar b)
{
    if constexpr (std::is_floating_point_v<Scalar>)
    {
        if (std::isnan(a))
        {
            return false;
        }
        if (std::isnan(b))
        {
            return true;
        }
    }
    return a < b;
}

/// Positions of the outputs are 32-bit: a matrix whose dimensions cannot be indexed that way is refused like one
/// that cannot be allocated.
inline void CheckIndexable(Eigen::Index rows, Eigen::Index cols)
{
    if (rows > INT_MAX || cols > INT_MAX)
    {
        throw std::bad_alloc();
    }
}

/// Lexicographic comparison of row a and row b of X under IsLess: the first column that differs decides.
template <typename Derived>
bool IsRowLess(const Eigen::MatrixBase<Derived>& X, Eigen::Index a, Eigen::Index b)
{
    for (Eigen::Index k = 0; k < X.cols(); ++k)
    {
        if (IsLess(X(a, k), X(b, k)))
        {
            return true;
        }
        if (IsLess(X(b, k), X(a, k)))
        {
            return false;
        }
    }
    return false;
}

} // namespace SortMatrixDetail

/// Sorts every column (dim 1) or every row (dim 2) of X; each such column or row is a slice.
///
/// Y receives X with every slice sorted (ascending, or descending when `ascending` is false); IX, of the same shape,
/// holds for every entry of Y the position within its slice that the value had in X. Slices of two or three
/// entries are sorted by compare-and-swap steps that swap only entries strictly out of order, so equal entries and
/// any comparison with a not-a-number value keep their order; three-entry slices are spread over threads when there
/// are more than 16000 of them. Longer slices use a stable comparison sort in which not-a-number values count as
/// larger than every number.
///
/// Failure: throws std::invalid_argument when dim is neither 1 nor 2, std::bad_alloc when an output cannot be
/// allocated or has more rows or columns than a 32-bit position can index. Y may be X itself.
template <typename DerivedX, typename DerivedY, typename DerivedIX>
void SortMatrix(const Eigen::MatrixBase<DerivedX>& X, int dim, bool ascending, Eigen::PlainObjectBase<DerivedY>& Y,
                Eigen::PlainObjectBase<DerivedIX>& IX)
{
    using Scalar = typename DerivedY::Scalar;
    using Position = typename DerivedIX::Scalar;
    if (dim != 1 && dim != 2)
    {
        throw std::invalid_argument("dim == 1 || dim == 2");
    }
    SortMatrixDetail::CheckIndexable(X.rows(), X.cols());
    Y = X;
    IX.resize(X.rows(), X.cols());

    const bool alongColumns = dim == 1;
    const Eigen::Index length = alongColumns ? X.rows() : X.cols();
    const Eigen::Index sliceCount = alongColumns ? X.cols() : X.rows();
    // Entry k of slice s.
    auto y = [&Y, alongColumns](Eigen::Index s, Eigen::Index k) -> Scalar&
    { return alongColumns ? Y.coeffRef(k, s) : Y.coeffRef(s, k); };
    auto ix = [&IX, alongColumns](Eigen::Index s, Eigen::Index k) -> Position&
    { return alongColumns ? IX.coeffRef(k, s) : IX.coeffRef(s, k); };
    auto outOfOrder = [ascending](Scalar first, Scalar second) { return ascending ? first > second : first < second; };
    // Swaps entries j and j + 1 of slice s, values and positions together, when strictly out of order.
    auto compareAndSwap = [&](Eigen::Index s, Eigen::Index j)
    {
        if (!outOfOrder(y(s, j), y(s, j + 1)))
        {
            return false;
        }
        std::swap(y(s, j), y(s, j + 1));
        std::swap(ix(s, j), ix(s, j + 1));
        return true;
    };

    if (length == 2)
    {
        for (Eigen::Index s = 0; s < sliceCount; ++s)
        {
            ix(s, 0) = 0;
            ix(s, 1) = 1;
            compareAndSwap(s, 0);
        }
        return;
    }
    if (length == 3)
    {
        ParallelRows(
            sliceCount,
            [&](Eigen::Index s)
            {
                ix(s, 0) = 0;
                ix(s, 1) = 1;
                ix(s, 2) = 2;
                compareAndSwap(s, 0);
                if (compareAndSwap(s, 1))
                {
                    compareAndSwap(s, 0);
                }
            },
            16000);
        return;
    }

    std::vector<Scalar> values(static_cast<std::size_t>(length));
    std::vector<int> order(static_cast<std::size_t>(length));
    for (Eigen::Index s = 0; s < sliceCount; ++s)
    {
        for (Eigen::Index k = 0; k < length; ++k)
        {
            values[k] = y(s, k);
        }
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&values](int a, int b) { return SortMatrixDetail::IsLess(values[a], values[b]); });
        if (!ascending)
        {
            std::reverse(order.begin(), order.end());
        }
        for (Eigen::Index k = 0; k < length; ++k)
        {
            y(s, k) = values[order[k]];
            ix(s, k) = order[k];
        }
    }
}

/// Orders the rows of X lexicographically (column 0 first; not-a-number values count as larger than every
/// number). Y receives the rows in that order, ascending or descending; IX (one entry per row) holds for each row
/// of Y the row of X it came from. Rows equal in every column keep their relative order.
///
/// Failure: throws std::bad_alloc when an output cannot be allocated or X has more rows than a 32-bit index can
/// name. Y must not be X.
template <typename DerivedX, typename DerivedY, typename DerivedIX>
void SortRows(const Eigen::MatrixBase<DerivedX>& X, bool ascending, Eigen::PlainObjectBase<DerivedY>& Y,
              Eigen::PlainObjectBase<DerivedIX>& IX)
{
    SortMatrixDetail::CheckIndexable(X.rows(), X.cols());
    const Eigen::Index rows = X.rows();
    std::vector<int> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    if (ascending)
    {
        std::stable_sort(order.begin(), order.end(),
                         [&X](int a, int b) { return SortMatrixDetail::IsRowLess(X, a, b); });
    }
    else
    {
        std::stable_sort(order.begin(), order.end(),
                         [&X](int a, int b) { return SortMatrixDetail::IsRowLess(X, b, a); });
    }
    Y.resize(rows, X.cols());
    IX.resize(rows, 1);
    for (Eigen::Index j = 0; j < rows; ++j)
    {
        Y.row(j) = X.row(order[j]);
        IX(j) = order[j];
    }
}

/// Finds the distinct rows of A.
///
/// C receives the distinct rows in ascending lexicographic order; firstIndex (one entry per row of C) a row of A
/// equal to each row of C (its first occurrence); distinctIndex (one entry per row of A) the row of C equal to each
/// row of A. Rows count as equal when neither is lexicographically before the other, so rows holding not-a-number
/// values in the same places are merged. A matrix with no rows gives empty outputs.
///
/// Failure: throws std::bad_alloc when an output cannot be allocated or A has more rows than a 32-bit index can
/// name. C must not be A.
template <typename DerivedA, typename DerivedC, typename DerivedFirst, typename DerivedDistinct>
void UniqueRows(const Eigen::MatrixBase<DerivedA>& A, Eigen::PlainObjectBase<DerivedC>& C,
                Eigen::PlainObjectBase<DerivedFirst>& firstIndex,
                Eigen::PlainObjectBase<DerivedDistinct>& distinctIndex)
{
    using Plain = Eigen::Matrix<typename DerivedA::Scalar, Eigen::Dynamic, DerivedA::ColsAtCompileTime>;
    Plain sorted;
    Eigen::VectorXi sortedFrom;
    SortRows(A, true, sorted, sortedFrom);

    const Eigen::Index rows = sorted.rows();
    std::vector<int> runStarts;
    distinctIndex.resize(rows, 1);
    for (Eigen::Index i = 0; i < rows; ++i)
    {
        if (i == 0 || SortMatrixDetail::IsRowLess(sorted, i - 1, i))
        {
            runStarts.push_back(static_cast<int>(i));
        }
        distinctIndex(sortedFrom(i)) = static_cast<int>(runStarts.size()) - 1;
    }

    const Eigen::Index distinctCount = static_cast<Eigen::Index>(runStarts.size());
    firstIndex.resize(distinctCount, 1);
    C.resize(distinctCount, A.cols());
    for (Eigen::Index u = 0; u < distinctCount; ++u)
    {
        firstIndex(u) = sortedFrom(runStarts[u]);
        C.row(u) = A.row(firstIndex(u));
    }
}

} // namespace Zantiv::Geometry
