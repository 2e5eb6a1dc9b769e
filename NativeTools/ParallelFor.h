// The one parallel loop of the project: TBB blocked ranges with the automatic partitioner while the process-wide
// switch allows parallel loops, one serial run over the whole range otherwise. Bodies write disjoint elements, so
// results never depend on the number of threads.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <exception>

namespace Zantiv
{

// Process-wide switch of the parallel loops; on at start. The profiling command's "-parallelFor" flag sets it.
extern std::atomic<bool> ParallelLoopsEnabled;

namespace ParallelForDetail
{
void ReportFailure(const char* what);
} // namespace ParallelForDetail

// Tasks per thread that SetUpTaskGrain allows: at 16 the last tasks of frizz's loop (~0.4 ms each at eight
// threads) kept threads idle for ~0.3 ms at its end, at 32 for ~0.08 ms.
constexpr int SetUpTasksPerThread = 32;

// A grain for ParallelFor over count items whose every task first sets up tables and scratch of its own: tasks of
// this many items make at most about SetUpTasksPerThread tasks for each thread of the current arena. Without it the
// automatic partitioner cuts 100,000 strands into ~1,000 tasks at eight threads (64 on one) and repeats each task's
// set-up as often. Few items keep a grain of 1, so that a small input still spreads over the threads.
inline int SetUpTaskGrain(int count)
{
    const int threads = std::max(tbb::this_task_arena::max_concurrency(), 1);
    return std::max(count / (threads * SetUpTasksPerThread), 1);
}

// Runs body(first, last) over sub-ranges covering [begin, end); a range of at most grain indices is not split (it
// runs once, on the calling thread). Nothing escapes the loop: an exception thrown by the body stops
// that sub-range, is logged once at Error level, and makes the result false; the other sub-ranges run to their end.
template <typename Body>
[[nodiscard]] bool ParallelFor(int begin, int end, Body&& body, int grain = 1)
{
    if (end <= begin)
    {
        return true;
    }
    std::atomic<bool> failed{false};
    auto guarded = [&](int first, int last)
    {
        try
        {
            body(first, last);
        }
        catch (const std::exception& exception)
        {
            if (!failed.exchange(true))
            {
                ParallelForDetail::ReportFailure(exception.what());
            }
        }
        catch (...)
        {
            if (!failed.exchange(true))
            {
                ParallelForDetail::ReportFailure("unknown exception");
            }
        }
    };
    if (ParallelLoopsEnabled.load(std::memory_order_relaxed) && end - begin > grain)
    {
        tbb::parallel_for(
            tbb::blocked_range<int>(begin, end, grain > 0 ? std::size_t(grain) : 1),
            [&](const tbb::blocked_range<int>& range) { guarded(range.begin(), range.end()); },
            tbb::auto_partitioner());
    }
    else
    {
        guarded(begin, end);
    }
    return !failed.load();
}

} // namespace Zantiv
