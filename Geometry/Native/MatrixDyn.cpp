// Dense matrices of run-time size.
#include "Geometry/Native/MatrixDyn.h"

#include "NativeTools/Assert.h"

#include <cmath>

namespace Zantiv::Geometry
{

template <typename T>
MatrixDyn<T> MatrixDyn<T>::get(unsigned n, unsigned m, unsigned nc, unsigned mc) const
{
    MatrixDyn result(nc, mc);
    const unsigned long long lastRow = static_cast<unsigned long long>(n) + nc;
    const unsigned long long lastColumn = static_cast<unsigned long long>(m) + mc;
    if (lastRow > N() || lastColumn > M())
    {
        ::Zantiv::ReportCheckFailure(ZANTIV_LOCATION, "!( ( n + nc ) > N() || ( m + mc ) > M() )", nullptr);
        return result;
    }
    for (unsigned j = 0; j < mc; ++j)
    {
        for (unsigned i = 0; i < nc; ++i)
        {
            result(i, j) = (*this)(n + i, m + j);
        }
    }
    return result;
}

template <typename T>
void MatrixDyn<T>::setDiagonal(T value)
{
    const unsigned count = rows_ < columns_ ? rows_ : columns_;
    for (unsigned k = 0; k < count; ++k)
    {
        (*this)(k, k) = value;
    }
}

template <typename T>
MatrixDyn<T> MatrixDyn<T>::transpose() const
{
    MatrixDyn result(columns_, rows_);
    for (unsigned j = 0; j < columns_; ++j)
    {
        for (unsigned i = 0; i < rows_; ++i)
        {
            result(j, i) = (*this)(i, j);
        }
    }
    return result;
}

template <typename T>
bool MatrixDyn<T>::isFinite() const
{
    for (const T& element : elements_)
    {
        if (!std::isfinite(element))
        {
            return false;
        }
    }
    return true;
}

template <typename T>
MatrixDyn<T> operator*(const MatrixDyn<T>& a, const MatrixDyn<T>& b)
{
    MatrixDyn<T> result(a.N(), b.M());
    if (!ZANTIV_CHECK(a.M() == b.N()))
    {
        return result;
    }
    // The rows of a are copied out once so that both factors are read contiguously; every element is still the
    // sum over k in increasing order.
    const unsigned rows = a.N();
    const unsigned inner = b.N();
    std::vector<T> aRows(static_cast<std::size_t>(rows) * inner);
    for (unsigned k = 0; k < inner; ++k)
    {
        for (unsigned i = 0; i < rows; ++i)
        {
            aRows[static_cast<std::size_t>(i) * inner + k] = a(i, k);
        }
    }
    for (unsigned i = 0; i < rows; ++i)
    {
        const T* aRow = aRows.data() + static_cast<std::size_t>(i) * inner;
        for (unsigned j = 0; j < b.M(); ++j)
        {
            const T* bColumn = inner > 0 ? &b(0, j) : nullptr;
            T sum = T(0);
            for (unsigned k = 0; k < inner; ++k)
            {
                sum += aRow[k] * bColumn[k];
            }
            result(i, j) = sum;
        }
    }
    return result;
}

template class MatrixDyn<float>;
template class MatrixDyn<unsigned>;
template MatrixDyn<float> operator*(const MatrixDyn<float>&, const MatrixDyn<float>&);

} // namespace Zantiv::Geometry
