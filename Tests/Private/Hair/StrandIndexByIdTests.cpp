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

// Id sets that crowd a multiplicative hash in different ways: one id, a few, numbers in a row, multiples of a large
// power of two, spread-out random ids, and the extremes of the range.
std::vector<std::vector<unsigned>> MakeIdSets()
{
    std::vector<std::vector<unsigned>> sets = {{0u}, {0xFFFFFFFFu}, {7u, 8u, 9u}, {0u, 0xFFFFFFFFu, 1u, 0xFFFFFFFEu}};
    std::vector<unsigned> row;
    std::vector<unsigned> powers;
    for (unsigned i = 0; i < 3000; ++i)
    {
        row.push_back(24300000u + i);
        powers.push_back(i << 20);
    }
    sets.push_back(row);
    sets.push_back(powers);
    std::mt19937 engine(17);
    std::set<unsigned> random;
    while (random.size() < 5000)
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
        // Absent ids next to present ones and at random.
        for (unsigned id : ids)
        {
            for (unsigned other : {id + 1u, id - 1u, id ^ 0x80000000u, unsigned(engine())})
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

} // namespace

} // namespace StrandIndexByIdTests
