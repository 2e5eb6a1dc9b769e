/*
 * Checks that a loop body handed to ParallelFor as half-open index ranges covers the whole range
 * once, whether the loop is split over threads or run in one call. The tests count visits in
 * atomics, because several threads may run the body at the same time, and read the counts after
 * the loop has returned. A process-wide switch turns splitting off; the tests that change it do so
 * through a scoped object, so it is on again for the next test. Failure is reported by the return
 * value and one log message, so the tests look at both and expect no exception to reach them.
 */
#include "NativeTools/ParallelFor.h"

#include "Tests/NativeTools/LogTestSupport.h"

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ParallelForTests
{

using Zantiv::ParallelFor;
using Zantiv::ParallelLoopsEnabled;
using Zantiv::SetUpTaskGrain;

// Sets the process-wide switch for the life of the object and turns it back on afterwards.
class ScopedParallelLoops
{
public:
    // The switch is shared by the whole process, so loops started elsewhere during this object's
    // life follow it too.
    explicit ScopedParallelLoops(bool enabled) { ParallelLoopsEnabled = enabled; }
    // This sets true rather than the value found at construction, so these objects must not be
    // nested: the inner one would turn loops on for the rest of the outer one's life. It also runs
    // when a failed ASSERT leaves the test early.
    ~ScopedParallelLoops() { ParallelLoopsEnabled = true; }
};

// One call of ParallelFor: the indices from begin up to but not including end, the grain, and the
// state of the switch.
struct LoopCase
{
    bool parallel;
    int begin;
    int end;
    int grain;
};

TEST(ParallelForTest, VisitsEveryIndexOfTheRangeExactlyOnce)
{
    // The cases cover a long range at the smallest grain, negative starts, a single index, a grain
    // that divides the range evenly, and the switch turned off.
    const LoopCase cases[] = {{true, 0, 100003, 1},  {true, -500, 500, 7},  {true, 3, 4, 1},
                              {true, 0, 5000, 1000}, {false, 0, 100003, 1}, {false, -10, 10, 3}};
    for (const LoopCase& c : cases)
    {
        const ScopedParallelLoops scope(c.parallel);
        std::vector<std::atomic<int>> visits(std::size_t(c.end - c.begin));
        EXPECT_TRUE(ParallelFor(
            c.begin, c.end,
            [&](int first, int last)
            {
                for (int i = first; i < last; ++i)
                {
                    // Subtracting begin maps a negative start to slot 0: in the case from -500,
                    // index -500 counts in slot 0 and 499 in slot 999. The atomic add makes an
                    // index visited by two threads show up as 2 instead of losing an update.
                    visits[std::size_t(i - c.begin)].fetch_add(1);
                }
            },
            c.grain));
        for (std::size_t i = 0; i < visits.size(); ++i)
        {
            ASSERT_EQ(visits[i].load(), 1) << "index " << i << " of case " << c.begin << " " << c.end;
        }
    }
}

TEST(ParallelForTest, SwitchOffOrARangeWithinTheGrainRunsOnceOnTheCallingThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    // The first case has far more items than its grain and stays whole only because of the switch.
    // The second has exactly as many items as its grain, the largest range that is not split.
    for (const LoopCase& c : {LoopCase{false, 0, 100000, 1}, LoopCase{true, 0, 1000, 1000}})
    {
        const ScopedParallelLoops scope(c.parallel);
        // A plain int and bool are enough here because the body is expected on the calling thread
        // alone; in a loop that splits they would be a data race.
        int calls = 0;
        bool onCaller = true;
        EXPECT_TRUE(ParallelFor(
            c.begin, c.end,
            [&](int first, int last)
            {
                ++calls;
                onCaller = onCaller && std::this_thread::get_id() == caller;
                EXPECT_EQ(first, c.begin);
                EXPECT_EQ(last, c.end);
            },
            c.grain));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onCaller);
    }
}

TEST(ParallelForTest, EmptyRangeNeverCallsTheBodyAndSucceeds)
{
    int calls = 0;
    EXPECT_TRUE(ParallelFor(0, 0, [&](int, int) { ++calls; }));
    // An end below the begin counts as empty too, and is not an error.
    EXPECT_TRUE(ParallelFor(5, -3, [&](int, int) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

TEST(ParallelForTest, ParallelOutputEqualsSerialOutput)
{
    const int n = 200000;
    auto value = [](int i) { return std::sin(0.001 * i) * std::sqrt(static_cast<double>(i) + 0.5); };
    std::vector<double> serial(n);
    for (int i = 0; i < n; ++i)
    {
        serial[std::size_t(i)] = value(i);
    }
    // The fill value makes an index that was skipped differ from the serial result.
    std::vector<double> parallel(n, -1.0);
    EXPECT_TRUE(ParallelFor(0, n,
                            [&](int first, int last)
                            {
                                for (int i = first; i < last; ++i)
                                {
                                    parallel[std::size_t(i)] = value(i);
                                }
                            }));
    // Exact comparison of doubles is right here: an element depends on its own index only and
    // nothing is summed across ranges, so the split cannot change the rounding.
    EXPECT_EQ(parallel, serial);
}

TEST(ParallelForTest, SetUpGrainBoundsTheTasksPerThreadAndKeepsSmallRangesSplittable)
{
    for (const int threads : {1, 2, 8})
    {
        // The arena limits how many threads can take part, so the test does not depend on the
        // machine's core count.
        tbb::task_arena arena(threads);
        for (const int count : {1, 2, 7, 100, 127, 128, 1000, 100003})
        {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(count) + " items");
            std::vector<std::atomic<int>> visits(static_cast<std::size_t>(count));
            std::atomic<int> tasks{0};
            int grain = 0;
            arena.execute(
                [&]
                {
                    // The grain is asked for inside the arena, so that it can follow the arena's
                    // thread count rather than that of the thread outside.
                    grain = SetUpTaskGrain(count);
                    EXPECT_TRUE(ParallelFor(
                        0, count,
                        [&](int first, int last)
                        {
                            // Counts calls of the body, which is the number of ranges the loop was
                            // cut into.
                            tasks.fetch_add(1);
                            for (int i = first; i < last; ++i)
                            {
                                visits[std::size_t(i)].fetch_add(1);
                            }
                        },
                        grain));
                });
            for (std::size_t i = 0; i < visits.size(); ++i)
            {
                ASSERT_EQ(visits[i].load(), 1) << "index " << i;
            }
            // Fewer items than the threads' share of tasks may still go one to a task.
            if (count < threads * Zantiv::SetUpTasksPerThread)
            {
                EXPECT_EQ(grain, 1);
            }
            // Halving stops at ranges of at most the grain, none below half of it: at most twice the allowed tasks.
            EXPECT_LE(tasks.load(), std::max(2 * threads * Zantiv::SetUpTasksPerThread, 1));
        }
    }
}

TEST(ParallelForTest, AThrowingBodyFailsTheLoopAndTheOtherRangesStillRun)
{
    std::vector<std::atomic<int>> visits(10000);
    const bool completed = ParallelFor(
        0, 10000,
        [&](int first, int last)
        {
            for (int i = first; i < last; ++i)
            {
                // The throw comes before the count, so slot 0 stays at zero, and the rest of that
                // range is given up with it.
                if (i == 0)
                {
                    throw std::runtime_error("bad element");
                }
                visits[std::size_t(i)].fetch_add(1);
            }
        },
        1000);
    // The exception does not leave ParallelFor; the caller learns of it only from the result.
    EXPECT_FALSE(completed);
    EXPECT_EQ(visits[0].load(), 0);
    // A loop above its grain is split, so the last index lies in a range that does not throw.
    EXPECT_EQ(visits[9999].load(), 1);
}

TEST(ParallelForTest, ManyThrowingRangesAreReportedOnce)
{
    TestSupport::ScopedCaptureLogger capture(Zantiv::Log::Level::Error);
    std::atomic<int> throwingRanges{0};
    // No grain is passed, so how many ranges get to throw varies from run to run. Hence the check
    // below asks for at least one, while the number of reports must be exactly one.
    EXPECT_FALSE(ParallelFor(0, 10000,
                             [&](int, int)
                             {
                                 ++throwingRanges;
                                 throw std::runtime_error("bad element");
                             }));
    EXPECT_GE(throwingRanges.load(), 1);
    int reports = 0;
    for (const std::wstring& message : capture.Messages())
    {
        reports += message.find(L"A parallel loop stopped on an error: bad element") != std::wstring::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);

    // A thrown value that is no std::exception has no message to log, yet it must fail the loop in
    // the same way.
    EXPECT_FALSE(ParallelFor(0, 10, [](int, int) { throw 42; }));
}

} // namespace ParallelForTests
