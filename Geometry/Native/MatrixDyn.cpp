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
    for (unsigned i = 0; i < a.N(); ++i)
    {
        for (unsigned j = 0; j < b.M(); ++j)
        {
            T sum = T(0);
            for (unsigned k = 0; k < b.N(); ++k)
            {
                sum += a(i, k) * b(k, j);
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
