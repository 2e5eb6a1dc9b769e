#include "Private/Hair/StrandIdsDistinct.h"
#include "Private/Hair/Utilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

namespace StrandIdsDistinctTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::TestHair;

// Enough strands for the checks and copies to run in parallel blocks.
constexpr int Count = 40000;

// The ids a hair holds, and the id-to-index pairs its look-ups give for every id it holds.
struct HeldIds
{
    std::vector<unsigned> ids;
    std::vector<int> indices;
};

HeldIds ReadIds(const IHair& hair)
{
    HeldIds held;
    held.ids.resize(std::size_t(hair.GetStrandCount()));
    EXPECT_TRUE(hair.GetStrandIds(0, int(held.ids.size()), held.ids.data()));
    held.indices.assign(held.ids.size(), -7);
    hair.GetStrandIndices(held.ids.data(), int(held.ids.size()), held.indices.data());
    return held;
}

// What the id-by-id edits of the map give: the expected ids, and for each the index a look-up finds (-1 for none).
HeldIds Expected(std::vector<unsigned> ids, int first, const std::vector<unsigned>& written)
{
    std::unordered_map<unsigned, int> map;
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        if (ids[i] != InvalidStrandId)
        {
            map.emplace(ids[i], int(i));
        }
    }
    UpdateStrandIdsAndMapping(ids, map, first, Zantiv::MakeSpan(written));
    HeldIds held{ids, std::vector<int>(ids.size(), -1)};
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const auto found = map.find(ids[i]);
        held.indices[i] = found != map.end() ? found->second : -1;
    }
    return held;
}

void ExpectSame(const HeldIds& held, const HeldIds& expected)
{
    ASSERT_EQ(held.ids.size(), expected.ids.size());
    for (std::size_t i = 0; i < held.ids.size(); ++i)
    {
        ASSERT_EQ(held.ids[i], expected.ids[i]) << "strand " << i;
        ASSERT_EQ(held.indices[i], expected.indices[i]) << "strand " << i;
    }
}

std::vector<unsigned> Sequence(int count, unsigned start, unsigned step)
{
    std::vector<unsigned> ids(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        ids[std::size_t(i)] = start + unsigned(i) * step;
    }
    return ids;
}

struct WriteCase
{
    std::string name;
    bool startWithIds;
    int first;
    std::vector<unsigned> written;
};

std::vector<WriteCase> WriteCases()
{
    std::vector<unsigned> reversed = Sequence(Count, 5, 3);
    std::reverse(reversed.begin(), reversed.end());
    std::vector<unsigned> clashing = Sequence(Count - 100, 1000000, 1);
    clashing[30000] = 5 + 3 * (Count - 1); // held by the last strand, outside the range
    std::vector<unsigned> twice = Sequence(Count, 7, 1);
    twice[35000] = twice[12];
    std::vector<unsigned> keeping = Sequence(Count, 2000000, 1);
    keeping[20000] = InvalidStrandId;
    return {
        {"whole range on a hair without ids", false, 0, Sequence(Count, 0, 1)},
        {"whole range, the old ids moved to other strands", true, 0, reversed},
        {"most strands, none clashing", true, 50, Sequence(Count - 100, 1000000, 1)},
        {"most strands, one id held outside the range", true, 50, clashing},
        {"an id given twice", true, 0, twice},
        {"an id kept", true, 0, keeping},
        {"a few strands, taking ids of later ones", true, 10, Sequence(100, 5 + 3 * 20, 3)},
    };
}

// A write of many ids gives the same ids and look-ups as the id-by-id edits of the map, on any thread count; a
// later single write, a deletion and a copy go on from there.
TEST(StrandIdsDistinct, WritesGiveWhatIdByIdEditsGive)
{
    for (const WriteCase& test : WriteCases())
    {
        for (const int threads : {1, 2, 8})
        {
            SCOPED_TRACE(test.name + ", threads " + std::to_string(threads));
            const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
            TestHair hair;
            HairTestSupport::FillGridHair(hair, Count, 2);
            hair.SetUsesStrandIds(true);
            std::vector<unsigned> before(std::size_t(Count), InvalidStrandId);
            if (test.startWithIds)
            {
                before = Sequence(Count, 5, 3);
                ASSERT_TRUE(hair.SetStrandIds(0, Count, before.data()));
            }
            ASSERT_TRUE(hair.SetStrandIds(test.first, int(test.written.size()), test.written.data()));
            HeldIds expected = Expected(before, test.first, test.written);
            ExpectSame(ReadIds(hair), expected);

            // One id written after: the map, built for it, follows the change.
            const unsigned single = expected.ids[3];
            ASSERT_TRUE(hair.SetStrandIds(Count - 1, 1, &single));
            expected = Expected(expected.ids, Count - 1, {single});
            ExpectSame(ReadIds(hair), expected);
            const unsigned missing = 4000000000u;
            int index = 7;
            EXPECT_FALSE(hair.GetStrandIndices(&missing, 1, &index));
            EXPECT_EQ(index, -1);
        }
    }
}

// A copy made while the map is still to be built finds every id; so does a hair after deleting strands by id.
TEST(StrandIdsDistinct, CopiesAndDeletionsFindEveryId)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, Count, 2);
    hair.SetUsesStrandIds(true);
    const std::vector<unsigned> ids = Sequence(Count, 11, 2);
    ASSERT_TRUE(hair.SetStrandIds(0, Count, ids.data()));
    TestHair copy;
    copy.CopyFrom(hair, true, true, true, true, true);
    ExpectSame(ReadIds(copy), Expected(ids, 0, {}));

    const unsigned removed[2] = {ids[0], ids[500]};
    ASSERT_TRUE(hair.DeleteStrands(removed, 2));
    std::vector<unsigned> kept = ids;
    kept.erase(kept.begin() + 500);
    kept.erase(kept.begin());
    ExpectSame(ReadIds(hair), Expected(kept, 0, {}));
    ExpectSame(ReadIds(copy), Expected(ids, 0, {}));
}

// The check itself: new ids clash with each other or with kept ids outside the range, never with -1 there.
TEST(StrandIdsDistinct, ClashesAreFound)
{
    const std::vector<unsigned> ids = {1, InvalidStrandId, InvalidStrandId, 4, 5};
    struct Case
    {
        int first;
        std::vector<unsigned> written;
        bool distinct;
    } cases[] = {
        {1, {2, 3}, true},  {1, {2, 2}, false},         {1, {2, 4}, false},
        {0, {4, 2}, false}, {0, {9, 8, 7, 6, 2}, true}, {0, {9, 8, InvalidStrandId}, false},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(StrandIdsStayDistinct(ids, test.first, Zantiv::MakeSpan(test.written)), test.distinct)
            << "first " << test.first << ", " << test.written.size() << " ids";
    }
    std::vector<unsigned> many = Sequence(Count, 0, 1);
    std::vector<unsigned> rewritten = Sequence(Count / 2, 100000, 1);
    EXPECT_TRUE(StrandIdsStayDistinct(many, Count / 2, Zantiv::MakeSpan(rewritten)));
    rewritten[Count / 4] = 17;
    EXPECT_FALSE(StrandIdsStayDistinct(many, Count / 2, Zantiv::MakeSpan(rewritten)));
}

} // namespace StrandIdsDistinctTests
