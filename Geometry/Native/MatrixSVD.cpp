// Singular value decomposition (Householder bidiagonalisation and implicit-shift QR sweeps) and linear solves.
#include "Geometry/Native/MatrixSVD.h"

#include "Geometry/Native/MatrixLU.h"
#include "NativeTools/Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Zantiv::Geometry
{
namespace
{

template <typename T>
void RotateColumns(MatrixDyn<T>& matrix, unsigned a, unsigned b, T c, T s)
{
    for (unsigned r = 0; r < matrix.N(); ++r)
    {
        const T x = matrix(r, a);
        const T z = matrix(r, b);
        matrix(r, a) = x * c + z * s;
        matrix(r, b) = z * c - x * s;
    }
}

} // namespace

template <typename T>
bool MatrixSVD<T>::decompose(const MatrixDyn<T>& A)
{
    M = A.N();
    N = A.M();
    if (!ZANTIV_CHECK(M >= N))
    {
        return false;
    }
    const unsigned m = M;
    const unsigned n = N;
    U_ = MatrixDyn<T>(m, m);
    U_.setDiagonal(T(1));
    V_ = MatrixDyn<T>(n, n);
    V_.setDiagonal(T(1));
    W_ = MatrixDyn<T>(n);
    std::vector<T> e(n, T(0));
    MatrixDyn<T> a = A;
    MatrixDyn<T>& w = W_;

    // Bidiagonalisation.
    T anorm = T(0);
    for (unsigned i = 0; i < n; ++i)
    {
        // Left reflection on column i.
        T g = T(0);
        T scale = T(0);
        for (unsigned k = i; k < m; ++k)
        {
            scale += std::abs(a(k, i));
        }
        if (scale != T(0))
        {
            T s = T(0);
            for (unsigned k = i; k < m; ++k)
            {
                a(k, i) /= scale;
                s += a(k, i) * a(k, i);
            }
            const T f = a(i, i);
            g = f > T(0) ? -std::sqrt(s) : std::sqrt(s);
            const T h = s - f * g;
            a(i, i) = f - g;
            for (unsigned j = i + 1; j < n; ++j)
            {
                T t = T(0);
                for (unsigned k = i; k < m; ++k)
                {
                    t += a(k, i) * a(k, j);
                }
                const T factor = t / h;
                for (unsigned k = i; k < m; ++k)
                {
                    a(k, j) -= factor * a(k, i);
                }
            }
            for (unsigned r = 0; r < m; ++r)
            {
                T t = T(0);
                for (unsigned k = i; k < m; ++k)
                {
                    t += U_(r, k) * a(k, i);
                }
                const T factor = t / h;
                for (unsigned k = i; k < m; ++k)
                {
                    U_(r, k) -= factor * a(k, i);
                }
            }
        }
        w(i, 0) = g * scale;

        // Right reflection on row i over columns i + 1 .. n - 1.
        if (i + 1 < n)
        {
            T gr = T(0);
            T scaleR = T(0);
            for (unsigned k = i + 1; k < n; ++k)
            {
                scaleR += std::abs(a(i, k));
            }
            if (scaleR != T(0))
            {
                T s = T(0);
                for (unsigned k = i + 1; k < n; ++k)
                {
                    a(i, k) /= scaleR;
                    s += a(i, k) * a(i, k);
                }
                const T f = a(i, i + 1);
                gr = f > T(0) ? -std::sqrt(s) : std::sqrt(s);
                const T h = s - f * gr;
                a(i, i + 1) = f - gr;
                for (unsigned r = i + 1; r < m; ++r)
                {
                    T t = T(0);
                    for (unsigned k = i + 1; k < n; ++k)
                    {
                        t += a(r, k) * a(i, k);
                    }
                    const T factor = t / h;
                    for (unsigned k = i + 1; k < n; ++k)
                    {
                        a(r, k) -= factor * a(i, k);
                    }
                }
                for (unsigned r = 0; r < n; ++r)
                {
                    T t = T(0);
                    for (unsigned k = i + 1; k < n; ++k)
                    {
                        t += V_(r, k) * a(i, k);
                    }
                    const T factor = t / h;
                    for (unsigned k = i + 1; k < n; ++k)
                    {
                        V_(r, k) -= factor * a(i, k);
                    }
                }
            }
            e[i + 1] = gr * scaleR;
        }
        anorm = std::max(anorm, std::abs(w(i, 0)) + std::abs(e[i]));
    }

    // Diagonalisation.
    const T tol = anorm * std::numeric_limits<T>::epsilon();
    for (unsigned k = n; k-- > 0;)
    {
        int sweeps = 0;
        while (std::abs(e[k]) > tol)
        {
            if (!ZANTIV_CHECK_MSG(sweeps < maxSweeps_, "the singular value decomposition did not converge"))
            {
                return false;
            }
            ++sweeps;

            // Split: find l such that e[l] is negligible, or cancel e[l] when w[l - 1] is.
            unsigned l = 0;
            for (unsigned candidate = k; candidate >= 1; --candidate)
            {
                if (std::abs(e[candidate]) <= tol)
                {
                    l = candidate;
                    break;
                }
                if (std::abs(w(candidate - 1, 0)) <= tol)
                {
                    l = candidate;
                    T c = T(0);
                    T s = T(1);
                    for (unsigned i = l; i <= k; ++i)
                    {
                        const T f = s * e[i];
                        e[i] = c * e[i];
                        if (std::abs(f) <= tol)
                        {
                            break;
                        }
                        const T g = w(i, 0);
                        const T h = std::hypot(g, f);
                        w(i, 0) = h;
                        c = g / h;
                        s = -f / h;
                        RotateColumns(U_, l - 1, i, c, s);
                    }
                    break;
                }
            }
            if (!(std::abs(e[k]) > tol))
            {
                break;
            }

            // Shift from the bottom 2 × 2 minor.
            T x = w(l, 0);
            T y = w(k - 1, 0);
            T z = w(k, 0);
            T g = e[k - 1];
            T h = e[k];
            T f = ((y - z) * (y + z) + (g - h) * (g + h)) / (T(2) * h * y);
            g = std::hypot(f, T(1));
            f = ((x - z) * (x + z) + h * (y / (f + (f < T(0) ? -g : g)) - h)) / x;

            // QR sweep.
            T c = T(1);
            T s = T(1);
            for (unsigned j = l; j < k; ++j)
            {
                const unsigned i = j + 1;
                g = e[i];
                y = w(i, 0);
                h = s * g;
                g = c * g;
                z = std::hypot(f, h);
                e[j] = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y = y * c;
                RotateColumns(V_, j, i, c, s);
                z = std::hypot(f, h);
                w(j, 0) = z;
                if (z != T(0))
                {
                    c = f / z;
                    s = h / z;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                RotateColumns(U_, j, i, c, s);
            }
            e[l] = T(0);
            e[k] = f;
            w(k, 0) = x;
        }
        if (w(k, 0) < T(0))
        {
            w(k, 0) = -w(k, 0);
            for (unsigned r = 0; r < n; ++r)
            {
                V_(r, k) = -V_(r, k);
            }
        }
    }
    return ZANTIV_CHECK(W_.isFinite() && U_.isFinite() && V_.isFinite());
}

template <typename T>
bool MatrixSVD<T>::solve(const MatrixDyn<T>& B, MatrixDyn<T>& X, T tau) const
{
    if (!ZANTIV_CHECK(B.N() == U_.N()))
    {
        return false;
    }
    const unsigned n = N;
    T wmax = T(0);
    for (unsigned j = 0; j < n; ++j)
    {
        wmax = std::max(wmax, W_(j, 0));
    }
    if (tau == T(0))
    {
        tau = static_cast<T>(n) * wmax * std::numeric_limits<T>::epsilon();
    }

    bool result = true;
    X = MatrixDyn<T>(n, B.M());
    std::vector<T> t(n, T(0));
    for (unsigned column = 0; column < B.M(); ++column)
    {
        for (unsigned j = 0; j < n; ++j)
        {
            if (W_(j, 0) <= tau)
            {
                t[j] = T(0);
                result = false;
                continue;
            }
            T sum = T(0);
            for (unsigned i = 0; i < B.N(); ++i)
            {
                sum += U_(i, j) * B(i, column);
            }
            t[j] = sum / W_(j, 0);
        }
        for (unsigned r = 0; r < n; ++r)
        {
            T sum = T(0);
            for (unsigned j = 0; j < n; ++j)
            {
                sum += V_(r, j) * t[j];
            }
            X(r, column) = sum;
        }
    }
    return result;
}

template <typename T>
bool solveLinearSystem(const MatrixDyn<T>& A, const MatrixDyn<T>& B, MatrixDyn<T>& X)
{
    if (!ZANTIV_CHECK(A.N() == B.N()))
    {
        return false;
    }
    if (A.N() == A.M())
    {
        MatrixLU<T> lu;
        MatrixDyn<T> inverse;
        if (!lu.decompose(A) || !lu.inverseIn(inverse))
        {
            return false;
        }
        MatrixDyn<T> solution = inverse * B;
        if (!solution.isFinite())
        {
            return false;
        }
        X = std::move(solution);
        return true;
    }
    MatrixSVD<T> svd;
    if (!svd.decompose(A))
    {
        return false;
    }
    return svd.solve(B, X, T(0));
}

template class MatrixSVD<float>;
template bool solveLinearSystem(const MatrixDyn<float>&, const MatrixDyn<float>&, MatrixDyn<float>&);

} // namespace Zantiv::Geometry
