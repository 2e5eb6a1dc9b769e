// ParallelFor runs a loop body over the indices 0 … n − 1, either on the calling thread or split into contiguous
// ranges on freshly started standard threads that are all joined before the call returns. It keeps no pool.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace Zantiv::Geometry
{
namespace ParallelForDetail
{

/// One contiguous range [begin, end) of loop indices handed to one thread.
template <typename Index>
struct IndexRange
{
    Index begin;
    Index end;
};

/// The number of threads a loop is split over for a reported hardware thread count: the count itself, or 8 when
/// the standard library reports 0 (unknown). Does not fail.
inline unsigned EffectiveThreadCount(unsigned reportedCount)
{
    return reportedCount == 0 ? 8u : reportedCount;
}

/// Splits 0 … n − 1 into at most threadCount contiguous ranges: the first ranges hold
/// slice = round((n + 1) / threadCount) indices each (at least 1), the last one whatever remains. Returns no range
/// for n <= 0. threadCount 0 counts as 1. Throws std::bad_alloc when the list cannot be allocated.
template <typename Index>
std::vector<IndexRange<Index>> SplitRange(Index n, unsigned threadCount)
{
    static_assert(std::is_integral_v<Index>, "loop indices are integers");
    std::vector<IndexRange<Index>> ranges;
    if (!(n > 0))
    {
        return ranges;
    }
    threadCount = std::max(threadCount, 1u);
    const double sliceValue = std::round((static_cast<double>(n) + 1.0) / static_cast<double>(threadCount));
    // A slice at least as long as the loop takes the whole loop; this also keeps the conversion in range.
    Index slice = sliceValue >= static_cast<double>(n) ? n : static_cast<Index>(sliceValue);
    if (slice < 1)
    {
        slice = 1;
    }
    ranges.reserve(threadCount);
    Index i1 = 0;
    Index i2 = std::min(slice, n);
    for (unsigned t = 0; t + 1 < threadCount && i1 < n; ++t)
    {
        ranges.push_back({i1, i2});
        i1 = i2;
        i2 = (n - i2 > slice) ? static_cast<Index>(i2 + slice) : n;
    }
    if (i1 < n)
    {
        ranges.push_back({i1, n});
    }
    return ranges;
}

/// Starts a standard thread; the thread starter ParallelFor uses.
struct StartStandardThread
{
    template <typename Function>
    std::thread operator()(Function&& function) const
    {
        return std::thread(std::forward<Function>(function));
    }
};

/// Runs body(k) for every k of every range, one thread per range, the threads being made by start (a callable
/// taking a `void()` function and returning a joinable std::thread). Within a range the indices run in increasing
/// order. When start throws for a range, that range and every later one run on the calling thread, in order,
/// after which the threads already started are joined. When a body throws, the rest of its range is skipped, the
/// other ranges still run to their end, and once every thread has been joined the exception of the lowest such
/// range is rethrown. Returns true when at least one range ran on a started thread. Throws std::bad_alloc when the
/// bookkeeping cannot be allocated (before any thread starts).
template <typename Index, typename Body, typename Starter>
bool RunRanges(const std::vector<IndexRange<Index>>& ranges, const Body& body, Starter&& start)
{
    const std::size_t count = ranges.size();
    std::vector<std::exception_ptr> errors(count);
    std::vector<std::thread> threads;
    threads.reserve(count);

    auto runRange = [&ranges, &errors, &body](std::size_t r) noexcept
    {
        try
        {
            for (Index k = ranges[r].begin; k < ranges[r].end; ++k)
            {
                body(k);
            }
        }
        catch (...)
        {
            errors[r] = std::current_exception();
        }
    };

    std::size_t started = 0;
    for (; started < count; ++started)
    {
        try
        {
            // The reservation above makes push_back of the new thread unable to throw.
            threads.push_back(start([&runRange, started]() { runRange(started); }));
        }
        catch (...)
        {
            break; // this range and the rest run on the calling thread
        }
    }
    for (std::size_t r = started; r < count; ++r)
    {
        runRange(r);
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (const std::exception_ptr& error : errors)
    {
        if (error)
        {
            std::rethrow_exception(error);
        }
    }
    return started > 0;
}

} // namespace ParallelForDetail

/// Calls body(i) for every index i in 0 … n − 1, each exactly once.
///
/// Loops of fewer than `minimum` indices run on the calling thread in increasing index order. Longer loops are
/// split into at most T contiguous ranges (T the hardware thread count, read once per instance and taken as 8 when
/// unknown), each run in increasing order on a thread of its own; all threads are joined before the call returns.
/// Bodies for different indices may run at the same time and must touch disjoint data.
///
/// Returns true when the loop ran on worker threads, false when it ran on the calling thread or n <= 0 (the body is
/// then never called). Failure: a thread that cannot be started has its range, and every later one, run on the
/// calling thread instead; an exception thrown by the body reaches the caller after every started thread has been
/// joined (on the serial path at once). Nothing terminates the process.
template <typename Index, typename Body>
bool ParallelFor(Index n, const Body& body, std::uint64_t minimum)
{
    static_assert(std::is_integral_v<Index>, "loop indices are integers");
    if (!(n > 0))
    {
        return false;
    }
    static const unsigned hardwareThreadCount = std::thread::hardware_concurrency();
    if (static_cast<std::uint64_t>(n) < minimum)
    {
        for (Index i = 0; i < n; ++i)
        {
            body(i);
        }
        return false;
    }
    const auto ranges = ParallelForDetail::SplitRange(n, ParallelForDetail::EffectiveThreadCount(hardwareThreadCount));
    return ParallelForDetail::RunRanges(ranges, body, ParallelForDetail::StartStandardThread{});
}

} // namespace Zantiv::Geometry
