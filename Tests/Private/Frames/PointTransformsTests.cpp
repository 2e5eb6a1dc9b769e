#include "Private/Frames/PointTransforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace PointTransformsTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

bool SameBits(const Vector3& a, const Vector3& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(float) * 3) == 0;
}

// A rigid frame turned about a tilted axis, a general affine one (scaled, sheared), both moved off the origin, and
// one of twelve unrelated entries (a coefficient taken from the wrong row or column shows there).
std::vector<StrandTransform> MakeFrames()
{
    StrandTransform rigid =
        StrandTransform::LookAt(Vector3(0.3f, -1.2f, 2.5f), Vector3(0.48f, 0.6f, 0.64f), Vector3(0.0f, 1.0f, 0.0f));
    StrandTransform general = rigid;
    general.setColumn(0, rigid.column(0) * 3.1f + rigid.column(1) * 0.7f);
    general.setColumn(2, rigid.column(2) * 0.013f);
    StrandTransform unrelated;
    for (int k = 0; k < 12; ++k)
    {
        unrelated[k] = float(k + 1) * (k % 2 == 0 ? 1.37f : -0.71f) + 0.1f * float(k * k);
    }
    return {rigid, general, unrelated, StrandTransform::Identity()};
}

TEST(PointTransforms, EveryPointAsTransformPointGivesIt)
{
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Signed zeros, infinities, NaN and denormals take the same path through every lane.
    const Vector3 special[5] = {Vector3(-0.0f, 0.0f, -0.0f), Vector3(infinity, 1.0f, -infinity),
                                Vector3(nan, 2.0f, 3.0f), Vector3(1e-40f, -1e38f, 1e38f), Vector3(4.0f, -0.0f, nan)};
    for (const LaneSet width : LaneSetsToCompare(pointTransformLaneSets))
    {
        for (const StrandTransform& frame : MakeFrames())
        {
            // Every count up to two wide groups and a point: each group size with every remainder.
            for (int count = 0; count <= 18; ++count)
            {
                SCOPED_TRACE(testing::Message() << LaneSetName(width) << ", " << count << " points");
                // Guards around the run catch a write outside it.
                const Vector3 guard(-7.0f, 7.5f, -8.25f);
                std::vector<Vector3> buffer(std::size_t(count) + 2u, guard);
                for (int i = 0; i < count; ++i)
                {
                    // The special points move from lane to lane as the count grows.
                    buffer[std::size_t(i) + 1u] =
                        (i + count) % 3 == 0 ? special[std::size_t((i + count) / 3) % 5]
                                             : Vector3(coordinate(engine), coordinate(engine), coordinate(engine));
                }
                const std::vector<Vector3> before = buffer;
                TransformPoints(frame, buffer.data() + 1, count, width);
                EXPECT_TRUE(SameBits(buffer.front(), guard));
                EXPECT_TRUE(SameBits(buffer.back(), guard));
                for (int i = 1; i <= count; ++i)
                {
                    EXPECT_TRUE(SameBits(buffer[std::size_t(i)], frame.transformPoint(before[std::size_t(i)])))
                        << "point " << i - 1;
                }
            }
        }
    }
}

// Mapping by two frames in one pass gives each point what mapping by the first and then by the second gives it, in
// both widths, every count up to three wide groups, special values in every lane, and nothing written outside.
TEST(PointTransforms, TwoFramesInOnePassAsOneAfterTheOther)
{
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3 special[5] = {Vector3(-0.0f, 0.0f, -0.0f), Vector3(infinity, 1.0f, -infinity),
                                Vector3(nan, 2.0f, 3.0f), Vector3(1e-40f, -1e38f, 1e38f), Vector3(4.0f, -0.0f, nan)};
    const std::vector<StrandTransform> frames = MakeFrames();
    for (const LaneSet width : LaneSetsToCompare(pointTransformLaneSets))
    {
        for (std::size_t f = 0; f < frames.size(); ++f)
        {
            // Each frame followed by another one, so that swapping them or using one twice shows.
            const StrandTransform& first = frames[f];
            const StrandTransform& second = frames[(f + 1) % frames.size()];
            for (int count = 0; count <= 25; ++count)
            {
                SCOPED_TRACE(testing::Message()
                             << LaneSetName(width) << ", frames " << f << ", " << count << " points");
                const Vector3 guard(-7.0f, 7.5f, -8.25f);
                std::vector<Vector3> buffer(std::size_t(count) + 2u, guard);
                for (int i = 0; i < count; ++i)
                {
                    buffer[std::size_t(i) + 1u] =
                        (i + count) % 4 == 0 ? special[std::size_t((i + count) / 4) % 5]
                                             : Vector3(coordinate(engine), coordinate(engine), coordinate(engine));
                }
                std::vector<Vector3> expected = buffer;
                TransformPoints(first, expected.data() + 1, count, width);
                TransformPoints(second, expected.data() + 1, count, width);
                TransformPointsTwice(first, second, buffer.data() + 1, count, width);
                EXPECT_TRUE(SameBits(buffer.front(), guard));
                EXPECT_TRUE(SameBits(buffer.back(), guard));
                for (int i = 1; i <= count; ++i)
                {
                    EXPECT_TRUE(SameBits(buffer[std::size_t(i)], expected[std::size_t(i)])) << "point " << i - 1;
                }
            }
        }
    }
}

// The call without a lane set takes the widest that runs here, and gives the same bits as the one-point path.
TEST(PointTransforms, DefaultWidthGivesTheSameBits)
{
    std::vector<Vector3> points;
    for (int i = 0; i < 35; ++i)
    {
        points.emplace_back(0.25f * float(i), -1.5f + float(i % 7), 3.0f / float(i + 1));
    }
    for (const StrandTransform& frame : MakeFrames())
    {
        std::vector<Vector3> chosen = points;
        std::vector<Vector3> alone = points;
        TransformPoints(frame, chosen.data(), int(chosen.size()));
        TransformPoints(frame, alone.data(), int(alone.size()), LaneSet::One);
        EXPECT_EQ(std::memcmp(chosen.data(), alone.data(), sizeof(Vector3) * chosen.size()), 0);
    }
}

} // namespace

} // namespace PointTransformsTests
