// Polyline tools of the strand operators: length, resampling by point index or arc length, removal of points that
// follow their predecessor too closely, and two smoothers (neighbour average and least-squares cubic NURBS).
#pragma once

#include "Geometry/Native/Matrix.h"

#include <utility>
#include <vector>

namespace Zantiv::Geometry
{

/// An ordered array of points owned by value; the operations work on it in place. Each also exists as a static
/// function over a caller's point vector. Segment lengths are formed as Matrix::length forms them.
template <int N, typename T>
class LineStrip
{
public:
    using Point = Matrix<N, 1, T>;

    LineStrip() = default;
    explicit LineStrip(std::vector<Point> points)
        : points_(std::move(points))
    {
    }

    std::vector<Point>& points() { return points_; }
    const std::vector<Point>& points() const { return points_; }

    /// Sum of the segment lengths; 0 for fewer than two points.
    T GetLength() const { return GetLength(points_); }
    static T GetLength(const std::vector<Point>& points);

    /// count points spaced evenly in point index (linear interpolation; the last is the last input point). One
    /// new point is the first input point; an empty strip stays empty.
    void ResampleByIndex(int count) { ResampleByIndex(points_, count); }
    static void ResampleByIndex(std::vector<Point>& points, int count);

    /// count points spaced evenly in arc length (segments accept fractions within 1e-5 of their ends). Coinciding
    /// points give count copies of the first; one input point gives count copies of it; one new point is the first
    /// input point; an empty strip stays empty.
    void ResampleByLength(int count) { ResampleByLength(points_, count); }
    static void ResampleByLength(std::vector<Point>& points, int count);

    /// Keeps the first point and every later point at least minimumDistance from the input point before it.
    /// An empty strip raises "knotCount > 0" as std::logic_error, leaving the strip untouched.
    void SimplifyByMinimumDistance(T minimumDistance) { SimplifyByMinimumDistance(points_, minimumDistance); }
    static void SimplifyByMinimumDistance(std::vector<Point>& points, T minimumDistance);

    /// Moves every inner point by amount toward the midpoint of its neighbours as they were before the call.
    /// Fewer than two points raise "knotCount > 1" as std::logic_error, leaving the strip untouched.
    void SmoothRunningAverage(T amount) { SmoothRunningAverage(points_, amount); }
    static void SmoothRunningAverage(std::vector<Point>& points, T amount);

    /// Replaces the inner points by points of a least-squares cubic NURBS fit with max(4, count·(1 - amount))
    /// control points, sampled at i / (count - 1). Never fails: fewer than three points, two consecutive points
    /// within 1e-5 on every coordinate, or a fit that cannot be made (three points, for one) leave the strip
    /// unchanged.
    void SmoothWithNurbs(T amount) { SmoothWithNurbs(points_, amount); }
    static void SmoothWithNurbs(std::vector<Point>& points, T amount);

private:
    std::vector<Point> points_;
};

extern template class LineStrip<3, float>;

} // namespace Zantiv::Geometry
