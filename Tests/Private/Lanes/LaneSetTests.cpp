#include "Private/Lanes/LaneSet.h"
#include "Private/Lanes/TargetFunctions.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace LaneSetTests
{

namespace
{

using namespace Zantiv::Hirsuvel;

TEST(LaneSet, HvSimdCapsTheProcessorsWidth)
{
    const struct
    {
        SimdWidth processor;
        const char* cap;
        std::optional<SimdWidth> expected;
    } cases[] = {
        {SimdWidth::Avx2, nullptr, SimdWidth::Avx2},
        {SimdWidth::Avx512, "", SimdWidth::Avx512},
        {SimdWidth::Avx2, "sse2", SimdWidth::Sse2},
        {SimdWidth::Avx512, "avx2", SimdWidth::Avx2},
        {SimdWidth::Avx512, "avx512", SimdWidth::Avx512},
        // A cap never widens.
        {SimdWidth::Avx2, "avx512", SimdWidth::Avx2},
        {SimdWidth::Sse2, "avx2", SimdWidth::Sse2},
        // Only the three names, exactly.
        {SimdWidth::Avx2, "AVX2", std::nullopt},
        {SimdWidth::Avx2, "sse", std::nullopt},
        {SimdWidth::Avx2, "avx2 ", std::nullopt},
        {SimdWidth::Avx2, "avx", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cap == nullptr ? "(unset)" : c.cap);
        EXPECT_EQ(CapSimdWidth(c.processor, c.cap), c.expected);
    }
}

// What this process runs is what HV_SIMD lets it: the runs of the suite under each cap rely on it.
TEST(LaneSet, SetsThatRunHereFollowTheCapInTheEnvironment)
{
    const SimdWidth processor = ProcessorSimdWidth();
    const SimdWidth chosen = CapSimdWidth(processor, std::getenv("HV_SIMD")).value_or(processor);
    EXPECT_EQ(ChosenSimdWidth(), chosen);
    const unsigned sets = LaneSetsThatRunHere();
    EXPECT_NE(sets & LaneSetBit(LaneSet::One), 0u);
    const bool avx2 = chosen >= SimdWidth::Avx2;
    EXPECT_EQ((sets & LaneSetBit(LaneSet::Avx2)) != 0u, avx2);
    EXPECT_EQ((sets & LaneSetBit(LaneSet::Avx2Pair)) != 0u, avx2);
    EXPECT_EQ((sets & LaneSetBit(LaneSet::Avx512)) != 0u, chosen >= SimdWidth::Avx512);
    EXPECT_EQ(UsesAvx2(), avx2);
    EXPECT_EQ(UsesAvx512(), chosen >= SimdWidth::Avx512);
}

// A kernel asked for its widest never takes the 256-bit pairs (slower than its own 256-bit code); asked for a set it
// lacks, it takes the widest below; a set that does not run here is never chosen.
TEST(LaneSet, ChoosesTheWidestSetThatRunsUpToTheOneAsked)
{
    const unsigned here = LaneSetsThatRunHere();
    const auto runs = [here](LaneSet set) { return (here & LaneSetBit(set)) != 0u; };
    const unsigned narrow = LaneSetBit(LaneSet::Sse2);
    const unsigned upTo256 = narrow | LaneSetBit(LaneSet::Avx2);
    const LaneSet best256 = runs(LaneSet::Avx2) ? LaneSet::Avx2 : runs(LaneSet::Sse2) ? LaneSet::Sse2 : LaneSet::One;
    const LaneSet best512 = runs(LaneSet::Avx512) ? LaneSet::Avx512 : best256;
    const struct
    {
        LaneSet asked;
        unsigned kernelSets;
        LaneSet expected;
    } cases[] = {
        {widestLaneSet, allLaneSets, best512},
        {widestLaneSet, upTo256, best256},
        {widestLaneSet, upTo256 | LaneSetBit(LaneSet::Avx2Pair), best256},
        {LaneSet::Avx2Pair, allLaneSets, runs(LaneSet::Avx2Pair) ? LaneSet::Avx2Pair : best256},
        {LaneSet::Avx2Pair, upTo256, best256},
        {LaneSet::Avx2, allLaneSets, best256},
        {LaneSet::Sse2, allLaneSets, runs(LaneSet::Sse2) ? LaneSet::Sse2 : LaneSet::One},
        {LaneSet::One, allLaneSets, LaneSet::One},
        {LaneSet::Sse2, LaneSetBit(LaneSet::Avx2), LaneSet::One},
        {widestLaneSet, 0u, LaneSet::One},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << LaneSetName(c.asked) << " of " << c.kernelSets);
        EXPECT_EQ(ChooseLaneSet(c.asked, c.kernelSets), c.expected);
    }
    const std::vector<LaneSet> compared = LaneSetsToCompare(narrow | LaneSetBit(LaneSet::Avx512));
    ASSERT_FALSE(compared.empty());
    EXPECT_EQ(compared.front(), LaneSet::One);
    for (const LaneSet set : compared)
    {
        EXPECT_TRUE(runs(set)) << LaneSetName(set);
        EXPECT_TRUE(set == LaneSet::One || set == LaneSet::Sse2 || set == LaneSet::Avx512) << LaneSetName(set);
    }
}

} // namespace

} // namespace LaneSetTests
