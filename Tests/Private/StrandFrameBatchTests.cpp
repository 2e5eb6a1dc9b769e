#include "Private/StrandFrameBatch.h"
#include "Private/Utilities.h"

#include <gtest/gtest.h>

#include <cstring>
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
// give a direction), a segment along the previous frame's side axis (nothing to carry over) and a first segment
// along the up vector.
std::vector<std::vector<Vector3>> MakeStrands(int count, std::mt19937& engine)
{
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<std::vector<Vector3>> strands;
    // Two strands of each kind, so that full batches occur.
    for (int strand = 0; strand < 12; ++strand)
    {
        const int kind = strand % 6;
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
        strands.push_back(points);
    }
    return strands;
}

bool SameBits(const StrandTransform& a, const StrandTransform& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(float) * 12) == 0;
}

// Fixed up vector or not, in both register widths (the wide one only where the processor has it).
std::vector<std::pair<bool, StrandFrameBatch::Width>> Settings()
{
    std::vector<std::pair<bool, StrandFrameBatch::Width>> settings;
    for (const bool fixedUp : {false, true})
    {
        settings.emplace_back(fixedUp, StrandFrameBatch::Width::Narrow);
        if (StrandFrameBatch::SupportsWide())
        {
            settings.emplace_back(fixedUp, StrandFrameBatch::Width::Wide);
        }
    }
    return settings;
}

TEST(StrandFrameBatch, EveryStrandGetsTheFramesOfItsOwnCall)
{
    std::mt19937 engine(5);
    for (int count : {1, 2, 3, 17, 40})
    {
        for (const auto& [fixedUp, width] : Settings())
        {
            SCOPED_TRACE(testing::Message() << count << " points, fixed up " << fixedUp << ", wide "
                                            << (width == StrandFrameBatch::Width::Wide));
            const std::vector<std::vector<Vector3>> strands = MakeStrands(count, engine);
            // Batches of every size from one to full, the strands in turn.
            for (int size = 1; size <= StrandFrameBatch::Lanes; ++size)
            {
                std::vector<std::vector<StrandTransform>> frames(strands.size(),
                                                                 std::vector<StrandTransform>(std::size_t(count)));
                StrandFrameBatch batch;
                for (std::size_t s = 0; s < strands.size(); ++s)
                {
                    ASSERT_TRUE(batch.Add(strands[s].data(), count, frames[s].data(), Ups[s % 3]));
                    if (batch.GetStrandCount() == size)
                    {
                        batch.Compute(fixedUp, width);
                    }
                }
                batch.Compute(fixedUp, width);
                for (std::size_t s = 0; s < strands.size(); ++s)
                {
                    std::vector<StrandTransform> expected(static_cast<std::size_t>(count));
                    ComputeStrandPointFrames(strands[s].data(), count, expected.data(), Ups[s % 3], fixedUp);
                    for (int i = 0; i < count; ++i)
                    {
                        EXPECT_TRUE(SameBits(frames[s][std::size_t(i)], expected[std::size_t(i)]))
                            << "strand " << s << " point " << i << " batch of " << size;
                    }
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
}

} // namespace

} // namespace StrandFrameBatchTests
