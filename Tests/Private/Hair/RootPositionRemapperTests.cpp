#include "Tests/Private/HairTestSupport.h"

#include "Private/Hair/RootPositionRemapper.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

namespace RootPositionRemapperTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;

/// What the match function saw: the match of every element and the block bounds.
struct Collected
{
    explicit Collected(int count)
        : matches(static_cast<std::size_t>(count), -2)
    {
    }
    std::vector<int> matches;
    std::vector<std::pair<int, int>> blocks;
    std::mutex mutex;
    int calls = 0;
};

void Collect(void* context, IHair&, int first, int end, Zantiv::Span<const int> matches,
             const tbb::concurrent_vector<int>*)
{
    Collected& collected = *static_cast<Collected*>(context);
    EXPECT_EQ(matches.size(), end - first);
    for (int i = first; i < end; ++i)
    {
        collected.matches[static_cast<std::size_t>(i)] = matches[i - first];
    }
    std::lock_guard<std::mutex> lock(collected.mutex);
    collected.blocks.emplace_back(first, end);
    ++collected.calls;
}

void Throw(void*, IHair&, int, int, Zantiv::Span<const int>, const tbb::concurrent_vector<int>*)
{
    throw std::runtime_error("cache write failed");
}

/// Strands of two points whose roots are the given points.
void FillRoots(TestHair& hair, const std::vector<Vector3>& roots)
{
    std::vector<std::vector<Vector3>> strands;
    for (const Vector3& root : roots)
    {
        strands.push_back({root, root + Vector3(0, 1, 0)});
    }
    HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
}

std::vector<Vector3> RandomRoots(int count, unsigned seed)
{
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> uniform(-5.0f, 5.0f);
    std::vector<Vector3> roots;
    for (int i = 0; i < count; ++i)
    {
        const float x = uniform(engine);
        const float z = uniform(engine);
        roots.emplace_back(x, 0.0f, z);
    }
    return roots;
}

TEST(RootPositionRemapper, IdenticalRootsMatchThemselvesInEveryBlockScheme)
{
    const std::vector<Vector3> roots = RandomRoots(500, 1);
    TestHair hair;
    FillRoots(hair, roots);
    RootPositionRemapper remapper;
    ASSERT_TRUE(remapper.CaptureHairPositions(hair, true, -1));
    ASSERT_EQ(remapper.rootPositions.size(), roots.size());
    HairTestSupport::ExpectNear(remapper.rootPositions[7], roots[7], 1e-6f);

    std::vector<int> expected(roots.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        expected[i] = static_cast<int>(i);
    }
    for (bool parallel : {false, true})
    {
        ParallelLoopsEnabled = parallel;
        Collected collected(500);
        EXPECT_TRUE(remapper.ApplyPositions(&collected, hair, &Collect, 3, nullptr));
        ParallelLoopsEnabled = true;
        EXPECT_EQ(collected.matches, expected);
        if (!parallel)
        {
            EXPECT_EQ(collected.blocks, (std::vector<std::pair<int, int>>{{0, 500}}));
        }
    }
}

TEST(RootPositionRemapper, StrandsMatchTheNearestRecordedRoot)
{
    RootPositionRemapper remapper;
    remapper.rootPositions = {{0, 0, 0}, {2, 0, 0}, {10, 0, 0}};
    TestHair hair;
    const float nan = std::nanf("");
    FillRoots(hair, {{9, 1, 0}, {1, 0, 0}, {0.4f, 0, 0}, {nan, 0, 0}, {2.5f, 0, -1}});
    Collected collected(5);
    ASSERT_TRUE(remapper.ApplyPositions(&collected, hair, &Collect, -1, nullptr));
    EXPECT_EQ(collected.matches[0], 2);
    EXPECT_TRUE(collected.matches[1] == 0 || collected.matches[1] == 1); // midway
    EXPECT_EQ(collected.matches[2], 0);
    EXPECT_EQ(collected.matches[3], 0); // a root that is not a number
    EXPECT_EQ(collected.matches[4], 1);
}

TEST(RootPositionRemapper, StrandListGivesResultsInListOrder)
{
    const std::vector<Vector3> roots = RandomRoots(200, 2);
    TestHair hair;
    FillRoots(hair, roots);
    RootPositionRemapper remapper;
    ASSERT_TRUE(remapper.CaptureHairPositions(hair, true, -1));

    tbb::concurrent_vector<int> list;
    for (int s : {150, 3, 77, 199, 0, 42, 500})
    {
        list.push_back(s);
    }
    for (bool parallel : {false, true})
    {
        ParallelLoopsEnabled = parallel;
        Collected collected(static_cast<int>(list.size()));
        ASSERT_TRUE(remapper.ApplyPositions(&collected, hair, &Collect, -1, &list));
        ParallelLoopsEnabled = true;
        // Entry 500 names no strand: it matches recorded root 0.
        EXPECT_EQ(collected.matches, (std::vector<int>{150, 3, 77, 199, 0, 42, 0}));
        int covered = 0;
        for (const auto& [first, end] : collected.blocks)
        {
            EXPECT_TRUE(first >= 0 && end <= static_cast<int>(list.size()) && first < end);
            covered += end - first;
        }
        EXPECT_EQ(covered, static_cast<int>(list.size()));
    }
}

TEST(RootPositionRemapper, TextureCoordinatesMatchWhenNoRootIsRecorded)
{
    const int count = 64;
    std::vector<Vector3> uvs;
    for (int i = 0; i < count; ++i)
    {
        uvs.emplace_back(float(i % 8) / 8.0f, float(i / 8) / 8.0f, 0.0f);
    }
    TestHair recorded;
    FillRoots(recorded, RandomRoots(count, 3));
    recorded.SetTextureCoordinateChannelCount(2);
    ASSERT_TRUE(recorded.SetTextureCoordinates(1, 0, count, uvs.data(), IHair::StrandDataType::PerStrand));

    RootPositionRemapper remapper;
    ASSERT_TRUE(remapper.CaptureHairPositions(recorded, false, 1));
    EXPECT_TRUE(remapper.rootPositions.empty());
    ASSERT_EQ(remapper.rootTextureCoordinates.size(), uvs.size());

    // The current hair lists the same coordinates in reverse order (roots elsewhere).
    std::vector<Vector3> reversed(uvs.rbegin(), uvs.rend());
    TestHair current;
    FillRoots(current, RandomRoots(count, 4));
    current.SetTextureCoordinateChannelCount(1);
    ASSERT_TRUE(current.SetTextureCoordinates(0, 0, count, reversed.data(), IHair::StrandDataType::PerStrand));
    Collected collected(count);
    ASSERT_TRUE(remapper.ApplyPositions(&collected, current, &Collect, 0, nullptr));
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(collected.matches[static_cast<std::size_t>(i)], count - 1 - i);
    }
}

TEST(RootPositionRemapper, RefusalsAndFailures)
{
    TestHair hair;
    FillRoots(hair, RandomRoots(10, 5));
    hair.SetTextureCoordinateChannelCount(1);
    ReportCapture capture;
    RootPositionRemapper remapper;

    // Nothing to do: nothing recorded, true.
    EXPECT_TRUE(remapper.CaptureHairPositions(hair, false, -1));
    EXPECT_TRUE(remapper.rootPositions.empty());
    EXPECT_TRUE(remapper.rootTextureCoordinates.empty());

    // A channel beyond the hair's: reported, false, nothing recorded.
    EXPECT_FALSE(remapper.CaptureHairPositions(hair, true, 1));
    EXPECT_EQ(capture.LastCondition(),
              "textureChannel == -1 || textureChannel < hair.GetTextureCoordinateChannelCount()");
    EXPECT_TRUE(remapper.rootPositions.empty());

    // Texture mode without a channel, with a channel beyond the hair's, or with nothing recorded: no match call.
    Collected collected(10);
    EXPECT_FALSE(remapper.ApplyPositions(&collected, hair, &Collect, -1, nullptr));
    EXPECT_FALSE(remapper.ApplyPositions(&collected, hair, &Collect, 4, nullptr));
    EXPECT_FALSE(remapper.ApplyPositions(&collected, hair, &Collect, 0, nullptr));
    EXPECT_EQ(collected.calls, 0);
    EXPECT_EQ(capture.Failures(), 2u);

    // A match function that throws: the failure is logged and the result is false.
    ASSERT_TRUE(remapper.CaptureHairPositions(hair, true, -1));
    EXPECT_FALSE(remapper.ApplyPositions(nullptr, hair, &Throw, -1, nullptr));
}

} // namespace

} // namespace RootPositionRemapperTests
