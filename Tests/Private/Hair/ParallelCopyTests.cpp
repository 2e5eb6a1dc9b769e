#include "Private/Hair/ParallelCopy.h"

#include "Private/Hair/HairRecords.h"
#include "Private/Hair/Shared.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace ParallelCopyTests
{

using namespace Zantiv::Hirsuvel;

// Sizes around the block edges of T: none, one, either side of one and of two blocks (where the copy goes
// parallel), and several blocks with a partial last one.
template <typename T>
std::vector<std::size_t> EdgeSizes()
{
    const std::size_t block = ParallelCopyDetail::BlockElements<T>;
    return {0, 1, 2, block - 1, block, block + 1, 2 * block - 1, 2 * block, 2 * block + 1, 5 * block + 3};
}

// A distinct value for every index, so that a block copied to the wrong place or left out shows.
template <typename T>
T ValueAt(std::size_t index);
template <>
unsigned ValueAt<unsigned>(std::size_t index)
{
    return unsigned(index * 2654435761u + 1u);
}
template <>
Vector3 ValueAt<Vector3>(std::size_t index)
{
    return Vector3(float(index), -float(index), 0.5f * float(index % 977));
}
template <>
StrandTransform ValueAt<StrandTransform>(std::size_t index)
{
    StrandTransform transform = StrandTransform::Zero();
    transform(0, 3) = float(index);
    transform(2, 1) = float(index % 31);
    return transform;
}

template <typename T>
bool SameBits(const T* a, const T* b, std::size_t count)
{
    return count == 0 || std::memcmp(a, b, count * sizeof(T)) == 0;
}

template <typename T>
std::vector<T> Numbered(std::size_t count, std::size_t offset = 0)
{
    std::vector<T> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        values.push_back(ValueAt<T>(i + offset));
    }
    return values;
}

template <typename T>
class ParallelCopyTyped : public testing::Test
{
};
using RecordTypes = testing::Types<unsigned, Vector3, StrandTransform>;
TYPED_TEST_SUITE(ParallelCopyTyped, RecordTypes);

TYPED_TEST(ParallelCopyTyped, CopyAndFillMatchTheSerialResultOnAnyThreadCount)
{
    using T = TypeParam;
    for (const int threads : {1, 2, 8})
    {
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        for (const std::size_t size : EdgeSizes<T>())
        {
            SCOPED_TRACE(testing::Message() << "threads " << threads << ", size " << size);
            const std::vector<T> source = Numbered<T>(size);
            // One guard element on either side: nothing outside the range is written.
            std::vector<T> target = Numbered<T>(size + 2, 7);
            std::vector<T> expected = target;
            std::copy(source.begin(), source.end(), expected.begin() + 1);
            ParallelCopy(source.data(), size, target.data() + 1);
            EXPECT_TRUE(SameBits(target.data(), expected.data(), size + 2));

            const T value = ValueAt<T>(123);
            std::fill(expected.begin() + 1, expected.end() - 1, value);
            ParallelFill(target.data() + 1, size, value);
            EXPECT_TRUE(SameBits(target.data(), expected.data(), size + 2));
        }
    }
}

TYPED_TEST(ParallelCopyTyped, ResizeFilledKeepsTheOldElementsAndFillsTheNewOnes)
{
    using T = TypeParam;
    const std::size_t block = ParallelCopyDetail::BlockElements<T>;
    const T value = ValueAt<T>(99);
    const struct
    {
        std::size_t oldSize;
        std::size_t reserved; // storage held before the resize
        std::size_t newSize;
    } cases[] = {
        {0, 0, 0},
        {0, 0, 1},
        {0, 0, 2 * block + 1}, // from nothing, filled in parallel
        {3, 3, 5 * block + 3}, // moved to new storage
        {2 * block + 1, 2 * block + 1, 2 * block + 2},
        {block, 4 * block, 3 * block}, // grows into storage it has
        {5 * block + 3, 5 * block + 3, block - 1},
        {7, 7, 7},
    };
    for (const int threads : {1, 2, 8})
    {
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        for (const auto& test : cases)
        {
            SCOPED_TRACE(testing::Message() << "threads " << threads << ", " << test.oldSize << " -> " << test.newSize
                                            << " with " << test.reserved << " reserved");
            const std::vector<T> old = Numbered<T>(test.oldSize);
            UnsetVector<T> values(old.begin(), old.end());
            values.reserve(test.reserved);
            ResizeFilled(values, test.newSize, value);
            std::vector<T> expected(old.begin(), old.begin() + std::ptrdiff_t(std::min(test.oldSize, test.newSize)));
            expected.resize(test.newSize, value);
            ASSERT_EQ(values.size(), test.newSize);
            EXPECT_TRUE(SameBits(values.data(), expected.data(), test.newSize));
            // Growth past the storage at least doubles it, as resize does, so that repeated appends stay linear.
            if (test.newSize > test.reserved)
            {
                EXPECT_GE(values.capacity(), std::max(test.newSize, 2 * test.oldSize));
            }
        }
    }
}

TYPED_TEST(ParallelCopyTyped, AClonedArrayHasTheSharedContentsAndLeavesTheOtherOwnerUnchanged)
{
    using T = TypeParam;
    using Zantiv::Core::Shared;
    for (const int threads : {1, 2, 8})
    {
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        for (const std::size_t size : EdgeSizes<T>())
        {
            SCOPED_TRACE(testing::Message() << "threads " << threads << ", size " << size);
            const std::vector<T> contents = Numbered<T>(size);
            Shared<UnsetVector<T>> first;
            first.Write().assign(contents.begin(), contents.end());
            Shared<UnsetVector<T>> second(first);
            ASSERT_TRUE(second.SharesWith(first));

            UnsetVector<T>& written = second.Write();
            EXPECT_FALSE(second.SharesWith(first));
            ASSERT_EQ(written.size(), size);
            EXPECT_TRUE(SameBits(written.data(), contents.data(), size));
            if (size > 0)
            {
                EXPECT_NE(written.data(), first.Read().data());
                written.front() = ValueAt<T>(size + 1);
                written.back() = ValueAt<T>(size + 2);
            }
            ASSERT_EQ(first.Read().size(), size);
            EXPECT_TRUE(SameBits(first.Read().data(), contents.data(), size));
            // The other owner is now alone: writing it clones nothing.
            const T* storage = first.Read().data();
            first.Write();
            EXPECT_EQ(first.Read().data(), storage);
        }
    }
}

} // namespace ParallelCopyTests
