/*
 * Checks the measuring functions for triangles, lines and segments, mostly on inputs whose answers
 * can be worked out by hand. Areas come back doubled and point distances squared, and the expected
 * values are written that way. Degenerate input is covered too: impossible edge lengths yield a
 * value chosen by the caller, while coinciding points yield results that are not finite. The tests
 * share no state and can run in any order.
 */
#include "Geometry/SignedDistance/TriangleMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace Zantiv::Geometry
{
namespace TriangleMeasuresTests
{

namespace
{

TEST(TriangleMeasuresTest, DoubleAreasFromLengthsInAnyOrder)
{
    Eigen::MatrixX3d lengths(6, 3);
    // The first three rows are one right triangle of area 6, so the doubled area is 12 whichever
    // side comes first. In the fifth row 3 exceeds 1 + 1, no such triangle exists, and the passed
    // -7 is stored instead. The last row has area sqrt(3).
    lengths << 3, 4, 5, //
        5, 3, 4,        //
        4, 5, 3,        //
        1, 1, 2,        // flat: zero area
        1, 1, 3,        // breaks the triangle inequality
        2, 2, 2;
    Eigen::VectorXd doubleAreas;
    GetDoubleAreasFromEdgeLengths(lengths, -7.0, doubleAreas);
    ASSERT_EQ(doubleAreas.size(), 6);
    EXPECT_EQ(doubleAreas(0), 12.0);
    EXPECT_EQ(doubleAreas(1), 12.0);
    EXPECT_EQ(doubleAreas(2), 12.0);
    EXPECT_EQ(doubleAreas(3), 0.0);
    EXPECT_EQ(doubleAreas(4), -7.0);
    EXPECT_NEAR(doubleAreas(5), 2.0 * std::sqrt(3.0), 1e-15);

    EXPECT_EQ(GetDoubleAreaFromCorners({0, 0, 0}, {3, 0, 0}, {0, 4, 0}), 12.0);
    EXPECT_EQ(GetDoubleAreaFromCorners({1, 1, 1}, {1, 1, 1}, {1, 1, 1}), 0.0);
}

TEST(TriangleMeasuresTest, ParallelAreasEqualSerialParts)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> length(0.5, 1.5);
    Eigen::MatrixX3d lengths(20000, 3);
    // A single index runs over all 60000 coefficients of the matrix, not over its rows.
    for (Eigen::Index i = 0; i < lengths.size(); ++i)
    {
        lengths(i) = length(random);
    }
    Eigen::VectorXd whole;
    GetDoubleAreasFromEdgeLengths(lengths, -1.0, whole);
    // Forty blocks of 500 rows cover the whole matrix. Exact equality means the result for a row
    // must not depend on how many rows are handled together.
    for (Eigen::Index begin = 0; begin < lengths.rows(); begin += 500)
    {
        Eigen::VectorXd part;
        GetDoubleAreasFromEdgeLengths(lengths.middleRows(begin, 500), -1.0, part);
        ASSERT_EQ(part, whole.segment(begin, 500));
    }
}

TEST(TriangleMeasuresTest, BarycentricCoordinatesRebuildThePoint)
{
    const Eigen::RowVector3d A(1, 0, 0);
    const Eigen::RowVector3d B(0, 2, 0);
    const Eigen::RowVector3d C(0, 0, 3);
    // All weights add up to 1, as barycentric coordinates must. The last set has a negative
    // weight, so its point (-0.5, 2, 1.5) lies outside the triangle and must not be clamped.
    for (const Eigen::RowVector3d& weights : {Eigen::RowVector3d(1, 0, 0), Eigen::RowVector3d(0, 1, 0),
                                              Eigen::RowVector3d(0.2, 0.3, 0.5), Eigen::RowVector3d(-0.5, 1.0, 0.5)})
    {
        const Eigen::RowVector3d P = weights(0) * A + weights(1) * B + weights(2) * C;
        const Eigen::RowVector3d b = GetBarycentricCoordinates(P, A, B, C);
        EXPECT_TRUE(b.isApprox(weights, 1e-14) || (b - weights).norm() < 1e-14) << b;
    }
    // Three equal corners have no area to divide by, so the result is not finite; callers have to
    // test for that.
    EXPECT_FALSE(GetBarycentricCoordinates({1, 1, 1}, A, A, A).allFinite());
}

TEST(TriangleMeasuresTest, ProjectionsOntoLinesAndSegments)
{
    const Eigen::RowVector3d s(0, 0, 0);
    const Eigen::RowVector3d d(2, 0, 0);
    struct Case
    {
        Eigen::RowVector3d p;
        double lineT;
        double lineDistance;
        double segmentT;
        double segmentDistance;
    };
    // The parameter is 0 at s and 1 at d. For (-1, 1, 0) the line gives t = -0.5 and distance 1;
    // the segment clamps t to 0, and the squared distance to s is 1 + 1 = 2. For (4, 0, 2)
    // clamping from 2 to 1 raises it from 4 to 4 + 4 = 8.
    const Case cases[] = {
        {{1, 1, 0}, 0.5, 1.0, 0.5, 1.0},
        {{-1, 1, 0}, -0.5, 1.0, 0.0, 2.0},
        {{4, 0, 2}, 2.0, 4.0, 1.0, 8.0},
        {{2, 0, 0}, 1.0, 0.0, 1.0, 0.0},
    };
    for (const Case& c : cases)
    {
        double t = 0.0;
        double distance = 0.0;
        ProjectPointToLine(c.p, s, d, t, distance);
        EXPECT_DOUBLE_EQ(t, c.lineT);
        EXPECT_DOUBLE_EQ(distance, c.lineDistance);
        ProjectPointToSegment(c.p, s, d, t, distance);
        EXPECT_DOUBLE_EQ(t, c.segmentT);
        EXPECT_DOUBLE_EQ(distance, c.segmentDistance);
    }
    // A segment of zero length has no direction: neither answer is a number, so no distance test passes.
    double t = 0.0;
    double distance = 0.0;
    ProjectPointToSegment({1, 0, 0}, s, s, t, distance);
    EXPECT_TRUE(std::isnan(t));
    EXPECT_FALSE(distance < 1e-12);
}

} // namespace

} // namespace TriangleMeasuresTests
} // namespace Zantiv::Geometry
