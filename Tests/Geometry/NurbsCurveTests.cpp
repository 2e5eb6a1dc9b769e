/*
 * Checks fitting, evaluation, degree elevation and point searches of cubic NURBS curves in 3D with
 * float coordinates. Most tests fit a curve to samples of a helix and then hold it against the
 * samples, against finite differences or against an untouched copy. The fit reports failure
 * through its return value; bad arguments also record a failed check, while a fit that cannot be
 * solved records none, and in both cases the curve keeps its earlier state. Knot counts follow one
 * rule throughout: control points plus degree plus 1.
 */
#include "Geometry/Native/NurbsCurve.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace NurbsCurveTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;
using Curve = NurbsCurve<3, float>;

namespace
{

std::vector<Vector3> Helix(int count)
{
    std::vector<Vector3> points;
    for (int k = 0; k < count; ++k)
    {
        // Runs from 0 to 1 inclusive, so count must be at least 2; a count of 1 would divide zero
        // by zero.
        const float t = static_cast<float>(k) / static_cast<float>(count - 1);
        points.emplace_back(std::cos(3 * t), std::sin(3 * t), 2 * t);
    }
    return points;
}

Curve FittedHelix(int pointCount, int controlPointCount)
{
    Curve curve;
    // A fatal assertion cannot be used in a function that returns a value, so after a failed fit
    // the caller still receives the placeholder curve.
    EXPECT_TRUE(curve.leastSquares(Helix(pointCount), 3, controlPointCount));
    return curve;
}

} // namespace

TEST(NurbsCurve, DefaultCurveIsAPlaceholder)
{
    const Curve curve;
    EXPECT_EQ(curve.degree(), 0);
    ASSERT_EQ(curve.controlPoints().size(), 1u);
    // Even the fourth component is zero, so this point has no weight to divide by.
    EXPECT_EQ(curve.controlPoints()[0], Vector4(0, 0, 0, 0));
    EXPECT_EQ(curve.knots(), std::vector<float>{0});
}

TEST(NurbsCurve, FitChecks)
{
    CheckRecorder checks;
    Curve curve;
    const std::vector<Vector3> two = {Vector3(0, 0, 0), Vector3(1, 0, 0)};
    // The refusals below run on one curve object, and each call is valid up to the check it is
    // meant to trip. That is why the last recorded condition identifies the check.
    EXPECT_FALSE(curve.leastSquares(two, 3, 4));
    EXPECT_EQ(checks.LastCondition(), "Q.size() > 2");
    EXPECT_FALSE(curve.leastSquares(Helix(10), 3, 2));
    EXPECT_EQ(checks.LastCondition(), "n > 2");
    // Nine parameters are passed for ten points; there must be one for each point.
    EXPECT_FALSE(curve.leastSquares(Helix(10), 3, 6, std::vector<float>(9, 0.0f)));
    EXPECT_EQ(checks.LastCondition(), "ub.size() == Q.size()");
    const std::vector<float> ub = Curve::chordLengthParameters(Helix(10));
    // Six control points of degree 3 need 6 + 3 + 1 = 10 knots, and nine are given.
    EXPECT_FALSE(curve.leastSquares(Helix(10), 3, 6, ub, std::vector<float>(9, 0.0f)));
    EXPECT_EQ(checks.LastCondition(), "knot.size() == static_cast<std::size_t>(n + degC + 1)");
    // Three control points of degree 3 cannot make a clamped curve.
    EXPECT_FALSE(curve.leastSquares(Helix(10), 3, 3));
    EXPECT_EQ(checks.LastCondition(), "n > degC");
    // Every refusal left the placeholder as it was.
    EXPECT_EQ(curve.degree(), 0);
    EXPECT_EQ(curve.controlPoints().size(), 1u);
}

TEST(NurbsCurve, ChordLengthParameters)
{
    float length = 0;
    const std::vector<float> ub =
        Curve::chordLengthParameters({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 3, 0)}, &length);
    // The segments have lengths 1 and 3, so the middle point lies at 1 / 4 of the total length of
    // 4.
    EXPECT_EQ(ub, (std::vector<float>{0, 0.25f, 1}));
    EXPECT_EQ(length, 4.0f);
    const std::vector<Vector3> same(5, Vector3(2, 2, 2));
    // With coinciding points the total length is zero, and the parameters fall back to even steps
    // of 1 / 4 instead of dividing by it.
    EXPECT_EQ(Curve::chordLengthParameters(same), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
}

TEST(NurbsCurve, BinomialCoefficients)
{
    MatrixDyn<float> table(5, 5);
    // The entry lies above the diagonal, where the column exceeds the row. Seeding it shows that
    // the function clears such entries itself and does not rely on a zeroed table.
    table(3, 4) = 99; // overwritten with 0
    Curve::binomialCoefficients(table);
    EXPECT_EQ(table(0, 0), 1.0f);
    // The row is the upper number and the column the lower one: 4 over 2 is 6.
    EXPECT_EQ(table(4, 2), 6.0f);
    EXPECT_EQ(table(4, 4), 1.0f);
    EXPECT_EQ(table(3, 4), 0.0f);
    EXPECT_EQ(table(2, 1), 2.0f);
}

TEST(NurbsCurve, FitInterpolatesTheEnds)
{
    const std::vector<Vector3> points = Helix(20);
    const Curve curve = FittedHelix(20, 7);
    EXPECT_EQ(curve.degree(), 3);
    ASSERT_EQ(curve.controlPoints().size(), 7u);
    // 7 control points + degree 3 + 1 = 11 knots.
    ASSERT_EQ(curve.knots().size(), 11u);
    // The end control points are copies of the end samples with weight 1, not solved values, hence
    // the exact comparison.
    EXPECT_EQ(curve.controlPoints().front(), Vector4(points.front().x(), points.front().y(), points.front().z(), 1));
    EXPECT_EQ(curve.controlPoints().back(), Vector4(points.back().x(), points.back().y(), points.back().z(), 1));
    const Vector3 start = curve.pointAt(0);
    const Vector3 end = curve.pointAt(1);
    EXPECT_NEAR((start - points.front()).length(), 0.0f, 1e-6f);
    EXPECT_NEAR((end - points.back()).length(), 0.0f, 1e-6f);

    // The knots are clamped and non-decreasing; the fitted curve follows the helix closely.
    for (std::size_t k = 1; k < curve.knots().size(); ++k)
    {
        EXPECT_LE(curve.knots()[k - 1], curve.knots()[k]);
    }
    const std::vector<float> ub = Curve::chordLengthParameters(points);
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        // Each sample is compared with the curve at its own chord-length parameter, not with the
        // nearest curve point.
        EXPECT_LT((curve.pointAt(ub[k]) - points[k]).length(), 0.01f) << k;
    }
}

TEST(NurbsCurve, FourControlPointsHaveNoInteriorKnots)
{
    const Curve curve = FittedHelix(12, 4);
    EXPECT_EQ(curve.knots(), (std::vector<float>{0, 0, 0, 0, 1, 1, 1, 1}));
    // The eight knots are used up by the two clamped ends, so [0, 1] at index 3 is the only span
    // of nonzero width. The end value 1 belongs to it although spans are otherwise half open, and
    // NaN also gets this valid index.
    EXPECT_EQ(curve.spanOf(1.0f), 3);
    EXPECT_EQ(curve.spanOf(0.0f), 3);
    EXPECT_EQ(curve.spanOf(std::nanf("")), 3);
}

TEST(NurbsCurve, SpansAndBasis)
{
    const Curve curve = FittedHelix(30, 9);
    const std::vector<float>& knots = curve.knots();
    // With nine control points the last span of nonzero width starts at knot 8, and the parameter
    // 1 is assigned to it.
    EXPECT_EQ(curve.spanOf(1.0f), 8);
    for (float u = 0.0f; u < 1.0f; u += 0.013f)
    {
        const int span = curve.spanOf(u);
        // Fatal assertions stop the test before a wrong span is used to evaluate the basis.
        ASSERT_LE(knots[static_cast<std::size_t>(span)], u);
        ASSERT_LT(u, knots[static_cast<std::size_t>(span) + 1]);
        const std::vector<float> basis = curve.basisFunctions(u, span);
        // The basis functions that are nonzero on a span sum to 1, whatever the parameter.
        EXPECT_NEAR(std::accumulate(basis.begin(), basis.end(), 0.0f), 1.0f, 1e-6f);

        // Row 0 of the derivative table repeats the basis; row 1 matches a central difference.
        const MatrixDyn<float> ders = curve.basisDerivatives(u, span, 2);
        const float h = 1e-3f;
        // The basis is only piecewise polynomial and both neighbors are evaluated with this span
        // index, so samples within h of a knot are skipped.
        if (u - h >= knots[static_cast<std::size_t>(span)] && u + h < knots[static_cast<std::size_t>(span) + 1])
        {
            const std::vector<float> below = curve.basisFunctions(u - h, span);
            const std::vector<float> above = curve.basisFunctions(u + h, span);
            // Degree 3 leaves four nonzero basis functions on a span.
            for (unsigned j = 0; j < 4; ++j)
            {
                EXPECT_NEAR(ders(0, j), basis[j], 1e-6f);
                EXPECT_NEAR(ders(1, j), (above[j] - below[j]) / (2 * h), 2e-2f * (1 + std::abs(ders(1, j))));
            }
        }
    }
}

TEST(NurbsCurve, DerivativesOfTheProjectedCurve)
{
    Curve curve = FittedHelix(25, 8);
    // Make it rational so that the quotient rule matters.
    std::vector<Vector4> points = curve.controlPoints();
    for (std::size_t k = 0; k < points.size(); ++k)
    {
        // Scales all four components by 1, 1.3 or 1.6 in turn. The ratios of the first three to
        // the fourth stay the same, while the weights now differ between neighbors.
        points[k] *= 1.0f + 0.3f * static_cast<float>(k % 3);
    }
    curve.reset(points, curve.knots(), curve.degree());
    const float h = 1e-3f;
    for (const float u : {0.2f, 0.45f, 0.8f})
    {
        std::vector<Vector3> ders;
        curve.derivativesAt(u, 2, ders);
        // Order 2 yields three entries: the point itself, then the first and second derivatives.
        ASSERT_EQ(ders.size(), 3u);
        const Vector3 p = curve.pointAt(u);
        EXPECT_NEAR((ders[0] - p).length(), 0.0f, 1e-5f);
        // The difference quotient uses projected points, so it would disagree with derivatives
        // that left out the change of the weight.
        const Vector3 central = (curve.pointAt(u + h) - curve.pointAt(u - h)) / (2 * h);
        EXPECT_NEAR((ders[1] - central).length(), 0.0f, 2e-2f * (1 + central.length()));

        std::vector<Vector4> homogeneous;
        curve.homogeneousDerivativesAt(u, 5, homogeneous);
        ASSERT_EQ(homogeneous.size(), 6u);
        // Entries are supplied up to the requested order, and those past degree 3 are filled with
        // zeros.
        EXPECT_EQ(homogeneous[4], Vector4(0, 0, 0, 0)); // above the degree
    }
}

TEST(NurbsCurve, DegreeElevationKeepsTheShape)
{
    const Curve original = FittedHelix(40, 10);
    for (const int t : {1, 2})
    {
        // Each round starts from the cubic again, so t = 2 raises the degree by two in one call
        // and is not a second step after t = 1.
        Curve elevated = original;
        elevated.elevateDegree(t);
        EXPECT_EQ(elevated.degree(), 3 + t);
        EXPECT_EQ(elevated.knots().size(), elevated.controlPoints().size() + static_cast<std::size_t>(3 + t) + 1);
        for (float u = 0.0f; u <= 1.0f; u += 0.01f)
        {
            // Elevation must keep the parameterization as well as the shape, since both curves are
            // compared at the same u.
            ASSERT_NEAR((elevated.pointAt(u) - original.pointAt(u)).length(), 0.0f, 1e-4f) << t << " " << u;
        }
    }
    Curve unchanged = original;
    unchanged.elevateDegree(0);
    EXPECT_EQ(unchanged.controlPoints().size(), original.controlPoints().size());
}

TEST(NurbsCurve, SetKnotsNeedsTheRightCount)
{
    Curve curve = FittedHelix(12, 5);
    // Five control points of degree 3 need nine knots, so eight are refused. The accepted list has
    // one interior knot, at index 4.
    EXPECT_FALSE(curve.setKnots({0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_TRUE(curve.setKnots({0, 0, 0, 0, 0.3f, 1, 1, 1, 1}));
    EXPECT_EQ(curve.knots()[4], 0.3f);
}

TEST(NurbsCurve, FitsThatCannotBeMadeFailAndKeepTheCurve)
{
    CheckRecorder checks;
    Curve curve = FittedHelix(12, 5);
    const Curve before = curve;

    // All points at the origin: the right-hand side vanishes.
    EXPECT_FALSE(curve.leastSquares(std::vector<Vector3>(6, Vector3(0, 0, 0)), 3, 4));
    // More control points than points: the normal equations are singular.
    EXPECT_FALSE(curve.leastSquares({Vector3(0, 0, 0), Vector3(1, 1, 0), Vector3(2, 0, 0)}, 3, 4));
    EXPECT_FALSE(curve.leastSquares(Helix(5), 3, 6));
    // These inputs pass the argument checks and fail later in the solve, so the return value is
    // the only signal.
    EXPECT_EQ(checks.Count(), 0u);

    EXPECT_EQ(curve.degree(), before.degree());
    // Exact equality is right here, because a failed fit must not write to the curve at all.
    EXPECT_EQ(curve.knots(), before.knots());
    ASSERT_EQ(curve.controlPoints().size(), before.controlPoints().size());
    for (std::size_t k = 0; k < curve.controlPoints().size(); ++k)
    {
        EXPECT_EQ(curve.controlPoints()[k], before.controlPoints()[k]);
    }
}

TEST(NurbsCurve, PointSearches)
{
    // A straight fitted line from (0, 0, 0) to (10, 0, 0).
    std::vector<Vector3> line;
    for (int k = 0; k <= 10; ++k)
    {
        line.emplace_back(static_cast<float>(k), 0.0f, 0.0f);
    }
    Curve curve;
    ASSERT_TRUE(curve.leastSquares(line, 3, 4));
    float u = 0.5f;
    // u is passed in and comes back as the parameter of the nearest point. The foot of the
    // perpendicular is (3, 0, 0), at distance 2, so the squared distance is 4.
    const float d = curve.minimumDistanceSquared(Vector3(3.0f, 2.0f, 0.0f), u, 1e-6f, -1, 10, 30, -1, -1);
    EXPECT_NEAR(d, 4.0f, 1e-3f);
    EXPECT_NEAR(curve.pointAt(u).x(), 3.0f, 1e-2f);

    Vector3 found;
    u = 0.9f;
    // Searches by the x coordinate alone; found receives the point and u is reset beforehand
    // because the previous search changed it.
    curve.closestToX(found, 7.5f, u, 1e-8f, -1, 10, 30, -1, -1);
    EXPECT_NEAR(found.x(), 7.5f, 1e-2f);

    // An arch: its highest point is in the middle.
    const std::vector<Vector3> arch = {Vector3(0, 0, 0), Vector3(1, 0.75f, 0), Vector3(2, 1, 0), Vector3(3, 0.75f, 0),
                                       Vector3(4, 0, 0)};
    Curve archCurve;
    ASSERT_TRUE(archCurve.leastSquares(arch, 3, 4));
    // The flag selects the minimum when true and the maximum when false, and 1 selects the y
    // coordinate. The result is a parameter, not a coordinate, so it has to go through pointAt.
    const float top = archCurve.extremeCoordinate(false, 1, 1e-6f, 10, 30, -1, -1);
    EXPECT_NEAR(archCurve.pointAt(top).x(), 2.0f, 0.05f);
    const float lowest = archCurve.extremeCoordinate(true, 1, 1e-6f, 10, 30, -1, -1);
    // Both ends of the arch lie at y = 0, so the tie may go to either one, but the result must be
    // exactly an end of the range.
    EXPECT_TRUE(lowest == 0.0f || lowest == 1.0f);
}

} // namespace NurbsCurveTests
