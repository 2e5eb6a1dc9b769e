#include "Private/ICurves.h"
#include "Private/Operators/SurfaceAndWeaving/WeavePattern.h"
#include "Tests/Private/Operators/OperatorHairBuilders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace WeavePatternTests
{

namespace
{

using namespace HairTestSupport;
using namespace OperatorHairBuilders;
using Zantiv::Hirsuvel::ICurves;
using Zantiv::Hirsuvel::WeavePattern;
using Zantiv::Hirsuvel::WeavePatternConnection;

// One polyline curve, evaluated linearly between its points.
class PolylineCurve final : public ICurves
{
public:
    explicit PolylineCurve(std::vector<Vector3> points)
        : points_(std::move(points))
    {
    }
    int GetCurveCount() const override { return 1; }
    Vector3 EvaluatePosition(int, float t, bool) const override
    {
        const float x = t * float(points_.size() - 1);
        const int i = std::min(int(x), int(points_.size()) - 2);
        const float a = x - float(i);
        return points_[std::size_t(i)] * (1.0f - a) + points_[std::size_t(i + 1)] * a;
    }
    Vector3 EvaluateTangent(int, float, bool) const override { return Vector3(0.0f, 0.0f, 1.0f); }

private:
    std::vector<Vector3> points_;
};

// Sets the curves, given in cell coordinates (a cell of width and height 1 centred on (0.5, 0.5)).
void SetCellCurves(WeavePattern& pattern, const std::vector<std::vector<Vector3>>& cellCurves, int samples = 3)
{
    std::vector<PolylineCurve> curves;
    for (const auto& points : cellCurves)
    {
        std::vector<Vector3> centred;
        for (const Vector3& p : points)
        {
            centred.push_back(p - Vector3(0.5f, 0.5f, 0.0f));
        }
        curves.emplace_back(centred);
    }
    std::vector<ICurves*> pointers;
    for (auto& curve : curves)
    {
        pointers.push_back(&curve);
    }
    pattern.SetCurves(pointers, std::vector<StrandTransform>(curves.size()), samples, 1.0f, 1.0f);
}

TEST(WeavePattern, CornersAndCurveMapping)
{
    WeavePattern pattern;
    const auto& corners = pattern.GetBoundaryCorners();
    ASSERT_EQ(corners.size(), 4u);
    const float expected[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int m = 0; m < 4; ++m)
    {
        EXPECT_NEAR(corners[std::size_t(m)][0], expected[m][0], 1e-6f);
        EXPECT_NEAR(corners[std::size_t(m)][1], expected[m][1], 1e-6f);
    }
    EXPECT_EQ(pattern.GetOppositeBoundary(1), 3);

    PolylineCurve curve({Vector3(1, -2, 1), Vector3(1, 2, 1)});
    std::vector<ICurves*> curves{&curve};
    pattern.SetCurves(curves, {StrandTransform::Identity()}, 2, 2.0f, 4.0f);
    ExpectNear(pattern.GetCurves().Vertices()[0], Vector3(1.0f, 0.0f, 0.5f));

    TestHair hair;
    FillHair(hair, {Line(Vector3(0, 0, 0), Vector3(1, 0, 0), 5)});
    pattern.WriteCurves(hair);
    ASSERT_EQ(hair.GetStrandCount(), 1);
    ASSERT_EQ(hair.GetVertexCount(), 2);
}

TEST(WeavePattern, ConnectionsOfAStraightCurveInEveryRecord)
{
    WeavePattern pattern;
    EXPECT_EQ(pattern.GetBoundaryHash(), pattern.GetBoundaryHash());
    SetCellCurves(pattern, {{Vector3(0, 0.5f, 0), Vector3(1, 0.5f, 0)}});

    const auto& record0 = pattern.GetBoundaryCurvePoints(0);
    ASSERT_EQ(record0.size(), 4u);
    ASSERT_EQ(record0[0].size(), 1u);
    ASSERT_EQ(record0[2].size(), 1u);
    EXPECT_TRUE(record0[1].empty() && record0[3].empty());
    const WeavePatternConnection start = record0[0][0];
    const WeavePatternConnection end = record0[2][0];
    EXPECT_TRUE(start.isStart);
    EXPECT_FALSE(end.isStart);
    EXPECT_NEAR(start.parameter, 0.5f, 1e-6f);
    EXPECT_NEAR(end.parameter, 0.5f, 1e-6f);
    EXPECT_EQ(start.partner, (std::int64_t(0) << 32) + 2);
    EXPECT_EQ(end.partner, (std::int64_t(0) << 32) + 0);
    EXPECT_EQ(pattern.GetCurveEnds(0)[0][0], 0);
    EXPECT_EQ(pattern.GetCurveEnds(0)[0][1], 2);

    const auto& record1 = pattern.GetBoundaryCurvePoints(5); // 5 mod 4
    ASSERT_EQ(record1[3].size(), 1u);
    ASSERT_EQ(record1[1].size(), 1u);
    EXPECT_TRUE(record1[3][0].isStart);
    EXPECT_FALSE(record1[1][0].isStart);
}

TEST(WeavePattern, EndsInsideAndAtCorners)
{
    WeavePattern pattern;
    SetCellCurves(pattern,
                  {{Vector3(0.5f, 0.5f, 0), Vector3(0.6f, 0.5f, 0)}, {Vector3(0, 0, 0), Vector3(0.5f, 0.4f, 0)}});
    const auto& ends = pattern.GetCurveEnds(0);
    EXPECT_EQ(ends[0][0], -1);
    EXPECT_EQ(ends[0][1], -1);
    // The corner (0, 0) lies on side 0 (from (0, 0) to (0, 1)) and side 3 (from (1, 0) to (0, 0)).
    const auto& record = pattern.GetBoundaryCurvePoints(0);
    ASSERT_EQ(record[0].size(), 1u);
    ASSERT_EQ(record[3].size(), 1u);
    EXPECT_NEAR(record[0][0].parameter, 0.0f, 1e-6f);
    EXPECT_NEAR(record[3][0].parameter, 1.0f, 1e-6f);
    EXPECT_EQ(ends[1][1], -1);
}

TEST(WeavePattern, NearestConnectionPrefersTheEarlierOnATie)
{
    WeavePattern pattern;
    SetCellCurves(pattern, {{Vector3(0, 0.75f, 0), Vector3(0.5f, 0.5f, 0)},
                            {Vector3(0, 0.25f, 0), Vector3(0.5f, 0.5f, 0)},
                            {Vector3(0, 0.5f, 0), Vector3(0.5f, 0.5f, 0)},
                            {Vector3(0, 0.5f, 0), Vector3(0.6f, 0.5f, 0)}});
    auto nearest = [&](float x)
    {
        const WeavePatternConnection* found = pattern.FindNearestConnection(0, 0, x);
        return found != nullptr ? found->curveIndex : -1;
    };
    EXPECT_EQ(nearest(0.45f), 2); // curves 2 and 3 start at the same place: the earlier one wins
    EXPECT_EQ(nearest(0.37f), 1);
    EXPECT_EQ(nearest(0.38f), 2);
    EXPECT_EQ(pattern.FindNearestConnection(0, 1, 0.5f), nullptr);
    EXPECT_EQ(pattern.FindNearestConnection(0, 9, 0.5f), nullptr);
}

TEST(WeavePattern, HashFollowsTheConnectionLayout)
{
    WeavePattern pattern;
    const std::vector<Vector3> across{Vector3(0.5f, 1, 0), Vector3(0.5f, 0, 0)};
    SetCellCurves(pattern, {{Vector3(0, 0.5f, 0), Vector3(1, 0.5f, 0)}, across});
    const std::int32_t first = pattern.GetBoundaryHash();
    EXPECT_NE(first, -1);
    // Other places on the same sides keep the layout.
    SetCellCurves(pattern, {{Vector3(0, 0.3f, 0), Vector3(1, 0.7f, 0)}, across});
    EXPECT_EQ(pattern.GetBoundaryHash(), first);
    // The first curve's end moves to the bottom side, after the second curve's end there.
    SetCellCurves(pattern, {{Vector3(0, 0.5f, 0), Vector3(0.2f, 0, 0)}, across});
    EXPECT_NE(pattern.GetBoundaryHash(), first);
}

TEST(WeavePattern, BarycentricPointsOverTheFan)
{
    WeavePattern pattern;
    SetCellCurves(pattern, {{Vector3(0.75f, 0.25f, 0.5f), Vector3(0.25f, 0.5f, 0.0f)}}, 2);
    const auto& record = pattern.GetBoundary(0);
    ASSERT_EQ(record.barycentricCurvePoints.size(), 1u);
    ASSERT_EQ(record.barycentricCurvePoints[0].size(), 2u);
    const auto& point = record.barycentricCurvePoints[0][0];
    EXPECT_EQ(point.triangleIndex, 1); // triangle (0, 2, 3)
    EXPECT_NEAR(point.weights[0], 0.25f, 1e-5f);
    EXPECT_NEAR(point.weights[1], 0.25f, 1e-5f);
    EXPECT_NEAR(point.weights[2], 0.5f, 1e-5f);
    const float diagonalScale = (2.0f + std::sqrt(2.0f)) / 3.0f;
    EXPECT_NEAR(point.heightRatio, 0.5f / (0.25f * diagonalScale + 0.25f * diagonalScale + 0.5f), 1e-5f);
    EXPECT_EQ(record.barycentricCurvePoints[0][1].triangleIndex, 0);
    EXPECT_EQ(record.barycentricCurvePoints[0][1].heightRatio, 0.0f);
}

TEST(WeavePattern, FewerThanThreeBoundariesAreRefused)
{
    ReportCapture capture;
    WeavePattern pattern;
    pattern.SetInt(WeavePattern::BoundaryCount, 2);
    int count = 0;
    pattern.GetInt(WeavePattern::BoundaryCount, count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(capture.log.levels.size(), 1u);
    pattern.SetInt(WeavePattern::BoundaryCount, 6);
    pattern.GetInt(WeavePattern::BoundaryCount, count);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(pattern.GetBoundaryCorners().size(), 6u);
}

} // namespace

} // namespace WeavePatternTests
