// Small fixed-size matrices of the geometry library: vectors (Vector3, texture coordinates), square matrices and
// the affine frame Matrix<3,4,T> (X, Y and Z axis columns, then the translation column), with their algebra.
#pragma once

#include "Geometry/Native/NearEqual.h"
#include "NativeTools/Assert.h"

#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>

namespace Zantiv::Geometry
{

/// N rows by M columns of T, stored column by column: element (i, j) is element i + j·N of the storage.
/// A plain value type: no virtual functions, no heap use. Default construction leaves the elements unset (arrays
/// grown by a resize hold unspecified values until written), except for the affine frame Matrix<3,4,T>, which
/// starts as the identity.
template <int N, int M, typename T>
class Matrix
{
    static_assert(N > 0 && M > 0, "a matrix has at least one row and one column");

public:
    using ValueType = T;
    static constexpr int RowCount = N;
    static constexpr int ColumnCount = M;
    static constexpr int ElementCount = N * M;

    Matrix()
    {
        if constexpr (N == 3 && M == 4)
        {
            SetIdentityElements();
        }
    }

    /// The elements in storage order (column by column); for vectors simply x, y, z, ...
    template <
        typename... Values,
        std::enable_if_t<(sizeof...(Values) == N * M) && (N * M > 1) && (std::is_arithmetic_v<Values> && ...), int> = 0>
    constexpr Matrix(Values... values)
        : data_{static_cast<T>(values)...}
    {
    }

    /// The one element of a 1×1 matrix.
    template <int K = N* M, std::enable_if_t<K == 1, int> = 0>
    constexpr explicit Matrix(T value)
        : data_{value}
    {
    }

    /// Converts every element from another element type.
    template <typename U, std::enable_if_t<!std::is_same_v<U, T>, int> = 0>
    explicit Matrix(const Matrix<N, M, U>& other)
    {
        for (int k = 0; k < N * M; ++k)
        {
            data_[k] = static_cast<T>(other[k]);
        }
    }

    /// Every element set to value.
    static Matrix Filled(T value)
    {
        Matrix result;
        for (T& element : result.data_)
        {
            element = value;
        }
        return result;
    }

    static Matrix Zero() { return Filled(T(0)); }

    /// Ones on the diagonal, zeros elsewhere; for Matrix<3,4,T> the identity frame (unit axes, no translation).
    static Matrix Identity()
    {
        Matrix result = Zero();
        for (int k = 0; k < (N < M ? N : M); ++k)
        {
            result(k, k) = T(1);
        }
        return result;
    }

    // Element access (no range checks) --------------------------------------------------------------------------

    T& operator()(int row, int column) { return data_[row + column * N]; }
    const T& operator()(int row, int column) const { return data_[row + column * N]; }
    T& operator[](int index) { return data_[index]; }
    const T& operator[](int index) const { return data_[index]; }
    T* data() { return data_; }
    const T* data() const { return data_; }

    T& x() { return data_[0]; }
    const T& x() const { return data_[0]; }
    T& y()
    {
        static_assert(N * M >= 2);
        return data_[1];
    }
    const T& y() const
    {
        static_assert(N * M >= 2);
        return data_[1];
    }
    T& z()
    {
        static_assert(N * M >= 3);
        return data_[2];
    }
    const T& z() const
    {
        static_assert(N * M >= 3);
        return data_[2];
    }
    T& w()
    {
        static_assert(N * M >= 4);
        return data_[3];
    }
    const T& w() const
    {
        static_assert(N * M >= 4);
        return data_[3];
    }

    /// Column j as a column vector.
    Matrix<N, 1, T> column(int j) const
    {
        Matrix<N, 1, T> result;
        for (int i = 0; i < N; ++i)
        {
            result[i] = (*this)(i, j);
        }
        return result;
    }

    void setColumn(int j, const Matrix<N, 1, T>& value)
    {
        for (int i = 0; i < N; ++i)
        {
            (*this)(i, j) = value[i];
        }
    }

    Matrix<M, N, T> transpose() const
    {
        Matrix<M, N, T> result;
        for (int i = 0; i < N; ++i)
        {
            for (int j = 0; j < M; ++j)
            {
                result(j, i) = (*this)(i, j);
            }
        }
        return result;
    }

    // Element-wise algebra ---------------------------------------------------------------------------------------

    Matrix& operator+=(const Matrix& other)
    {
        for (int k = 0; k < N * M; ++k)
        {
            data_[k] += other.data_[k];
        }
        return *this;
    }
    Matrix& operator-=(const Matrix& other)
    {
        for (int k = 0; k < N * M; ++k)
        {
            data_[k] -= other.data_[k];
        }
        return *this;
    }
    Matrix& operator*=(T factor)
    {
        for (T& element : data_)
        {
            element *= factor;
        }
        return *this;
    }
    Matrix& operator/=(T divisor)
    {
        for (T& element : data_)
        {
            element /= divisor;
        }
        return *this;
    }

    Matrix operator-() const
    {
        Matrix result;
        for (int k = 0; k < N * M; ++k)
        {
            result.data_[k] = -data_[k];
        }
        return result;
    }

    /// Sum of the products of corresponding elements.
    T dot(const Matrix& other) const
    {
        T sum = T(0);
        for (int k = 0; k < N * M; ++k)
        {
            sum += data_[k] * other.data_[k];
        }
        return sum;
    }

    /// Cross product of two three-component vectors.
    Matrix cross(const Matrix& other) const
    {
        static_assert(N * M == 3, "the cross product needs three components");
        return Matrix(data_[1] * other.data_[2] - data_[2] * other.data_[1],
                      data_[2] * other.data_[0] - data_[0] * other.data_[2],
                      data_[0] * other.data_[1] - data_[1] * other.data_[0]);
    }

    /// Sum of the squared elements, formed in T.
    T lengthSquared() const { return dot(*this); }

    /// Euclidean length: the sum of squares formed in T, its square root taken in double precision and rounded back
    /// to T. Overflowing sums give infinity, NaN elements NaN.
    T length() const { return static_cast<T>(std::sqrt(static_cast<double>(lengthSquared()))); }

    /// Scales to unit length. A zero or infinite length gives the first axis (1, 0, 0, ...); a NaN element makes
    /// every element NaN. Never fails.
    void Normalize()
    {
        const T length = this->length();
        if (length == T(0) || length == std::numeric_limits<T>::infinity())
        {
            *this = Zero();
            data_[0] = T(1);
            return;
        }
        *this *= T(1) / length;
    }

    /// A normalised copy, with the fallbacks of Normalize.
    Matrix Normalized() const
    {
        Matrix result = *this;
        result.Normalize();
        return result;
    }

    /// Scales to the given length. A zero or infinite length gives (length, 0, 0, ...). Never fails.
    void SetLength(T targetLength)
    {
        const T length = this->length();
        if (length == T(0) || length == std::numeric_limits<T>::infinity())
        {
            *this = Zero();
            data_[0] = targetLength;
            return;
        }
        *this *= targetLength / length;
    }

    // Affine frames (Matrix<3,4,T>) -----------------------------------------------------------------------------

    /// Maps a point: x·X + y·Y + z·Z + T.
    Matrix<3, 1, T> transformPoint(const Matrix<3, 1, T>& p) const
    {
        static_assert(N == 3 && M == 4, "points are mapped by affine frames");
        Matrix<3, 1, T> result;
        for (int i = 0; i < 3; ++i)
        {
            result[i] = p[0] * (*this)(i, 0) + p[1] * (*this)(i, 1) + p[2] * (*this)(i, 2) + (*this)(i, 3);
        }
        return result;
    }

    /// Maps a direction: x·X + y·Y + z·Z (the translation does not apply).
    Matrix<3, 1, T> transformVector(const Matrix<3, 1, T>& v) const
    {
        static_assert(N == 3 && M == 4, "directions are mapped by affine frames");
        Matrix<3, 1, T> result;
        for (int i = 0; i < 3; ++i)
        {
            result[i] = v[0] * (*this)(i, 0) + v[1] * (*this)(i, 1) + v[2] * (*this)(i, 2);
        }
        return result;
    }

    /// The frame at position looking along direction (expected of unit length), with up as the preferred Y axis:
    /// Z axis = direction, X axis = cross(up, direction) normalised (another perpendicular when up is parallel to
    /// the direction), Y axis = cross(direction, X). The result is right-handed with unit orthogonal axes.
    /// A direction whose squared length is not within 1e-4 of 1 is reported as a failed check and gives the
    /// identity frame (the position is then not applied).
    static Matrix LookAt(const Matrix<3, 1, T>& position, const Matrix<3, 1, T>& direction, const Matrix<3, 1, T>& up);

private:
    void SetIdentityElements()
    {
        for (int j = 0; j < M; ++j)
        {
            for (int i = 0; i < N; ++i)
            {
                data_[i + j * N] = i == j ? T(1) : T(0);
            }
        }
    }

    T data_[N * M];
};

using Vector3 = Matrix<3, 1, float>;
using Vector2 = Matrix<2, 1, float>;
using Vector4 = Matrix<4, 1, float>;
using Transform = Matrix<3, 4, float>;

template <int N, int M, typename T>
Matrix<N, M, T> operator+(Matrix<N, M, T> a, const Matrix<N, M, T>& b)
{
    return a += b;
}

template <int N, int M, typename T>
Matrix<N, M, T> operator-(Matrix<N, M, T> a, const Matrix<N, M, T>& b)
{
    return a -= b;
}

template <int N, int M, typename T>
Matrix<N, M, T> operator*(Matrix<N, M, T> a, T factor)
{
    return a *= factor;
}

template <int N, int M, typename T>
Matrix<N, M, T> operator*(T factor, Matrix<N, M, T> a)
{
    return a *= factor;
}

template <int N, int M, typename T>
Matrix<N, M, T> operator/(Matrix<N, M, T> a, T divisor)
{
    return a /= divisor;
}

/// Exact element-wise equality (NaN elements are never equal).
template <int N, int M, typename T>
bool operator==(const Matrix<N, M, T>& a, const Matrix<N, M, T>& b)
{
    for (int k = 0; k < N * M; ++k)
    {
        if (!(a[k] == b[k]))
        {
            return false;
        }
    }
    return true;
}

template <int N, int M, typename T>
bool operator!=(const Matrix<N, M, T>& a, const Matrix<N, M, T>& b)
{
    return !(a == b);
}

/// The ordinary matrix product (N×K times K×M), for example a 3×3 matrix times a vector.
template <int N, int K, int M, typename T>
Matrix<N, M, T> operator*(const Matrix<N, K, T>& a, const Matrix<K, M, T>& b)
{
    Matrix<N, M, T> result = Matrix<N, M, T>::Zero();
    for (int i = 0; i < N; ++i)
    {
        for (int j = 0; j < M; ++j)
        {
            T sum = T(0);
            for (int k = 0; k < K; ++k)
            {
                sum += a(i, k) * b(k, j);
            }
            result(i, j) = sum;
        }
    }
    return result;
}

/// Composition of two affine frames: the result applies right first, then left.
template <typename T>
Matrix<3, 4, T> operator*(const Matrix<3, 4, T>& left, const Matrix<3, 4, T>& right)
{
    Matrix<3, 4, T> result;
    for (int j = 0; j < 4; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            T sum = left(i, 0) * right(0, j) + left(i, 1) * right(1, j) + left(i, 2) * right(2, j);
            if (j == 3)
            {
                sum += left(i, 3);
            }
            result(i, j) = sum;
        }
    }
    return result;
}

template <int N, int M, typename T>
T dot(const Matrix<N, M, T>& a, const Matrix<N, M, T>& b)
{
    return a.dot(b);
}

template <typename T>
Matrix<3, 1, T> cross(const Matrix<3, 1, T>& a, const Matrix<3, 1, T>& b)
{
    return a.cross(b);
}

template <int N, int M, typename T>
Matrix<N, M, T> Normalized(const Matrix<N, M, T>& a)
{
    return a.Normalized();
}

template <int N, int M, typename T>
Matrix<N, M, T> Matrix<N, M, T>::LookAt(const Matrix<3, 1, T>& position, const Matrix<3, 1, T>& direction,
                                        const Matrix<3, 1, T>& up)
{
    static_assert(N == 3 && M == 4, "LookAt builds an affine frame");
    const T directionLegnthSquared = direction.lengthSquared();
    if (!Zantiv::NearEqual(directionLegnthSquared, T(1), T(1e-4)))
    {
        ::Zantiv::ReportCheckFailure(
            ZANTIV_LOCATION, "Zantiv::NearEqual( directionLegnthSquared, T( 1 ), T( 1e-4 ) )",
            fmt::format("Vector [{}, {}, {}] has length squared {}, which is not close enough to 1", direction[0],
                        direction[1], direction[2], directionLegnthSquared));
        return Identity();
    }

    Matrix<3, 1, T> xAxis = up.cross(direction);
    const T xLength = xAxis.length();
    if (xLength < T(1e-5))
    {
        if (std::abs(direction[1]) + std::abs(direction[0]) < T(0.001))
        {
            xAxis = Matrix<3, 1, T>(T(1), T(0), T(0));
        }
        else
        {
            xAxis = Matrix<3, 1, T>(-direction[1], direction[0], T(0)).Normalized();
        }
    }
    else
    {
        xAxis /= xLength;
    }
    const Matrix<3, 1, T> yAxis = direction.cross(xAxis);

    Matrix result;
    result.setColumn(0, xAxis);
    result.setColumn(1, yAxis);
    result.setColumn(2, direction);
    result.setColumn(3, position);
    return result;
}

/// Writes the inverse of an affine frame into out. When allowGeneral is true and the squared length of an axis
/// differs from 1 by more than 1e-5, the full affine inverse is taken (a frame whose 3×3 part has determinant
/// exactly 0 gives all zeros); otherwise the frame is inverted as a rigid one (transposed axes, translation rotated
/// back and negated). Never fails.
template <typename T>
void InvertTransform(Matrix<3, 4, T>& out, const Matrix<3, 4, T>& transform, bool allowGeneral)
{
    bool general = false;
    if (allowGeneral)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            if (std::abs(transform.column(axis).lengthSquared() - T(1)) > T(1e-5))
            {
                general = true;
            }
        }
    }

    if (!general)
    {
        // Transposed axes; the translation rotated back and negated, summed as transformPoint sums. Built from
        // scalars, so that out may be the transform itself.
        const T x = transform(0, 3);
        const T y = transform(1, 3);
        const T z = transform(2, 3);
        const auto translation = [&](int i)
        { return -(transform(0, i) * x + transform(1, i) * y + transform(2, i) * z); };
        out = Matrix<3, 4, T>(transform(0, 0), transform(0, 1), transform(0, 2), transform(1, 0), transform(1, 1),
                              transform(1, 2), transform(2, 0), transform(2, 1), transform(2, 2), translation(0),
                              translation(1), translation(2));
        return;
    }
    // Cofactors of the 3×3 part, in double precision.
    const auto a = [&](int i, int j) { return static_cast<double>(transform(i, j)); };
    double inverse[3][3];
    inverse[0][0] = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    inverse[0][1] = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
    inverse[0][2] = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    inverse[1][0] = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    inverse[1][1] = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
    inverse[1][2] = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
    inverse[2][0] = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    inverse[2][1] = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    inverse[2][2] = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    const double determinant = a(0, 0) * inverse[0][0] + a(0, 1) * inverse[1][0] + a(0, 2) * inverse[2][0];
    if (determinant == 0.0)
    {
        out = Matrix<3, 4, T>::Zero();
        return;
    }
    Matrix<3, 4, T> result;
    for (int i = 0; i < 3; ++i)
    {
        double translation = 0.0;
        for (int j = 0; j < 3; ++j)
        {
            inverse[i][j] /= determinant;
            result(i, j) = static_cast<T>(inverse[i][j]);
            translation -= inverse[i][j] * a(j, 3);
        }
        result(i, 3) = static_cast<T>(translation);
    }
    out = result;
}

} // namespace Zantiv::Geometry
