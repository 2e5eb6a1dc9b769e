#include "Private/GuideBlend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace GuideBlendTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

bool SameBits(const Vector3& a, const Vector3& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(float) * 3) == 0;
}

// Point by point: the blend from the origin guide by guide, mapped by transformPoint, moved by the first point.
std::vector<Vector3> BlendPointByPoint(const std::vector<std::vector<Vector3>>& guides,
                                       const std::vector<float>& weights, const StrandTransform& inverse,
                                       int pointCount)
{
    std::vector<Vector3> points(static_cast<std::size_t>(pointCount));
    for (int k = 0; k < pointCount; ++k)
    {
        Vector3 blended(0.0f, 0.0f, 0.0f);
        for (std::size_t i = 0; i < guides.size(); ++i)
        {
            blended += weights[i] * guides[i][std::size_t(k)];
        }
        points[std::size_t(k)] = inverse.transformPoint(blended);
    }
    const Vector3 root = pointCount > 0 ? points[0] : Vector3(0.0f, 0.0f, 0.0f);
    for (Vector3& point : points)
    {
        point -= root;
    }
    return points;
}

// A rigid frame turned about a tilted axis, a general affine one (scaled, sheared), and the identity.
std::vector<StrandTransform> MakeFrames()
{
    StrandTransform rigid =
        StrandTransform::LookAt(Vector3(0.3f, -1.2f, 2.5f), Vector3(0.48f, 0.6f, 0.64f), Vector3(0.0f, 1.0f, 0.0f));
    StrandTransform general = rigid;
    general.setColumn(0, rigid.column(0) * 3.1f + rigid.column(1) * 0.7f);
    general.setColumn(2, rigid.column(2) * 0.013f);
    return {rigid, general, StrandTransform::Identity()};
}

// Each lane set that runs here, every point bit for bit as blending point by point gives it.
TEST(GuideBlend, EveryPointAsBlendingPointByPointGivesIt)
{
    std::mt19937 engine(5);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    std::uniform_real_distribution<float> share(-0.5f, 1.5f);
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Signed zeros (a zero blend stays +0 only when added to the origin), infinities, NaN and extremes.
    const Vector3 special[5] = {Vector3(-0.0f, 0.0f, -0.0f), Vector3(infinity, 1.0f, -infinity),
                                Vector3(nan, 2.0f, 3.0f), Vector3(1e-40f, -1e38f, 1e38f), Vector3(-0.0f, -0.0f, -0.0f)};
    for (const StrandTransform& inverse : MakeFrames())
    {
        for (int count = 1; count <= 4; ++count)
        {
            // Runs shorter than a group, exactly one or two groups of either width, groups with every possible
            // remainder, and runs of several sweeps of groups (whole and cut short).
            for (int pointCount :
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 23, 24, 25, 40, 48, 49, 57})
            {
                SCOPED_TRACE(testing::Message() << count << " guides of " << pointCount << " points");
                std::vector<std::vector<Vector3>> guides(static_cast<std::size_t>(count));
                std::vector<float> weights;
                for (int i = 0; i < count; ++i)
                {
                    std::vector<Vector3>& guide = guides[std::size_t(i)];
                    for (int k = 0; k < pointCount; ++k)
                    {
                        guide.push_back(Vector3(coordinate(engine), coordinate(engine), coordinate(engine)));
                    }
                    // Each guide meets the special values at another place, the root included.
                    for (int k = i; k < pointCount && k < i + 2; ++k)
                    {
                        guide[std::size_t(pointCount - 1 - k)] = special[std::size_t(k + count) % 5u];
                    }
                    weights.push_back(i == 1 ? -0.0f : share(engine));
                }
                if (count == 4 && pointCount > 6)
                {
                    // A strand whose only values are signed zeros.
                    guides[0][5] = special[4];
                    weights[0] = -0.0f;
                }
                const std::vector<Vector3> expected = BlendPointByPoint(guides, weights, inverse, pointCount);
                // The guides by coordinate, each row NaN past its points: what lies there never reaches a point.
                const int rowLength = GuideRowLength(pointCount);
                std::vector<std::vector<float>> rows(static_cast<std::size_t>(count));
                std::vector<GuideRows> guideRows;
                for (int i = 0; i < count; ++i)
                {
                    std::vector<float>& row = rows[std::size_t(i)];
                    row.assign(3 * std::size_t(rowLength), nan);
                    for (int k = 0; k < pointCount; ++k)
                    {
                        for (int c = 0; c < 3; ++c)
                        {
                            row[std::size_t(c * rowLength + k)] = guides[std::size_t(i)][std::size_t(k)][c];
                        }
                    }
                    guideRows.push_back({row.data()});
                }
                for (const LaneSet width : LaneSetsToCompare(guideBlendLaneSets))
                {
                    SCOPED_TRACE(LaneSetName(width));
                    // Guards around the run catch a write outside it.
                    const Vector3 guard(-7.0f, 7.5f, -8.25f);
                    std::vector<Vector3> buffer(std::size_t(pointCount) + 2u, guard);
                    BlendGuidesIntoFrame(guideRows.data(), weights.data(), count, inverse, buffer.data() + 1,
                                         pointCount, width);
                    EXPECT_TRUE(SameBits(buffer.front(), guard));
                    EXPECT_TRUE(SameBits(buffer.back(), guard));
                    for (int k = 0; k < pointCount; ++k)
                    {
                        EXPECT_TRUE(SameBits(buffer[std::size_t(k) + 1u], expected[std::size_t(k)])) << "point " << k;
                    }
                }
            }
        }
    }
}

} // namespace

} // namespace GuideBlendTests
