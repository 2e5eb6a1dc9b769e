#include "Geometry/SignedDistance/HugePageArrays.h"

#include "Geometry/SignedDistance/FaceRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Zantiv::Geometry
{
namespace HugePageArraysTests
{

namespace
{

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kLeast = HugePageAllocator<char>::LeastBytes;

std::uintptr_t Address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

// Tables below, at and above the size from which they take whole huge pages: every element starts as T(), can be
// written to the end, and the storage is aligned to a huge page from that size on and to the element's own
// alignment below it (a face record's 64 bytes).
template <class T>
void ExpectTablesOfEverySize(const std::string& type)
{
    const std::size_t counts[] = {1, 100, kLeast / sizeof(T) - 1, kLeast / sizeof(T), (3 * kHugePage) / sizeof(T) + 1};
    for (const std::size_t count : counts)
    {
        const std::string where = type + " × " + std::to_string(count);
        HugePageVector<T> values;
        ResizeOnHugePages(values, count);
        ASSERT_EQ(values.size(), count) << where;
        EXPECT_EQ(Address(values.data()) % alignof(T), 0u) << where;
        if (count * sizeof(T) >= kLeast)
        {
            EXPECT_EQ(Address(values.data()) % kHugePage, 0u) << where;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
        std::size_t nonZero = 0;
        for (std::size_t k = 0; k < count * sizeof(T); ++k)
        {
            nonZero += bytes[k] != 0 ? 1 : 0;
        }
        EXPECT_EQ(nonZero, 0u) << where;
        values.back() = values.front();
        // A second resize gives fresh storage of the new size and leaves nothing of the first.
        ResizeOnHugePages(values, count / 2 + 1);
        EXPECT_EQ(values.size(), count / 2 + 1) << where;
    }
}

TEST(HugePageArrays, TablesOfEverySizeStartZeroedAndAligned)
{
    ExpectTablesOfEverySize<std::uint32_t>("words");
    ExpectTablesOfEverySize<FaceCorners>("face corners");
    ExpectTablesOfEverySize<FaceRecord>("face records");
}

// Copies and moves keep the elements whatever storage either side has.
TEST(HugePageArrays, CopiesAndMovesKeepTheElements)
{
    HugePageVector<std::uint32_t> large;
    ResizeOnHugePages(large, kLeast);
    for (std::size_t k = 0; k < large.size(); ++k)
    {
        large[k] = std::uint32_t(k * 2654435761u);
    }
    HugePageVector<std::uint32_t> copy = large;
    EXPECT_EQ(copy, large);
    HugePageVector<std::uint32_t> small(3, 7u);
    small = large;
    EXPECT_EQ(small, large);
    const HugePageVector<std::uint32_t> moved = std::move(copy);
    EXPECT_EQ(moved, large);
    large.resize(5);
    large.shrink_to_fit();
    EXPECT_EQ(large[4], 4u * 2654435761u);
}

} // namespace

} // namespace HugePageArraysTests
} // namespace Zantiv::Geometry
