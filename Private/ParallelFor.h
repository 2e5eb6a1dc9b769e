// The parallel loop of the hair core: TBB blocked ranges of grain 1 with the automatic partitioner while the
// process-wide switch allows parallel loops, one serial run over the whole range otherwise. Bodies write disjoint
// elements, so the results never depend on the number of threads.
#pragma once

#include "NativeTools/Log.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <atomic>
#include <exception>

namespace Zantiv
{
namespace Hirsuvel
{

// Process-wide switch of the hair core's parallel loops; on at start. The profiling command's "-parallelFor" flag
// sets it.
extern std::atomic<bool> ParallelLoopsEnabled;

namespace ParallelForDetail
{
void ReportFailure(const char* what);
} // namespace ParallelForDetail

// Runs body(first, last) over sub-ranges covering [begin, end). Nothing escapes the loop: an exception thrown by
// the body stops that sub-range, is logged once at Error level, and makes the result false.
template <typename Body>
bool ParallelFor(int begin, int end, Body&& body)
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
    if (ParallelLoopsEnabled.load(std::memory_order_relaxed))
    {
        tbb::parallel_for(
            tbb::blocked_range<int>(begin, end, 1),
            [&](const tbb::blocked_range<int>& range) { guarded(range.begin(), range.end()); },
            tbb::auto_partitioner());
    }
    else
    {
        guarded(begin, end);
    }
    return !failed.load();
}

} // namespace Hirsuvel
} // namespace Zantiv
