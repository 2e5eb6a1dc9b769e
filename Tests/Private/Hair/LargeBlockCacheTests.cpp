#include "Private/Hair/LargeBlockCache.h"
#include "Private/Hair/UnbuiltArray.h"
#include "Private/Hair/UnsetVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace LargeBlockCacheTests
{

using namespace Zantiv::Hirsuvel;

constexpr std::size_t Large = LargeBlockCache::SmallestBlockBytes * 3;

class LargeBlockCacheTest : public ::testing::Test
{
protected:
    void SetUp() override { LargeBlockCache::Release(); }
    void TearDown() override { LargeBlockCache::Release(); }
};

TEST_F(LargeBlockCacheTest, KeptBlockServesOnlyItsOwnSizeAndOnlyOnce)
{
    void* block = ::operator new(Large);
    ASSERT_TRUE(LargeBlockCache::Keep(block, Large));
    EXPECT_EQ(LargeBlockCache::Take(Large), block);
    EXPECT_EQ(LargeBlockCache::Take(Large), nullptr);
    ::operator delete(block);
    // A request of another size is not served: the caller allocates, and the block kept longest is freed for it.
    block = ::operator new(Large);
    ASSERT_TRUE(LargeBlockCache::Keep(block, Large));
    EXPECT_EQ(LargeBlockCache::Take(Large + 1), nullptr);
    EXPECT_EQ(LargeBlockCache::Release(), 0u);
}

TEST_F(LargeBlockCacheTest, RequestItCannotServeFreesTheBlocksKeptLongestForIt)
{
    // Kept in this order; what a request of another size frees is taken from the front, at least the bytes it asks
    // for, so the cache never holds more than the process freed and has not needed since.
    const std::size_t sizes[] = {Large, Large + 1, Large + 2, Large + 3};
    for (const std::size_t bytes : sizes)
    {
        ASSERT_TRUE(LargeBlockCache::Keep(::operator new(bytes), bytes));
    }
    // Large + 4 bytes: the first two blocks go, the newer two stay and are served.
    EXPECT_EQ(LargeBlockCache::Take(Large + 4), nullptr);
    void* fourth = LargeBlockCache::Take(Large + 3);
    void* third = LargeBlockCache::Take(Large + 2);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(LargeBlockCache::Release(), 0u);
    ASSERT_TRUE(LargeBlockCache::Keep(fourth, Large + 3));
    // Kept again after the fourth, the third is the newer: the next miss frees the fourth.
    ASSERT_TRUE(LargeBlockCache::Keep(third, Large + 2));
    EXPECT_EQ(LargeBlockCache::Take(Large - 1), nullptr);
    EXPECT_EQ(LargeBlockCache::Release(), Large + 2);
    // A request too small to be kept frees nothing.
    ASSERT_TRUE(LargeBlockCache::Keep(::operator new(Large), Large));
    EXPECT_EQ(LargeBlockCache::Take(LargeBlockCache::SmallestBlockBytes - 1), nullptr);
    EXPECT_EQ(LargeBlockCache::Release(), Large);
}

TEST_F(LargeBlockCacheTest, RefusesSmallBlocksAndWhatExceedsItsBudget)
{
    void* small = ::operator new(LargeBlockCache::SmallestBlockBytes - 1);
    EXPECT_FALSE(LargeBlockCache::Keep(small, LargeBlockCache::SmallestBlockBytes - 1));
    ::operator delete(small);
    EXPECT_FALSE(LargeBlockCache::Keep(nullptr, Large));

    // Blocks of a quarter of the budget: four fit, the fifth is refused and stays the caller's.
    const std::size_t quarter = LargeBlockCache::MostBytesKept / 4;
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i)
    {
        blocks.push_back(::operator new(quarter));
    }
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(LargeBlockCache::Keep(blocks[std::size_t(i)], quarter));
    }
    EXPECT_FALSE(LargeBlockCache::Keep(blocks[4], quarter));
    ::operator delete(blocks[4]);
    EXPECT_EQ(LargeBlockCache::Release(), 4 * quarter);
    EXPECT_EQ(LargeBlockCache::Take(quarter), nullptr);
}

TEST_F(LargeBlockCacheTest, KeepsManyBlocksAndThoseOfPerStrandArrays)
{
    // The per-strand ids of a hair of a hundred thousand strands come back mapped.
    const std::size_t perStrandBytes = 100000 * sizeof(unsigned);
    UnsetVector<unsigned> ids = MakeUnsetVector<unsigned>(100000);
    const unsigned* first = ids.data();
    ids = UnsetVector<unsigned>();
    EXPECT_EQ(LargeBlockCache::Take(perStrandBytes), first);
    ::operator delete(const_cast<unsigned*>(first));

    // Every array of a few hairs and their operators between two evaluations: as many blocks as the cache holds
    // are kept and each is served back; one more is refused and stays the caller's.
    std::vector<void*> blocks;
    for (std::size_t i = 0; i <= LargeBlockCache::MostBlocksKept; ++i)
    {
        blocks.push_back(::operator new(LargeBlockCache::SmallestBlockBytes + i));
    }
    for (std::size_t i = 0; i < LargeBlockCache::MostBlocksKept; ++i)
    {
        ASSERT_TRUE(LargeBlockCache::Keep(blocks[i], LargeBlockCache::SmallestBlockBytes + i)) << i;
    }
    EXPECT_FALSE(LargeBlockCache::Keep(blocks.back(), LargeBlockCache::SmallestBlockBytes + blocks.size() - 1));
    ::operator delete(blocks.back());
    for (std::size_t i = LargeBlockCache::MostBlocksKept; i-- > 0;)
    {
        void* taken = LargeBlockCache::Take(LargeBlockCache::SmallestBlockBytes + i);
        EXPECT_EQ(taken, blocks[i]) << i;
        ::operator delete(taken);
    }
    EXPECT_EQ(LargeBlockCache::Release(), 0u);
}

TEST_F(LargeBlockCacheTest, ArrayMadeAgainAtTheSameSizeReusesTheBlockAndKeepsNoStaleState)
{
    const std::size_t count = Large / sizeof(float);
    const float* first = nullptr;
    {
        UnsetVector<float> values = MakeUnsetVector<float>(count);
        std::memset(values.data(), 0xff, count * sizeof(float));
        first = values.data();
    }
    UnsetVector<float> again = MakeUnsetVector<float>(count);
    EXPECT_EQ(again.data(), first);
    // A smaller array gets a block of its own; filled, it holds what was written, whatever the block held.
    std::vector<float, DefaultInitAllocator<float>> other(count / 2, 1.5f);
    EXPECT_NE(other.data(), first);
    for (const float value : other)
    {
        ASSERT_EQ(value, 1.5f);
    }
    again.assign(count, 2.0f);
    EXPECT_EQ(again.front(), 2.0f);
    EXPECT_EQ(again.back(), 2.0f);
}

TEST_F(LargeBlockCacheTest, UnbuiltArraysShareTheCacheWithUnsetVectors)
{
    const std::size_t count = Large / sizeof(float);
    const float* first = nullptr;
    {
        UnbuiltArray<float> values(count);
        values.Build(0, count);
        first = values.data();
    }
    // The unbuilt array's block serves the next array of its size, of either kind, and the other way round.
    UnsetVector<float> vector = MakeUnsetVector<float>(count);
    EXPECT_EQ(vector.data(), first);
    vector = UnsetVector<float>();
    UnbuiltArray<float> again(count);
    EXPECT_EQ(again.data(), first);
    {
        // An array of another size gets storage of its own and holds what is written; freed, it is kept.
        UnbuiltArray<float> other(count + 1);
        EXPECT_NE(other.data(), first);
        other.Build(0, count + 1);
        std::fill(other.data(), other.data() + count + 1, 2.5f);
        EXPECT_EQ(other[0], 2.5f);
        EXPECT_EQ(other[count], 2.5f);
    }
    {
        UnbuiltArray<float> small(16); // too small to keep
    }
    EXPECT_EQ(LargeBlockCache::Release(), Large + sizeof(float));
}

} // namespace LargeBlockCacheTests
