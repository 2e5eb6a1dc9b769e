/*
 * Checks how ParallelFor divides a loop, runs it and reports failure. SplitRange cuts the indices
 * into consecutive half-open ranges, and RunRanges runs them through a starter that makes the
 * threads, which lets a test put in one that fails. ParallelFor takes the count, the body and the
 * smallest count that goes to threads; its result tells whether threads were used. Bodies that may
 * run on several threads write to atomics or to a slot of their own, and the plain reads
 * afterwards rely on all threads having been joined.
 */
#include "Geometry/SignedDistance/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace Zantiv::Geometry
{
namespace ParallelForTests
{

namespace
{

using ParallelForDetail::IndexRange;

// Widens the bounds to one signed type so that they compare with the literal tables. Bounds must
// fit in int64_t, as the int ranges passed here do.
template <typename Index>
std::vector<std::pair<std::int64_t, std::int64_t>> AsPairs(const std::vector<IndexRange<Index>>& ranges)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (const auto& range : ranges)
    {
        pairs.emplace_back(static_cast<std::int64_t>(range.begin), static_cast<std::int64_t>(range.end));
    }
    return pairs;
}

TEST(ParallelForTest, SplitsIntoSlicesWithTheRestInTheLastRange)
{
    using Ranges = std::vector<std::pair<std::int64_t, std::int64_t>>;
    struct Case
    {
        int n;
        unsigned threads;
        Ranges expected;
    };
    // The slices follow (n + 1) / threads, rounded. For 10 and 4 that is 2.75, so 3, and one index
    // is left for the last range; for 1000 and 3 it is 333.67, so 334, and the last range gets
    // 332.
    const Case cases[] = {
        {10, 4, {{0, 3}, {3, 6}, {6, 9}, {9, 10}}},
        {1000, 8, {{0, 125}, {125, 250}, {250, 375}, {375, 500}, {500, 625}, {625, 750}, {750, 875}, {875, 1000}}},
        {1000, 3, {{0, 334}, {334, 668}, {668, 1000}}},
        {7, 1, {{0, 7}}},
        // Fewer indices than threads: slices of one index each, no empty range.
        {3, 8, {{0, 1}, {1, 2}, {2, 3}}},
        // round(12 / 5) = 2: the last range takes the six that remain.
        {11, 5, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 11}}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AsPairs(ParallelForDetail::SplitRange(c.n, c.threads)), c.expected)
            << "n = " << c.n << ", threads = " << c.threads;
    }
    EXPECT_TRUE(ParallelForDetail::SplitRange(0, 4).empty());
    // A negative count is an empty loop, not a huge one.
    EXPECT_TRUE(ParallelForDetail::SplitRange(-5, 4).empty());
}

TEST(ParallelForTest, SplitsTheWholeRangeOfEveryIndexType)
{
    // The index type is named because the literal 1001 would make it int.
    const auto unsignedRanges = ParallelForDetail::SplitRange<std::uint64_t>(1001, 8);
    ASSERT_FALSE(unsignedRanges.empty());
    EXPECT_EQ(unsignedRanges.front().begin, 0u);
    EXPECT_EQ(unsignedRanges.back().end, 1001u);
    // A loop as long as the index type allows still splits without overflow.
    const std::int32_t longest = INT32_MAX;
    // INT32_MAX + 1 does not fit in int32_t, so the slice size has to be worked out in a wider
    // type.
    const auto ranges = ParallelForDetail::SplitRange(longest, 1);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].end, longest);
}

TEST(ParallelForTest, UnknownHardwareThreadCountCountsAsEight)
{
    // std::thread::hardware_concurrency may return 0 when the number is not known, and a loop
    // split for 0 threads would have no ranges.
    EXPECT_EQ(ParallelForDetail::EffectiveThreadCount(0), 8u);
    EXPECT_EQ(ParallelForDetail::EffectiveThreadCount(1), 1u);
    EXPECT_EQ(ParallelForDetail::EffectiveThreadCount(12), 12u);
}

TEST(ParallelForTest, EmptyLoopNeverCallsTheBody)
{
    int calls = 0;
    // The minimum of 0 lets even a count of 0 reach it, so the result is false because the loop is
    // empty, not because it is short.
    EXPECT_FALSE(ParallelFor(
        0, [&](int) { ++calls; }, 0));
    EXPECT_FALSE(ParallelFor(
        std::int64_t{-3}, [&](std::int64_t) { ++calls; }, 0));
    EXPECT_FALSE(ParallelFor(
        std::uint64_t{0}, [&](std::uint64_t) { ++calls; }, 0));
    EXPECT_EQ(calls, 0);
}

TEST(ParallelForTest, RunsSeriallyInOrderBelowTheMinimumAndOnThreadsFromIt)
{
    std::vector<int> order;
    const std::thread::id caller = std::this_thread::get_id();
    bool onCaller = true;
    EXPECT_FALSE(ParallelFor(
        999,
        [&](int i)
        {
            // Appending without a lock is sound only because a count of 999 stays below the
            // minimum of 1000 and runs on the calling thread.
            order.push_back(i);
            onCaller = onCaller && std::this_thread::get_id() == caller;
        },
        1000));
    ASSERT_EQ(order.size(), 999u);
    for (int i = 0; i < 999; ++i)
    {
        ASSERT_EQ(order[i], i);
    }
    EXPECT_TRUE(onCaller);

    std::atomic<int> onOtherThreads{0};
    EXPECT_TRUE(ParallelFor(
        1000,
        [&](int)
        {
            if (std::this_thread::get_id() != caller)
            {
                ++onOtherThreads;
            }
        },
        1000));
    // The minimum itself already goes to threads, and the calling thread runs none of the indices
    // when every start succeeds.
    EXPECT_EQ(onOtherThreads.load(), 1000);
}

// Needs n of at least 1000, the minimum passed below, or the check for threads fails. A count of 0
// shows a skipped index and 2 an overlap of ranges.
template <typename Index>
void ExpectEveryIndexOnce(Index n)
{
    // Built at full size at once, since atomics can be neither copied nor moved into place.
    std::vector<std::atomic<int>> visits(static_cast<std::size_t>(n));
    EXPECT_TRUE(ParallelFor(
        n, [&](Index i) { visits[static_cast<std::size_t>(i)].fetch_add(1); }, 1000));
    for (std::size_t i = 0; i < visits.size(); ++i)
    {
        ASSERT_EQ(visits[i].load(), 1) << "index " << i;
    }
}

TEST(ParallelForTest, VisitsEveryIndexExactlyOnceForEveryIndexType)
{
    ExpectEveryIndexOnce<std::int32_t>(100003);
    ExpectEveryIndexOnce<std::int64_t>(1000);
    ExpectEveryIndexOnce<std::uint64_t>(54321);
}

TEST(ParallelForTest, ParallelOutputEqualsSerialOutput)
{
    const int n = 200000;
    auto value = [](int i) { return std::sin(0.001 * i) * std::sqrt(static_cast<double>(i) + 0.5); };
    std::vector<double> serial(n);
    for (int i = 0; i < n; ++i)
    {
        serial[i] = value(i);
    }
    // The value at index 0 is 0, so a fill of zeros would hide a skipped first index; -1 shows it.
    std::vector<double> parallel(n, -1.0);
    EXPECT_TRUE(ParallelFor(
        n, [&](int i) { parallel[i] = value(i); }, 1000));
    // Exact equality holds because each element is computed from its index alone, with no sum
    // whose order could change.
    EXPECT_EQ(parallel, serial);
}

TEST(ParallelForTest, ExceptionFromAWorkerReachesTheCallerAfterAllThreadsEnd)
{
    const int n = 50000;
    std::vector<std::atomic<int>> visits(n);
    try
    {
        ParallelFor(
            n,
            [&](int i)
            {
                // Index 25000 throws before it is counted, so its visit stays 0 and the total must
                // end below n.
                if (i == n / 2)
                {
                    throw std::runtime_error("body failed");
                }
                visits[i].fetch_add(1);
            },
            1000);
        FAIL() << "the body's exception was lost";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "body failed");
    }
    // Every thread had ended when the exception arrived: nothing is still writing and no index ran twice.
    int visited = 0;
    for (auto& count : visits)
    {
        ASSERT_LE(count.load(), 1);
        visited += count.load();
    }
    EXPECT_GT(visited, 0);
    EXPECT_LT(visited, n);
}

TEST(ParallelForTest, ExceptionOfTheLowestFailingRangeWins)
{
    // Four ranges starting at 0, 25, 50 and 75. Each throws at its first index with that index as
    // the message, so "0" must arrive whichever thread fails first in time.
    const auto ranges = ParallelForDetail::SplitRange(100, 4);
    try
    {
        ParallelForDetail::RunRanges(
            ranges, [](int i) { throw std::runtime_error(std::to_string(i)); },
            ParallelForDetail::StartStandardThread{});
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "0");
    }
}

TEST(ParallelForTest, SerialPathPassesTheBodysExceptionOn)
{
    // 10 is below the minimum of 1000, so the exception leaves the body directly on the calling
    // thread.
    EXPECT_THROW(ParallelFor(
                     10,
                     [](int i)
                     {
                         if (i == 3)
                             throw std::logic_error("x");
                     },
                     1000),
                 std::logic_error);
}

// Starts the first `allowed` threads and then fails as a system without free threads does.
struct FailingStarter
{
    int allowed;
    // Points to a counter owned by the test, so the const call operator can raise it and copies of
    // the starter share it.
    int* attempts;
    template <typename Function>
    std::thread operator()(Function&& function) const
    {
        // Compares the count before raising it: with allowed = 3 the attempts 0, 1 and 2 start
        // threads and the next one throws.
        if ((*attempts)++ >= allowed)
        {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return std::thread(std::forward<Function>(function));
    }
};

TEST(ParallelForTest, FailedThreadStartRunsTheRestOnTheCallingThread)
{
    for (int allowed : {0, 1, 3})
    {
        const int n = 10000;
        // 10001 / 6 rounds to 1667, so the ranges start at 0, 1667, 3334, 5001, 6668 and 8335. Six
        // ranges are more than the largest allowed, so a start always fails.
        const auto ranges = ParallelForDetail::SplitRange(n, 6);
        std::vector<std::atomic<int>> visits(n);
        std::mutex callerMutex;
        std::vector<int> onCaller;
        const std::thread::id caller = std::this_thread::get_id();
        int attempts = 0;
        const bool threaded = ParallelForDetail::RunRanges(
            ranges,
            [&](int i)
            {
                visits[i].fetch_add(1);
                if (std::this_thread::get_id() == caller)
                {
                    std::lock_guard<std::mutex> lock(callerMutex);
                    onCaller.push_back(i);
                }
            },
            FailingStarter{allowed, &attempts});
        // One started thread is enough for true; with none, the whole loop ran on the calling
        // thread.
        EXPECT_EQ(threaded, allowed > 0);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ(visits[i].load(), 1) << "allowed " << allowed << ", index " << i;
        }
        // The calling thread took exactly the ranges that could not be started, in index order.
        const int firstOnCaller = ranges[static_cast<std::size_t>(allowed)].begin;
        // With allowed = 3 the calling thread begins at 5001 and takes 4999 indices; with 0 it
        // takes all 10000.
        ASSERT_EQ(static_cast<int>(onCaller.size()), n - firstOnCaller);
        for (std::size_t k = 0; k < onCaller.size(); ++k)
        {
            ASSERT_EQ(onCaller[k], firstOnCaller + static_cast<int>(k));
        }
    }
}

TEST(ParallelForTest, FailedThreadStartAndThrowingBodyStillJoinEveryThread)
{
    // Four ranges of 1000. Two get threads, so the calling thread runs 2000 to 3999 and throws at
    // its very last index, while the two threads may still be working. They must be joined before
    // the exception leaves, since destroying a joinable std::thread ends the program.
    const auto ranges = ParallelForDetail::SplitRange(4000, 4);
    int attempts = 0;
    std::atomic<int> visited{0};
    EXPECT_THROW(ParallelForDetail::RunRanges(
                     ranges,
                     [&](int i)
                     {
                         ++visited;
                         if (i == 3999)
                         {
                             throw std::runtime_error("last index");
                         }
                     },
                     FailingStarter{2, &attempts}),
                 std::runtime_error);
    // Each index is counted before the throw, so the full 4000 shows that both threads had
    // finished their ranges.
    EXPECT_EQ(visited.load(), 4000);
}

} // namespace

} // namespace ParallelForTests
} // namespace Zantiv::Geometry
