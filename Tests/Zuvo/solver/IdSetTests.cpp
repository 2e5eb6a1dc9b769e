// Id sets: range bookkeeping and the visit of every element checked against std::set under random edits, the documented
// cases, and the engine-spanning global set.
#include "Zuvo/solver/GlobalId.h"
#include "Zuvo/solver/GlobalIdSet.h"
#include "Zuvo/solver/IdSet.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace IdSetTests
{

using Zantiv::Zuvo::GlobalIdSet;
using Zantiv::Zuvo::IdSet;

std::vector<std::uint32_t> Ranges(std::initializer_list<std::uint32_t> boundaries)
{
    return std::vector<std::uint32_t>(boundaries);
}

// Every invariant of the representation, and the elements against the reference.
void ExpectMatches(const IdSet& ids, const std::set<std::uint32_t>& reference)
{
    ASSERT_EQ(ids.ranges.size() % 2, 0u);
    for (std::size_t k = 1; k < ids.ranges.size(); ++k)
    {
        ASSERT_LT(ids.ranges[k - 1], ids.ranges[k]) << "boundaries increase and ranges never touch";
    }
    ASSERT_EQ(ids.prefixCounts.size(), ids.ranges.size() / 2 + 1);
    ASSERT_EQ(ids.count, reference.size());
    std::uint32_t position = 0;
    for (const std::uint32_t id : reference)
    {
        ASSERT_EQ(ids[position], id);
        ASSERT_EQ(ids.Find(id), position);
        ++position;
    }
    std::vector<std::uint32_t> visited;
    ids.ForEach([&](std::uint32_t id) { visited.push_back(id); });
    ASSERT_EQ(visited, std::vector<std::uint32_t>(reference.begin(), reference.end())) << "visits in element order";
}

TEST(IdSet, RandomEditsAgreeWithAReferenceSet)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> value(0, 60);
    std::uniform_int_distribution<int> operation(0, 3);
    IdSet ids;
    std::set<std::uint32_t> reference;
    for (int step = 0; step < 4000; ++step)
    {
        std::uint32_t a = value(random);
        std::uint32_t b = value(random);
        if (a > b)
        {
            std::swap(a, b);
        }
        switch (operation(random))
        {
        case 0:
            ids.Insert(a);
            reference.insert(a);
            break;
        case 1:
            ids.Erase(a);
            reference.erase(a);
            break;
        case 2:
            ids.InsertRange(a, b);
            for (std::uint32_t id = a; id < b; ++id)
            {
                reference.insert(id);
            }
            break;
        default:
            ids.EraseRange(a, b);
            for (std::uint32_t id = a; id < b; ++id)
            {
                reference.erase(id);
            }
            break;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectMatches(ids, reference)) << "step " << step;
        ASSERT_EQ(ids.Find(61), ids.count);
    }
}

TEST(IdSet, InsertionsJoinAndErasuresSplitRanges)
{
    IdSet ids;
    ids.Insert(5);
    ids.Insert(7);
    ids.Insert(6);
    EXPECT_EQ(ids.ranges, Ranges({5, 8}));
    EXPECT_EQ(ids.prefixCounts, Ranges({0, 3}));
    EXPECT_EQ(ids.count, 3u);

    ids.Erase(6);
    EXPECT_EQ(ids.ranges, Ranges({5, 6, 7, 8}));
    EXPECT_EQ(ids.prefixCounts, Ranges({0, 1, 2}));

    ids.InsertRange(3, 3);
    EXPECT_EQ(ids.ranges, Ranges({5, 6, 7, 8}));
    ids.InsertRange(6, 7);
    EXPECT_EQ(ids.ranges, Ranges({5, 8}));
    ids.EraseRange(6, 7);
    EXPECT_EQ(ids.ranges, Ranges({5, 6, 7, 8}));
    ids.InsertRange(1, 9);
    EXPECT_EQ(ids.ranges, Ranges({1, 9}));

    IdSet other;
    other.InsertRange(5, 8);
    other.InsertRange(1, 5);
    EXPECT_EQ(other.ranges, Ranges({1, 8}));
}

TEST(GlobalIdSet, KeepsOneIdSetPerEngineInInsertionOrder)
{
    using Zantiv::Zuvo::MakeGlobalId;
    GlobalIdSet set;
    set.Insert(MakeGlobalId(4, 1));
    set.Insert(MakeGlobalId(2, 0));
    set.Insert(MakeGlobalId(3, 0));
    set.Insert(MakeGlobalId(5, 1));
    ASSERT_EQ(set.Count(), 4u);
    const Zuvo_GlobalId expected[] = {MakeGlobalId(4, 1), MakeGlobalId(5, 1), 2, 3};
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(set.At(i), expected[i]) << i;
    }
    try
    {
        set.At(4);
        FAIL();
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Global id set: index out of bounds.");
    }

    set.Erase(MakeGlobalId(4, 1));
    set.Erase(MakeGlobalId(5, 1));
    ASSERT_EQ(set.IdSets().size(), 1u) << "an emptied IdSet is removed";
    EXPECT_EQ(set.At(0), 2u);

    GlobalIdSet other;
    other.Insert(MakeGlobalId(9, 1));
    other.Insert(3);
    set.Union(other);
    EXPECT_EQ(set.Count(), 3u);
    set.Subtract(other);
    EXPECT_EQ(set.Count(), 1u);
    EXPECT_TRUE(set.Contains(2));
    EXPECT_FALSE(set.Contains(3));
    set.Subtract(set);
    EXPECT_TRUE(set.Empty());
}

} // namespace IdSetTests
