// Axis-aligned boxes of one to three dimensions (bounding boxes of meshes and hair, grid cells, texture islands),
// with the affine transform of a box and the planar tests of two-dimensional boxes.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "NativeTools/Assert.h"

#include <limits>
#include <type_traits>

namespace Zantiv::Geometry
{

/// Axis-aligned box: the min corner, then the max corner. Provided for N = 1, 2, 3 and T = int, float, double.
///
/// The empty box has every min coordinate at the largest value of T and every max coordinate at its negation.
/// A box is empty when min > max on some axis. A flat box (min equal to max on some axis, such as the box of a
/// planar mesh or of a single point) is not empty: it has volume 0 but takes part in unions and transforms. A NaN
/// coordinate alone does not make a box empty.
///
/// Only dim (and width, height, depth) checks its argument; every other index is the caller's to get right.
template <int N, typename T>
class Box
{
    static_assert(N >= 1 && N <= 3, "boxes have one to three axes");

public:
    using Vector = Matrix<N, 1, T>;

    /// Leaves both corners unset.
    Box() {}

    /// Copies the corners unchanged; nothing is validated or reordered.
    Box(const Vector& min, const Vector& max)
        : min_(min)
        , max_(max)
    {
    }

    /// Per axis min = center - h and max = center + h, with h = size / 2 when isFullSize is true (truncating
    /// division for int), else h = size.
    Box(const Vector& center, const Vector& size, bool isFullSize)
    {
        for (int k = 0; k < N; ++k)
        {
            const T half = isFullSize ? Half(size[k]) : size[k];
            min_[k] = center[k] - half;
            max_[k] = center[k] + half;
        }
    }

    static Box makeEmpty()
    {
        Box box;
        box.setEmpty();
        return box;
    }

    void setEmpty()
    {
        for (int k = 0; k < N; ++k)
        {
            min_[k] = std::numeric_limits<T>::max();
            max_[k] = -std::numeric_limits<T>::max();
        }
    }

    /// True when min > max on some axis.
    bool isEmpty() const
    {
        for (int k = 0; k < N; ++k)
        {
            if (min_[k] > max_[k])
            {
                return true;
            }
        }
        return false;
    }

    Vector& min() { return min_; }
    const Vector& min() const { return min_; }
    Vector& max() { return max_; }
    const Vector& max() const { return max_; }

    static constexpr int cornerCount() { return 1 << N; }

    /// The corner addressed by an N-bit index whose most significant bit belongs to x: coordinate k is taken from
    /// the max corner when bit N - 1 - k is set. Corner 0 is the min corner, corner 2^N - 1 the max corner.
    Vector corner(int index) const
    {
        Vector result;
        for (int k = 0; k < N; ++k)
        {
            result[k] = (index >> (N - 1 - k)) & 1 ? max_[k] : min_[k];
        }
        return result;
    }

    // Measures ----------------------------------------------------------------------------------------------------

    /// (min + max) / 2 per axis; truncating division for int.
    Vector center() const
    {
        Vector result;
        for (int k = 0; k < N; ++k)
        {
            if constexpr (std::is_integral_v<T>)
            {
                result[k] = (min_[k] + max_[k]) / 2;
            }
            else
            {
                result[k] = (min_[k] + max_[k]) * T(0.5);
            }
        }
        return result;
    }

    /// max - min per axis (negative extents for the empty box).
    Vector size() const { return max_ - min_; }

    /// max - min on axis coord. An axis coord >= N is reported as the failed check "coord < N" and gives 0.
    T dim(int coord) const
    {
        if (!ZANTIV_CHECK(coord < N))
        {
            return T(0);
        }
        return max_[coord] - min_[coord];
    }

    T width() const { return dim(0); }
    T height() const { return dim(1); }
    T depth() const { return dim(2); }

    /// 0 for an empty box, else the product of the extents (a flat box therefore has volume 0).
    T volume() const
    {
        if (isEmpty())
        {
            return T(0);
        }
        T product = T(1);
        for (int k = 0; k < N; ++k)
        {
            product *= max_[k] - min_[k];
        }
        return product;
    }

    /// Axis of the largest extent; the lower index wins ties.
    int largestAxis() const
    {
        int axis = 0;
        T extent = max_[0] - min_[0];
        for (int k = 1; k < N; ++k)
        {
            if (max_[k] - min_[k] > extent)
            {
                axis = k;
                extent = max_[k] - min_[k];
            }
        }
        return axis;
    }

    /// Axis of the smallest extent; the lower index wins ties.
    int smallestAxis() const
    {
        int axis = 0;
        T extent = max_[0] - min_[0];
        for (int k = 1; k < N; ++k)
        {
            if (max_[k] - min_[k] < extent)
            {
                axis = k;
                extent = max_[k] - min_[k];
            }
        }
        return axis;
    }

    // Tests -------------------------------------------------------------------------------------------------------

    /// min <= point <= max on every axis (both bounds inclusive).
    bool contains(const Vector& point) const
    {
        for (int k = 0; k < N; ++k)
        {
            if (!(min_[k] <= point[k] && point[k] <= max_[k]))
            {
                return false;
            }
        }
        return true;
    }

    /// Both corners of the other box are contained.
    bool contains(const Box& other) const { return contains(other.min_) && contains(other.max_); }

    // Changes -----------------------------------------------------------------------------------------------------

    /// Grows the box to hold the point; on an empty box the result is the box of that point.
    void expand(const Vector& point)
    {
        for (int k = 0; k < N; ++k)
        {
            if (point[k] < min_[k])
            {
                min_[k] = point[k];
            }
            if (point[k] > max_[k])
            {
                max_[k] = point[k];
            }
        }
    }

    /// Grows the box to hold the other box; an empty other box changes nothing.
    void expand(const Box& other)
    {
        if (other.isEmpty())
        {
            return;
        }
        expand(other.min_);
        expand(other.max_);
    }

    /// Intersects with the other box; an empty other box empties this one. Disjoint boxes leave min > max on some
    /// axis, which reads as empty.
    void clip(const Box& other)
    {
        if (other.isEmpty())
        {
            setEmpty();
            return;
        }
        for (int k = 0; k < N; ++k)
        {
            if (other.min_[k] > min_[k])
            {
                min_[k] = other.min_[k];
            }
            if (other.max_[k] < max_[k])
            {
                max_[k] = other.max_[k];
            }
        }
    }

    /// min -= amount and max += amount on every axis.
    void grow(T amount)
    {
        for (int k = 0; k < N; ++k)
        {
            min_[k] -= amount;
            max_[k] += amount;
        }
    }

    /// Per-side margins: min -= margins.min and max += margins.max, axis by axis.
    void grow(const Box& margins)
    {
        min_ -= margins.min_;
        max_ += margins.max_;
    }

    void translate(const Vector& offset)
    {
        min_ += offset;
        max_ += offset;
    }

    /// Keeps the size and puts the min corner at position.
    void moveTo(const Vector& position)
    {
        max_ = max_ - min_ + position;
        min_ = position;
    }

    /// Keeps the size and moves the box so that center() equals position.
    void setCenter(const Vector& position) { translate(position - center()); }

    /// Keeps the centre on axis coord and sets that axis's extent to size (truncating halves for int, so an odd
    /// size gives an extent one less). coord is not validated.
    void setDim(int coord, T size)
    {
        if constexpr (std::is_integral_v<T>)
        {
            const T c = min_[coord] + (max_[coord] - min_[coord]) / 2;
            max_[coord] = c + size / 2;
            min_[coord] = c - size / 2;
        }
        else
        {
            const T c = min_[coord] + (max_[coord] - min_[coord]) * T(0.5);
            max_[coord] = c + size * T(0.5);
            min_[coord] = c - size * T(0.5);
        }
    }

    /// lower = this box with its max on axis replaced by value, upper = this box with its min on axis replaced by
    /// value. value is neither validated nor clamped; an axis outside 0..N-1 gives two unchanged copies.
    void split(int axis, T value, Box& lower, Box& upper) const
    {
        lower = *this;
        upper = *this;
        if (axis >= 0 && axis < N)
        {
            lower.max_[axis] = value;
            upper.min_[axis] = value;
        }
    }

    // Planar operations (N = 2) -----------------------------------------------------------------------------------

    /// Region code: 1 left of the box, else 2 right of it; plus 4 below, else 8 above; 0 inside or on the border.
    template <int K = N, std::enable_if_t<K == 2, int> = 0>
    int outcode(const Vector& point) const
    {
        int code = 0;
        if (point[0] < min_[0])
        {
            code |= 1;
        }
        else if (point[0] > max_[0])
        {
            code |= 2;
        }
        if (point[1] < min_[1])
        {
            code |= 4;
        }
        else if (point[1] > max_[1])
        {
            code |= 8;
        }
        return code;
    }

    /// Rejection test: false when both ends of segment a-b lie beyond the same side of the box. True does not prove
    /// that the segment meets the box.
    template <int K = N, std::enable_if_t<K == 2, int> = 0>
    bool mayIntersectSegment(const Vector& a, const Vector& b) const
    {
        return (outcode(a) & outcode(b)) == 0;
    }

    /// True unless the other box lies wholly beside this one on x or on y; touching boxes overlap.
    template <int K = N, std::enable_if_t<K == 2, int> = 0>
    bool overlaps(const Box& other) const
    {
        for (int k = 0; k < 2; ++k)
        {
            if (other.min_[k] > min_[k] && other.min_[k] > max_[k])
            {
                return false;
            }
            if (other.max_[k] < min_[k] && other.max_[k] < max_[k])
            {
                return false;
            }
        }
        return true;
    }

    /// Point in triangle by the signs of three cross products (a zero counts as not greater than zero).
    template <int K = N, std::enable_if_t<K == 2, int> = 0>
    static bool isPointInTriangle(const Vector& p, const Vector& a, const Vector& b, const Vector& c)
    {
        const auto crossZ = [](const Vector& u, const Vector& v) { return u[0] * v[1] - u[1] * v[0]; };
        const bool e1 = crossZ(b - a, p - a) > T(0);
        const bool e2 = crossZ(c - a, p - a) > T(0);
        const bool e3 = crossZ(c - b, p - b) > T(0);
        return e1 == e3 && e2 != e1;
    }

    /// Conservative box-triangle test: a triangle corner inside the box, a triangle edge not rejected by
    /// mayIntersectSegment, or a box corner inside the triangle.
    template <int K = N, std::enable_if_t<K == 2, int> = 0>
    bool intersectsTriangle(const Vector& a, const Vector& b, const Vector& c) const
    {
        if (contains(a) || contains(b) || contains(c))
        {
            return true;
        }
        if (mayIntersectSegment(a, b) || mayIntersectSegment(b, c) || mayIntersectSegment(a, c))
        {
            return true;
        }
        for (int index = 0; index < 4; ++index)
        {
            if (isPointInTriangle(corner(index), a, b, c))
            {
                return true;
            }
        }
        return false;
    }

private:
    static T Half(T size)
    {
        if constexpr (std::is_integral_v<T>)
        {
            return size / 2;
        }
        else
        {
            return size / T(2);
        }
    }

    Vector min_;
    Vector max_;
};

/// The smallest box holding the eight mapped corners of box (x·X + y·Y + z·Z + translation). An empty input gives
/// the empty box; a flat input gives a flat or full box as the transform makes it.
template <typename T>
Box<3, T> TransformBox(const Matrix<3, 4, T>& matrix, const Box<3, T>& box)
{
    Box<3, T> result = Box<3, T>::makeEmpty();
    if (box.isEmpty())
    {
        return result;
    }
    for (int index = 0; index < Box<3, T>::cornerCount(); ++index)
    {
        result.expand(matrix.transformPoint(box.corner(index)));
    }
    return result;
}

/// value >= low and value <= high (false for NaN).
template <typename T>
bool isInRange(T value, T low, T high)
{
    return value >= low && value <= high;
}

extern template class Box<1, int>;
extern template class Box<2, int>;
extern template class Box<3, int>;
extern template class Box<1, float>;
extern template class Box<2, float>;
extern template class Box<3, float>;
extern template class Box<1, double>;
extern template class Box<2, double>;
extern template class Box<3, double>;

} // namespace Zantiv::Geometry
