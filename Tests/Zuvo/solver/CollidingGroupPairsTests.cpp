// Colliding group pairs: unordered storage and the dense lookup table of the GPU broad phase.
#include "Zuvo/solver/CollidingGroupPairs.h"

#include <gtest/gtest.h>

namespace CollidingGroupPairsTests
{

using Zantiv::Zuvo::CollidingGroupPairs;

TEST(CollidingGroupPairs, PairsAreUnorderedSortedAndUnique)
{
    CollidingGroupPairs pairs;
    pairs.Add(5, 2);
    pairs.Add(2, 5);
    pairs.Add(0xFFFFFFFFu, 0);
    pairs.Add(1, 1);
    const std::vector<CollidingGroupPairs::Pair> expected = {{0, 0xFFFFFFFFu}, {1, 1}, {2, 5}};
    EXPECT_EQ(pairs.Pairs(), expected);
    EXPECT_TRUE(pairs.Contains(5, 2));
    EXPECT_TRUE(pairs.Contains(2, 5));
    EXPECT_FALSE(pairs.Contains(2, 2));

    pairs.Remove(7, 8);
    EXPECT_EQ(pairs.Pairs().size(), 3u);
    pairs.Remove(5, 2);
    EXPECT_FALSE(pairs.Contains(2, 5));
}

TEST(CollidingGroupPairs, LookupTableIsAPackedLowerTriangle)
{
    struct Case
    {
        std::vector<CollidingGroupPairs::Pair> pairs;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> indices;
        std::vector<std::int8_t> table;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{{1, 1}}, {{1, 0}}, {1}},
        {{{3, 7}, {3, 9}}, {{3, 0}, {7, 1}, {9, 2}}, {0, 1, 0, 1, 0, 0}},
        {{{2, 2}, {2, 4}, {4, 4}}, {{2, 0}, {4, 1}}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        CollidingGroupPairs pairs;
        for (const auto& pair : c.pairs)
        {
            pairs.Add(pair.first, pair.second);
        }
        std::vector<std::int8_t> table = {9, 9};
        std::unordered_map<Zuvo_CollisionGroup, std::uint32_t> indices = {{42, 7}};
        pairs.BuildLookupTable(table, indices);
        EXPECT_EQ(table, c.table);
        ASSERT_EQ(indices.size(), c.indices.size());
        for (const auto& [group, index] : c.indices)
        {
            EXPECT_EQ(indices.at(group), index) << group;
        }
    }
}

} // namespace CollidingGroupPairsTests
