// Non-uniform rational B-spline curves: evaluation of points and derivatives, degree elevation, and the
// least-squares fit of a curve with both end points interpolated, on which strand smoothing is built.
#pragma once

#include "Geometry/Native/MatrixDyn.h"
#include "Geometry/Native/ParaCurve.h"

#include <vector>

namespace Zantiv::Geometry
{

/// Homogeneous control points (x·w, y·w, z·w, w), non-decreasing knots and a degree p; a well-formed curve has
/// knots count = control points count + p + 1. A default-made curve (one control point (0, 0, 0, 0), one knot 0,
/// degree 0) is a placeholder until a fit or reset fills it and must not be evaluated before. Only the
/// three-dimensional float instance exists. A curve is used by one thread at a time.
template <int D, typename T>
class NurbsCurve : public ParaCurve<D, T>
{
public:
    using Point = typename ParaCurve<D, T>::Point;
    using HomogeneousPoint = typename ParaCurve<D, T>::HomogeneousPoint;

    NurbsCurve();
    NurbsCurve(const NurbsCurve& other) = default;

    HomogeneousPoint homogeneousPointAt(T u) const override;
    HomogeneousPoint homogeneousPointAt(T u, int span) const override;
    void homogeneousDerivativesAt(T u, int d, std::vector<HomogeneousPoint>& ders) const override;
    void derivativesAt(T u, int d, std::vector<Point>& ders) const override;
    T firstKnot() const override { return knots_.front(); }
    T lastKnot() const override { return knots_.back(); }

    /// Replaces control points, knots and degree.
    virtual void reset(const std::vector<HomogeneousPoint>& points, const std::vector<T>& knots, int degree);

    /// Copies degree, knots and control points.
    virtual NurbsCurve& operator=(const NurbsCurve& other);

    /// Raises the degree by t (nothing for t <= 0), keeping the shape: the curve is split into Bézier segments at
    /// its interior knots, each is elevated, and the unnecessary knots are removed again.
    virtual void elevateDegree(int t);

    /// Replaces the knots when their count minus p + 1 equals the control point count; otherwise nothing changes
    /// and the result is false.
    virtual bool setKnots(const std::vector<T>& knots);

    /// Fits the curve to the points Q (m of them) with degree degC and n control points, at chord-length
    /// parameters. Fewer than three points ("Q.size() > 2") or fewer than three control points ("n > 2") are
    /// reported and give false. See the four-argument form for the rest.
    bool leastSquares(const std::vector<Point>& Q, int degC, int n);

    /// The same fit at the given parameters (one per point, non-decreasing from 0 to 1), with the knot vector
    /// averaged from them. "n > 2" and "ub.size() == Q.size()" are reported when they fail, giving false.
    bool leastSquares(const std::vector<Point>& Q, int degC, int n, const std::vector<T>& ub);

    /// The same fit with a given knot vector. "ub.size() == Q.size()", "knot.size() == n + degC + 1",
    /// "degC > 0" and "n > degC" are reported when they fail, giving false. The fit also gives false, without a
    /// report, when it cannot determine the curve: more control points than points, a vanishing right-hand side
    /// or a singular normal-equation matrix. On false the curve is left exactly as it was; on true its first and
    /// last control points are Q[0] and Q[m - 1] with weight 1.
    bool leastSquares(const std::vector<Point>& Q, int degC, int n, const std::vector<T>& ub,
                      const std::vector<T>& knot);

    /// The knot span of u: c - 1 for u at or beyond knot[c] (c control points), p for u at or before knot[p],
    /// else the span with knot[span] <= u < knot[span + 1]. A NaN u gives p.
    int spanOf(T u) const;

    /// Writes the p + 1 non-zero basis values at u in span into out (room for p + 1 values).
    void basisFunctions(T u, int span, T* out) const;
    std::vector<T> basisFunctions(T u, int span) const;

    /// Basis values and their derivatives up to order d at u in span, as a (d + 1) × (p + 1) table.
    MatrixDyn<T> basisDerivatives(T u, int span, int d) const;

    /// Parameters from 0 to 1 proportional to the accumulated chord length of the points (k / (m - 1) when the
    /// total length is 0); totalLength, when given, receives the total length.
    static std::vector<T> chordLengthParameters(const std::vector<Point>& Q, T* totalLength = nullptr);

    /// Fills a square table with the binomial coefficients C(n, k) for k <= n and 0 above.
    static void binomialCoefficients(MatrixDyn<T>& table);

    const std::vector<HomogeneousPoint>& controlPoints() const { return controlPoints_; }
    const std::vector<T>& knots() const { return knots_; }
    int degree() const { return degree_; }

private:
    std::vector<HomogeneousPoint> controlPoints_;
    std::vector<T> knots_;
    int degree_ = 0;
};

extern template class NurbsCurve<3, float>;

} // namespace Zantiv::Geometry
