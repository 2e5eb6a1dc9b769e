#include "Private/Hair/StrandIndexById.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace StrandIndexByIdTests
{

namespace
{

using Zantiv::Hirsuvel::StrandIndexById;

// Id sets that crowd a hash in different ways: one id (0, the value of an empty slot, among them), a few, numbers in
// a row, multiples of a large power of two and of ten thousand (as guide ids are made), spread-out random ids, and
// the extremes of the range. The large sets fill some buckets past their four slots.
std::vector<std::vector<unsigned>> MakeIdSets()
{
    std::vector<std::vector<unsigned>> sets = {
        {0u}, {0xFFFFFFFFu}, {7u, 8u, 9u}, {0u, 0xFFFFFFFFu, 1u, 0xFFFFFFFEu}, {5u, 0u, 3u}, {1u, 2u}};
    std::vector<unsigned> row;
    std::vector<unsigned> powers;
    std::vector<unsigned> tenThousands;
    for (unsigned i = 0; i < 3000; ++i)
    {
        row.push_back(24300000u + i);
        powers.push_back(i << 20);
        tenThousands.push_back(480000u + 10000u * (i / 2u) + (i % 2u));
    }
    sets.push_back(row);
    sets.push_back(powers);
    sets.push_back(tenThousands);
    std::mt19937 engine(17);
    std::set<unsigned> random;
    while (random.size() < 20000)
    {
        random.insert(unsigned(engine()));
    }
    sets.emplace_back(random.rbegin(), random.rend());
    return sets;
}

TEST(StrandIndexById, FindsEveryIdAndNothingElse)
{
    std::mt19937 engine(4);
    for (const std::vector<unsigned>& ids : MakeIdSets())
    {
        SCOPED_TRACE(testing::Message() << ids.size() << " ids from " << ids.front());
        StrandIndexById table;
        ASSERT_TRUE(table.Build(ids.data(), int(ids.size())));
        const std::set<unsigned> present(ids.begin(), ids.end());
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            ASSERT_EQ(table.Find(ids[i]), int(i));
        }
        // Absent ids next to present ones, 0 and at random.
        for (unsigned id : ids)
        {
            for (unsigned other : {id + 1u, id - 1u, id ^ 0x80000000u, 0u, unsigned(engine())})
            {
                if (present.count(other) == 0)
                {
                    ASSERT_EQ(table.Find(other), -1) << other;
                }
            }
        }
    }
}

TEST(StrandIndexById, SharedIdsAndNoStrandsLeaveAnEmptyTable)
{
    StrandIndexById table;
    const unsigned ids[4] = {5u, 9u, 5u, 11u};
    ASSERT_TRUE(table.Build(ids + 1, 3));
    EXPECT_EQ(table.Find(5u), 1);
    EXPECT_FALSE(table.Build(ids, 4));
    for (unsigned id : {5u, 9u, 11u, 0u})
    {
        EXPECT_EQ(table.Find(id), -1);
    }
    ASSERT_TRUE(table.Build(ids, 2));
    EXPECT_FALSE(table.Build(ids, 0));
    EXPECT_EQ(table.Find(5u), -1);
    EXPECT_EQ(StrandIndexById().Find(0u), -1);
}

TEST(StrandIndexById, SharedIdsAreFoundPastFullBuckets)
{
    // Enough ids that some buckets overflow into the next: a second copy of any id, wherever the first was filed,
    // makes the table refuse the set, and a copy of id 0 too.
    std::vector<unsigned> ids;
    std::mt19937 engine(9);
    std::set<unsigned> seen;
    while (ids.size() < 20000)
    {
        const unsigned id = unsigned(engine());
        if (id != 0u && seen.insert(id).second)
        {
            ids.push_back(id);
        }
    }
    ids.push_back(0u);
    for (std::size_t copied : {std::size_t(0), std::size_t(7), std::size_t(12345), ids.size() - 1})
    {
        std::vector<unsigned> withCopy = ids;
        withCopy.push_back(ids[copied]);
        StrandIndexById table;
        EXPECT_FALSE(table.Build(withCopy.data(), int(withCopy.size()))) << ids[copied];
        EXPECT_EQ(table.Find(ids[copied]), -1);
    }
}

} // namespace

} // namespace StrandIndexByIdTests
