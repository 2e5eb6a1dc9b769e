// LU factorisation with partial pivoting and the inverse from the factors.
#include "Geometry/Native/MatrixLU.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Zantiv::Geometry
{

template <typename T>
bool MatrixLU<T>::decompose(const MatrixDyn<T>& a)
{
    if (!ZANTIV_CHECK(a.N() == a.M()))
    {
        return false;
    }
    const unsigned n = a.N();
    BaseType& work = *this;
    work = a;
    pivots_ = MatrixDyn<unsigned>(n);
    for (unsigned k = 0; k < n; ++k)
    {
        pivots_(k, 0) = k;
    }

    T largest = T(0);
    for (unsigned j = 0; j < n; ++j)
    {
        for (unsigned i = 0; i < n; ++i)
        {
            largest = std::max(largest, std::abs(a(i, j)));
        }
    }
    const T tolerance = largest * static_cast<T>(n) * std::numeric_limits<T>::epsilon() * T(4);
    singular_ = n == 0 ? false : !(largest > T(0));
    if (!std::isfinite(largest))
    {
        singular_ = true;
    }

    for (unsigned l = 0; l + 1 < n; ++l)
    {
        unsigned p = l;
        for (unsigned r = l + 1; r < n; ++r)
        {
            if (std::abs(work(r, l)) > std::abs(work(p, l)))
            {
                p = r;
            }
        }
        pivots_(l, 0) = p;
        if (!(std::abs(work(p, l)) > tolerance))
        {
            singular_ = true;
        }
        if (work(p, l) == T(0))
        {
            continue;
        }
        if (p != l)
        {
            for (unsigned k = l; k < n; ++k)
            {
                std::swap(work(p, k), work(l, k));
            }
        }
        const T d = work(l, l);
        for (unsigned r = l + 1; r < n; ++r)
        {
            work(r, l) = -(work(r, l) / d);
            for (unsigned k = l + 1; k < n; ++k)
            {
                work(r, k) += work(r, l) * work(l, k);
            }
        }
    }
    if (n > 0)
    {
        pivots_(n - 1, 0) = n - 1;
        if (!(std::abs(work(n - 1, n - 1)) > tolerance))
        {
            singular_ = true;
        }
    }
    return !singular_;
}

template <typename T>
bool MatrixLU<T>::inverseIn(MatrixDyn<T>& inverseOut) const
{
    if (!ZANTIV_CHECK(BaseType::N() == BaseType::M()))
    {
        return false;
    }
    if (singular_)
    {
        return false;
    }
    const unsigned n = BaseType::N();
    MatrixDyn<T> inv = static_cast<const BaseType&>(*this);

    // Invert U in place.
    for (unsigned k = 0; k < n; ++k)
    {
        inv(k, k) = T(1) / inv(k, k);
        const T t = -inv(k, k);
        for (unsigned i = 0; i < k; ++i)
        {
            inv(i, k) *= t;
        }
        for (unsigned j = k + 1; j < n; ++j)
        {
            const T u = inv(k, j);
            inv(k, j) = T(0);
            for (unsigned i = 0; i <= k; ++i)
            {
                inv(i, j) += u * inv(i, k);
            }
        }
    }

    // Apply the inverse of L with the row exchanges.
    if (n > 1)
    {
        std::vector<T> work(n, T(0));
        for (unsigned k = n - 1; k-- > 0;)
        {
            for (unsigned i = k + 1; i < n; ++i)
            {
                work[i] = inv(i, k);
                inv(i, k) = T(0);
            }
            for (unsigned j = k + 1; j < n; ++j)
            {
                const T factor = work[j];
                for (unsigned i = 0; i < n; ++i)
                {
                    inv(i, k) += factor * inv(i, j);
                }
            }
            const unsigned p = pivots_(k, 0);
            if (p != k)
            {
                for (unsigned i = 0; i < n; ++i)
                {
                    std::swap(inv(i, k), inv(i, p));
                }
            }
        }
    }
    if (!inv.isFinite())
    {
        return false;
    }
    inverseOut = std::move(inv);
    return true;
}

template class MatrixLU<float>;

} // namespace Zantiv::Geometry
