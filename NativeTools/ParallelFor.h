// The one parallel loop of the project: TBB blocked ranges with the automatic partitioner while the process-wide
// switch allows parallel loops, one serial run over the whole range otherwise. Bodies write disjoint elements, so
// results never depend on the number of threads.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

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
