#include "Private/Frames/StrandFrameBatch.h"
#include "Private/Hair/Utilities.h"
#include "Private/Lanes/TargetFunctions.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace StrandFrameBatchTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

// The up vector of strand s is Ups[s % 3].
const Vector3 Ups[3] = {Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(0.6f, 0.0f, 0.8f)};

// Strands that reach every branch of the frame rule: smooth random walks, repeated points (segments too short to
// give a direction), a segment along the previous frame's side axis (nothing to carry over), a first segment along
// the up vector, and segments whose length overflows (no unit direction: the frame rule reports a failed check).
std::vector<std::vector<Vector3>> MakeStrands(int count, std::mt19937& engine)
{
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<std::vector<Vector3>> strands;
    // Two strands of each kind, so that full batches occur.
    for (int strand = 0; strand < 14; ++strand)
    {
        const int kind = strand % 7;
        std::vector<Vector3> points(static_cast<std::size_t>(count));
        Vector3 p(normal(engine), normal(engine), normal(engine));
        for (int i = 0; i < count; ++i)
        {
            points[std::size_t(i)] = p;
            p += Vector3(normal(engine), normal(engine), normal(engine)) * 0.1f + Vector3(0.0f, 0.0f, 0.05f);
        }
        if (kind == 1 && count > 3)
        {
            points[2] = points[1];
            points[3] = points[1];
        }
        if (kind == 2 && count > 3)
        {
            // The third segment along the second frame's X axis: no side axis can be carried over to it.
            StrandTransform frames[3];
            ComputeStrandPointFrames(points.data(), 3, frames, Ups[strand % 3], false);
            points[3] = points[2] + frames[1].column(0) * 0.1f;
        }
        if (kind == 3 && count > 1)
        {
            points[1] = points[0] + Vector3(0.0f, 1.0f, 0.0f);
        }
        if (kind == 4)
        {
            std::fill(points.begin(), points.end(), points[0]);
        }
        if (kind == 6 && count > 1)
        {
            points[std::size_t(count / 2)] += Vector3(3e38f, -3e38f, 0.0f);
        }
        strands.push_back(points);
    }
    return strands;
}

bool SameBits(const StrandTransform& a, const StrandTransform& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(float) * 12) == 0;
}

// Fixed up vector or not, in every lane set of the batch that runs here (its 256-bit code also stands for the AVX-512
// form, which is the same code compiled for AVX-512).
std::vector<std::pair<bool, LaneSet>> Settings()
{
    std::vector<std::pair<bool, LaneSet>> settings;
    for (const bool fixedUp : {false, true})
    {
        for (const LaneSet lanes : LaneSetsToCompare(strandFrameLaneSets))
        {
            // The batch has no one-strand set: the comparisons are with the one-strand function itself.
            if (lanes != LaneSet::One)
            {
                settings.emplace_back(fixedUp, lanes);
            }
        }
    }
    return settings;
}

// Says which lane sets the comparisons below leave out here.
TEST(StrandFrameBatch, LaneSetsThisProcessorLacks)
{
    if (!UsesAvx2())
    {
        GTEST_SKIP() << "this processor has no AVX2 (or HV_SIMD caps it): the 256-bit lanes are not compared";
    }
}

TEST(StrandFrameBatch, EveryStrandGetsTheFramesOfItsOwnCall)
{
    std::mt19937 engine(5);
    for (int count : {1, 2, 3, 17, 40})
    {
        for (const auto& [fixedUp, width] : Settings())
        {
            SCOPED_TRACE(testing::Message() << count << " points, fixed up " << fixedUp << ", " << LaneSetName(width));
            const std::vector<std::vector<Vector3>> strands = MakeStrands(count, engine);
            // Batches of every size from one to full, the strands in turn. Each strand's frames go to its own
            // stretch of one array, a marked frame between stretches that nothing may overwrite.
            const std::size_t stride = std::size_t(count) + 1;
            const StrandTransform mark = StrandTransform::Identity() * 7.0f;
            for (int size = 1; size <= StrandFrameBatch::Lanes; ++size)
            {
                std::vector<StrandTransform> frames(strands.size() * stride + 1, mark);
                std::uint32_t batchReports = 0;
                {
                    HairTestSupport::ReportCapture quiet;
                    StrandFrameBatch batch;
                    for (std::size_t s = 0; s < strands.size(); ++s)
                    {
                        ASSERT_TRUE(batch.Add(strands[s].data(), count, &frames[s * stride + 1], Ups[s % 3]));
                        if (batch.GetStrandCount() == size)
                        {
                            batch.Compute(fixedUp, width);
                        }
                    }
                    batch.Compute(fixedUp, width);
                    batchReports = quiet.Failures();
                }
                // A frame that cannot be built is reported once per strand and point, as one by one.
                HairTestSupport::ReportCapture quiet;
                for (std::size_t s = 0; s < strands.size(); ++s)
                {
                    std::vector<StrandTransform> expected(static_cast<std::size_t>(count));
                    ComputeStrandPointFrames(strands[s].data(), count, expected.data(), Ups[s % 3], fixedUp);
                    EXPECT_TRUE(SameBits(frames[s * stride], mark)) << "before strand " << s;
                    for (int i = 0; i < count; ++i)
                    {
                        EXPECT_TRUE(SameBits(frames[s * stride + 1 + std::size_t(i)], expected[std::size_t(i)]))
                            << "strand " << s << " point " << i << " batch of " << size;
                    }
                }
                EXPECT_TRUE(SameBits(frames.back(), mark));
                EXPECT_EQ(batchReports, quiet.Failures()) << "batch of " << size;
            }
        }
    }
}

bool SameBits(const Vector3& a, const Vector3& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(float) * 3) == 0;
}

// Moving strands along their frames gives what the frames of their own calls give, point for point, and leaves the
// points outside the moved range as they were. The strands lie one after another with a marked point between them
// (as in a hair's vertex array, but with the marks): nothing is written past a strand's last point.
TEST(StrandFrameBatch, MovesEachStrandAlongTheFramesOfItsOwnCall)
{
    std::mt19937 engine(9);
    std::uniform_real_distribution<float> offset(-0.05f, 0.05f);
    struct Case
    {
        int count;
        int firstMoved;
        int lastMoved;
    };
    // Every point, all but the root, inner ranges, the last point alone, none, and ranges beyond the points.
    const Case cases[] = {{1, 0, 1},    {2, 1, 2},  {3, 0, 3},    {17, 1, 17}, {17, 4, 9},
                          {17, 16, 17}, {17, 5, 5}, {40, -3, 60}, {40, 1, 39}};
    const Vector3 mark(-7.0f, 7.0f, -7.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << " points, moving " << c.firstMoved << " .. " << c.lastMoved);
        const std::vector<std::vector<Vector3>> strands = MakeStrands(c.count, engine);
        std::vector<std::vector<float>> x(strands.size()), y(strands.size());
        for (std::size_t s = 0; s < strands.size(); ++s)
        {
            for (int i = 0; i < c.count; ++i)
            {
                x[s].push_back(offset(engine));
                y[s].push_back(offset(engine));
            }
        }
        const std::size_t stride = std::size_t(c.count) + 1;
        std::vector<Vector3> original(strands.size() * stride, mark);
        for (std::size_t s = 0; s < strands.size(); ++s)
        {
            std::copy(strands[s].begin(), strands[s].end(), original.begin() + std::ptrdiff_t(s * stride));
        }
        for (const auto& [fixedUp, width] : Settings())
        {
            if (fixedUp)
            {
                continue;
            }
            for (int size : {1, 3, StrandFrameBatch::Lanes})
            {
                std::vector<Vector3> moved = original;
                std::uint32_t batchReports = 0;
                {
                    HairTestSupport::ReportCapture quiet;
                    StrandFrameBatch batch;
                    for (std::size_t s = 0; s < strands.size(); ++s)
                    {
                        ASSERT_TRUE(batch.AddMoving(&moved[s * stride], c.count, Ups[s % 3]));
                        const int lane = batch.GetStrandCount() - 1;
                        for (int i = 0; i < c.count; ++i)
                        {
                            batch.MovingXOffsets(lane)[std::size_t(i) * StrandFrameBatch::Lanes] = x[s][std::size_t(i)];
                            batch.MovingYOffsets(lane)[std::size_t(i) * StrandFrameBatch::Lanes] = y[s][std::size_t(i)];
                        }
                        if (batch.GetStrandCount() == size)
                        {
                            batch.Move(c.firstMoved, c.lastMoved, width);
                        }
                    }
                    batch.Move(c.firstMoved, c.lastMoved, width);
                    batchReports = quiet.Failures();
                }
                // Frames are built (and failures reported, as one by one) only when some point moves.
                HairTestSupport::ReportCapture quiet;
                const bool anyMoved = std::max(c.firstMoved, 0) < std::min(c.lastMoved, c.count);
                for (std::size_t s = 0; s < strands.size(); ++s)
                {
                    std::vector<StrandTransform> frames(static_cast<std::size_t>(c.count));
                    ComputeStrandPointFrames(strands[s].data(), c.count, frames.data(), Ups[s % 3], false);
                    for (int i = 0; i < c.count; ++i)
                    {
                        const StrandTransform& f = frames[std::size_t(i)];
                        const bool inRange = i >= c.firstMoved && i < c.lastMoved;
                        const Vector3 expected = inRange ? f.column(3) + f.column(0) * x[s][std::size_t(i)] +
                                                               f.column(1) * y[s][std::size_t(i)]
                                                         : strands[s][std::size_t(i)];
                        EXPECT_TRUE(SameBits(moved[s * stride + std::size_t(i)], expected))
                            << "strand " << s << " point " << i << " batch of " << size << ", " << LaneSetName(width);
                    }
                    EXPECT_TRUE(SameBits(moved[s * stride + std::size_t(c.count)], mark))
                        << "written past strand " << s << ", batch of " << size << ", " << LaneSetName(width);
                }
                EXPECT_EQ(batchReports, anyMoved ? quiet.Failures() : 0u) << "batch of " << size;
            }
        }
    }
}

// A first segment close to the up vector: the frame's side axis comes from their cross product down to a length of
// 1e-5 and from another rule below it, so strands on either side of that threshold, in full batches and alone.
TEST(StrandFrameBatch, FirstFramesNearTheUpVectorTakeTheRuleOfTheirOwnCall)
{
    const float angles[] = {0.0f, 1e-6f, 5e-6f, 9.9e-6f, 1e-5f, 1.01e-5f, 2e-5f, 1e-3f, -1e-5f, -3e-6f};
    std::vector<std::vector<Vector3>> strands;
    std::vector<Vector3> ups;
    for (const Vector3& up : Ups)
    {
        // A direction perpendicular to the up vector to tilt the segment towards.
        const Vector3 side = up.cross(Vector3(0.3f, 0.5f, -0.8f)).Normalized();
        for (const float angle : angles)
        {
            const Vector3 start(0.25f, -0.5f, 1.0f);
            const Vector3 direction = up * std::cos(angle) + side * std::sin(angle);
            strands.push_back({start, start + direction * 0.5f, start + direction * 0.5f + side * 0.1f});
            ups.push_back(up);
        }
    }
    for (const auto& [fixedUp, width] : Settings())
    {
        for (const int size : {1, StrandFrameBatch::Lanes})
        {
            std::vector<std::vector<StrandTransform>> frames(strands.size(), std::vector<StrandTransform>(3));
            StrandFrameBatch batch;
            for (std::size_t s = 0; s < strands.size(); ++s)
            {
                ASSERT_TRUE(batch.Add(strands[s].data(), 3, frames[s].data(), ups[s]));
                if (batch.GetStrandCount() == size)
                {
                    batch.Compute(fixedUp, width);
                }
            }
            batch.Compute(fixedUp, width);
            for (std::size_t s = 0; s < strands.size(); ++s)
            {
                StrandTransform expected[3];
                ComputeStrandPointFrames(strands[s].data(), 3, expected, ups[s], fixedUp);
                for (int i = 0; i < 3; ++i)
                {
                    EXPECT_TRUE(SameBits(frames[s][std::size_t(i)], expected[i]))
                        << "angle " << angles[s % std::size(angles)] << " up " << s / std::size(angles) << " point "
                        << i << " batch of " << size << " fixed up " << fixedUp << " " << LaneSetName(width);
                }
            }
        }
    }
}

TEST(StrandFrameBatch, TakesOnlyStrandsOfOnePointCountUpToItsLanes)
{
    const std::vector<Vector3> points(5, Vector3(0.0f, 0.0f, 0.0f));
    std::vector<StrandTransform> frames(5);
    const Vector3 up(0.0f, 1.0f, 0.0f);
    StrandFrameBatch batch;
    ASSERT_TRUE(batch.Add(points.data(), 5, frames.data(), up));
    EXPECT_FALSE(batch.Add(points.data(), 4, frames.data(), up));
    for (int k = 1; k < StrandFrameBatch::Lanes; ++k)
    {
        EXPECT_TRUE(batch.Add(points.data(), 5, frames.data(), up));
    }
    EXPECT_TRUE(batch.IsFull());
    EXPECT_FALSE(batch.Add(points.data(), 5, frames.data(), up));
    batch.Compute(false);
    EXPECT_EQ(batch.GetStrandCount(), 0);
    EXPECT_TRUE(batch.Add(points.data(), 4, frames.data(), up));

    // Strands to move and strands whose frames are written do not share a batch.
    std::vector<Vector3> moving(4, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(batch.AddMoving(moving.data(), 4, up));
    batch.Compute(false);
    ASSERT_TRUE(batch.AddMoving(moving.data(), 4, up));
    EXPECT_FALSE(batch.Add(points.data(), 4, frames.data(), up));
}

} // namespace

} // namespace StrandFrameBatchTests
