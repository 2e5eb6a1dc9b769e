#include "Geometry/Native/KeptVectors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KeptVectorsTests
{

using namespace Zantiv::Geometry;

namespace
{

// Kinds of their own, so that no other user of the store takes or leaves storage in between.
struct OneKind;
struct OtherKind;
struct ScratchKind;

} // namespace

// The storage kept is what the next vector of its kind takes, the largest first; a vector smaller than every kept
// one when the slots are full is not kept; kinds do not share storage; Release empties the store.
TEST(KeptVectors, TakesBackTheLargestStorageKeptOfItsKind)
{
    using Kept = KeptVectors<std::uint32_t, OneKind, 2>;
    Kept::Release();
    EXPECT_EQ(Kept::Take().capacity(), 0u);

    std::vector<std::uint32_t> small(100, 1u);
    std::vector<std::uint32_t> large(5000, 2u);
    std::vector<std::uint32_t> smallest(10, 3u);
    const std::uint32_t* const smallData = small.data();
    const std::uint32_t* const largeData = large.data();
    Kept::Keep(std::move(small));
    Kept::Keep(std::move(large));
    Kept::Keep(std::move(smallest)); // both slots hold more: freed
    using Other = KeptVectors<std::uint32_t, OtherKind>;
    EXPECT_EQ(Other::Take().capacity(), 0u);

    std::vector<std::uint32_t> first = Kept::Take();
    EXPECT_EQ(first.data(), largeData);
    EXPECT_TRUE(first.empty());
    EXPECT_GE(first.capacity(), 5000u);
    std::vector<std::uint32_t> second = Kept::Take();
    EXPECT_EQ(second.data(), smallData);
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(Kept::Take().capacity(), 0u);

    // A larger vector replaces the smallest kept one.
    Kept::Keep(std::move(second));
    Kept::Keep(std::vector<std::uint32_t>(20, 4u));
    Kept::Keep(std::move(first));
    EXPECT_EQ(Kept::Take().data(), largeData);
    EXPECT_EQ(Kept::Take().data(), smallData);
    Kept::Release();
    EXPECT_EQ(Kept::Take().capacity(), 0u);
}

// A scratch vector goes back to the store when its scope ends, however it ends.
TEST(KeptVectors, ScratchIsKeptWhenItsScopeEnds)
{
    using Kept = KeptVectors<double, ScratchKind>;
    Kept::Release();
    const double* data = nullptr;
    try
    {
        KeptScratch<double, ScratchKind> scratch;
        scratch.vector.assign(300, 1.5);
        data = scratch.vector.data();
        throw 1;
    }
    catch (int)
    {
    }
    const std::vector<double> taken = Kept::Take();
    EXPECT_EQ(taken.data(), data);
    EXPECT_TRUE(taken.empty());
    Kept::Release();
}

} // namespace KeptVectorsTests
