#include "Private/PointTransforms.h"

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

// A rigid frame turned about a tilted axis and a general affine one (scaled, sheared), both moved off the origin.
std::vector<StrandTransform> MakeFrames()
{
    StrandTransform rigid =
        StrandTransform::LookAt(Vector3(0.3f, -1.2f, 2.5f), Vector3(0.48f, 0.6f, 0.64f), Vector3(0.0f, 1.0f, 0.0f));
    StrandTransform general = rigid;
    general.setColumn(0, rigid.column(0) * 3.1f + rigid.column(1) * 0.7f);
    general.setColumn(2, rigid.column(2) * 0.013f);
    return {rigid, general, StrandTransform::Identity()};
}

TEST(PointTransforms, EveryPointAsTransformPointGivesIt)
{
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> coordinate(-10.0f, 10.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const StrandTransform& frame : MakeFrames())
    {
        // Runs shorter than a group, exactly one or two groups, and groups with every possible remainder.
        for (int count : {0, 1, 3, 4, 5, 8, 9, 11, 17, 18})
        {
            SCOPED_TRACE(testing::Message() << count << " points");
            // Guards around the run catch a write outside it.
            const Vector3 guard(-7.0f, 7.5f, -8.25f);
            std::vector<Vector3> buffer(std::size_t(count) + 2u, guard);
            for (int i = 0; i < count; ++i)
            {
                buffer[std::size_t(i) + 1u] = Vector3(coordinate(engine), coordinate(engine), coordinate(engine));
            }
            // Signed zeros, infinities and NaN take the same path through every lane.
            const Vector3 special[4] = {Vector3(-0.0f, 0.0f, -0.0f), Vector3(infinity, 1.0f, -infinity),
                                        Vector3(nan, 2.0f, 3.0f), Vector3(1e-40f, -1e38f, 1e38f)};
            for (int i = 0; i < count && i < 4; ++i)
            {
                buffer[std::size_t(count - i)] = special[i];
            }
            const std::vector<Vector3> before = buffer;
            TransformPoints(frame, buffer.data() + 1, count);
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

} // namespace

} // namespace PointTransformsTests
