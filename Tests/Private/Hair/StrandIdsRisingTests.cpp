#include "Private/Hair/StrandIdsDistinct.h"
#include "Private/Hair/StrandIdsRising.h"
#include "Tests/Private/GeneratorTestSupport.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <string>
#include <vector>

namespace StrandIdsRisingTests
{

using namespace Zantiv::Hirsuvel;

// Longer than two parallel blocks of the reading (32768 ids each), so that a fault sits inside a block, on the
// border between two, or at the very end.
constexpr unsigned Long = 100000u;

std::vector<unsigned> Rising(unsigned count, unsigned step = 3u)
{
    std::vector<unsigned> ids(count);
    for (unsigned i = 0; i < count; ++i)
    {
        ids[i] = 5u + i * step;
    }
    return ids;
}

struct RisingCase
{
    std::string name;
    std::vector<unsigned> ids;
    bool rising;
};

std::vector<RisingCase> RisingCases()
{
    const auto with = [](std::vector<unsigned> ids, std::size_t at, unsigned value)
    {
        ids[at] = value;
        return ids;
    };
    const std::vector<unsigned> rising = Rising(Long);
    return {
        {"no ids", {}, true},
        {"one id", {7u}, true},
        {"only no id", {unsigned(-1)}, false},
        {"short rising", {0u, 1u, 9u, 10u}, true},
        {"short with a repeat", {0u, 1u, 1u, 10u}, false},
        {"short falling once", {0u, 4u, 3u, 10u}, false},
        {"ending in no id", {0u, 4u, unsigned(-1)}, false},
        {"long rising by one", Rising(Long, 1u), true},
        {"long rising", rising, true},
        {"long, a repeat inside a block", with(rising, 1000, rising[999]), false},
        {"long, a fall across a block border", with(rising, 32768, rising[32767] - 1u), false},
        {"long, a repeat as the last id", with(rising, Long - 1u, rising[Long - 2u]), false},
        {"long, ending in no id", with(rising, Long - 1u, unsigned(-1)), false},
        {"long, first id above the second", with(rising, 0, rising[1] + 1u), false},
    };
}

// Strictly rising ids, read in parallel blocks, answer the same with parallel loops off and on one, two and eight
// threads; a fault anywhere (a repeat, a fall, a trailing "no id") is found, on block borders too.
TEST(StrandIdsRising, FindsEveryFaultOnAnyNumberOfThreads)
{
    for (const RisingCase& c : RisingCases())
    {
        SCOPED_TRACE(c.name);
        {
            HairTestSupport::ParallelSwitch off(false);
            EXPECT_EQ(StrandIdsRiseStrictly(Zantiv::MakeSpan(c.ids)), c.rising);
        }
        for (const int threads : {1, 2, 8})
        {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
            EXPECT_EQ(StrandIdsRiseStrictly(Zantiv::MakeSpan(c.ids)), c.rising);
        }
    }
}

// The distinct-ids check answers a whole new set of ids the same whether it rises (no table) or not: rising ids
// are distinct, a repeat among ids that otherwise rise is refused by the table, and a range write is still checked
// against the ids around it.
TEST(StrandIdsRising, DistinctCheckGivesTheTablesAnswer)
{
    const std::vector<unsigned> held(Long, unsigned(-1));
    std::vector<unsigned> rising = Rising(Long);
    EXPECT_TRUE(StrandIdsStayDistinct(held, 0, Zantiv::MakeSpan(rising)));
    std::vector<unsigned> repeated = rising;
    repeated[500] = repeated[70000];
    EXPECT_FALSE(StrandIdsStayDistinct(held, 0, Zantiv::MakeSpan(repeated)));
    std::vector<unsigned> shuffled = rising;
    std::swap(shuffled[3], shuffled[90000]);
    EXPECT_TRUE(StrandIdsStayDistinct(held, 0, Zantiv::MakeSpan(shuffled)));
    // Rising ids over part of a list that holds one of them elsewhere.
    std::vector<unsigned> around = held;
    around[Long - 1u] = rising[10];
    const std::vector<unsigned> part(rising.begin(), rising.begin() + 50000);
    EXPECT_FALSE(StrandIdsStayDistinct(around, 0, Zantiv::MakeSpan(part)));
}

} // namespace StrandIdsRisingTests
