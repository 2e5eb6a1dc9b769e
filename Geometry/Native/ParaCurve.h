// Parametric curves in homogeneous form, with the point searches that are written once on top of evaluation:
// nearest point to a point, nearest value of one coordinate, and extreme coordinate.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <vector>

namespace Zantiv::Geometry
{

/// An abstract curve of dimension D with no data of its own. The searches sample projected points (x, y, z
/// divided by w; the origin when w is exactly 0). In their arguments a negative um means firstKnot(), a negative
/// uM lastKnot() and a negative s means uM - um. None reports or throws.
template <int D, typename T>
class ParaCurve
{
public:
    using Point = Matrix<D, 1, T>;
    using HomogeneousPoint = Matrix<D + 1, 1, T>;

    virtual ~ParaCurve() = default;

    /// The homogeneous point at parameter u.
    virtual HomogeneousPoint homogeneousPointAt(T u) const = 0;
    /// The same for a knot span the caller already found.
    virtual HomogeneousPoint homogeneousPointAt(T u, int span) const = 0;
    /// d + 1 homogeneous derivatives (orders 0 to d) into ders.
    virtual void homogeneousDerivativesAt(T u, int d, std::vector<HomogeneousPoint>& ders) const = 0;
    /// d + 1 derivatives of the projected curve (orders 0 to d) into ders.
    virtual void derivativesAt(T u, int d, std::vector<Point>& ders) const = 0;
    virtual T firstKnot() const = 0;
    virtual T lastKnot() const = 0;

    /// Squared distance from p to the curve, refined around u (in and out) by passes of sep samples over a window
    /// of half-width s that halves each pass (the step is s / sep in the first pass, then 2s / sep); at most
    /// maxIter passes. Stops early when the distance is at most error, when the step falls below error, or when a
    /// pass ends with the best distance equal to the last distance sampled in the pass before.
    virtual T minimumDistanceSquared(const Point& p, T& u, T error, T s, int sep, int maxIter, T um, T uM) const;

    /// The curve point whose y is nearest to y, written to out, found like minimumDistanceSquared; returns the
    /// squared difference of the coordinates.
    virtual T closestToY(Point& out, T y, T& u, T error, T s, int sep, int maxIter, T um, T uM) const;
    /// The same for x.
    virtual T closestToX(Point& out, T x, T& u, T error, T s, int sep, int maxIter, T um, T uM) const;
    /// The same for z.
    virtual T closestToZ(Point& out, T z, T& u, T error, T s, int sep, int maxIter, T um, T uM) const;

    /// Parameter of the smallest (findMin) or largest value of one coordinate on [um, uM]: the better end first,
    /// then a pass over the whole range with sep + 1 steps and passes of sep steps in a halving window around the
    /// best parameter. Stops when the best parameter moved by at most error, after maxIter passes, when the best
    /// value did not change, or when the step falls below error.
    virtual T extremeCoordinate(bool findMin, int coordinate, T error, int sep, int maxIter, T um, T uM) const;

    /// The projected point at u.
    Point pointAt(T u) const { return Project(homogeneousPointAt(u)); }

    /// x, y, z divided by w; the origin when w is exactly 0.
    static Point Project(const HomogeneousPoint& h);

private:
    template <typename Measure>
    T Refine(T& u, T error, T s, int sep, int maxIter, T um, T uM, Measure&& measure) const;
    // closestToX, Y and Z on the given coordinate.
    T closestToCoordinate(Point& out, int coordinate, T value, T& u, T error, T s, int sep, int maxIter, T um,
                          T uM) const;
};

extern template class ParaCurve<3, float>;

} // namespace Zantiv::Geometry
