// A parallel loop over strands weighted by a map whose colours a host gives on the calling thread only: the calling
// thread fetches the colours block after block while workers already change the strands whose colours have come.
#pragma once

#include "NativeTools/Span.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Maps/StrandMapSampler.h"
#include "Private/ParallelFor.h"

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <atomic>

namespace Zantiv
{
namespace Hirsuvel
{

// Strands whose colours one call to the map fetches.
constexpr int SampledStrandBlock = 8192;

// Prepares the sampler with one texture coordinate per strand (coordinates is empty without a map), runs start()
// and then body(first, last) over sub-ranges covering the strands [0, strandCount), as ParallelFor runs it. The
// colours are fetched on the calling thread while start() and body already run on workers: start() must touch
// neither the sampler nor the coordinates, and neither may call into the host's scene, which the map is reading
// meanwhile. No strand is given to body before start() is done and the strand's colour fetched, so results do
// not depend on the number of threads. False when a range of body threw (reported); an exception of start() or
// of the map is rethrown once nothing runs any more.
template <typename Start, typename Body>
[[nodiscard]] bool SampledParallelFor(StrandMapSampler& sampler, Span<const Vector3> coordinates, int strandCount,
                                      Start&& start, Body&& body)
{
    const bool fetches = coordinates.size() > 0 && sampler.PrepareStrandColors(coordinates);
    if (!fetches || !ParallelLoopsEnabled.load(std::memory_order_relaxed))
    {
        if (fetches)
        {
            sampler.FetchStrandColors(0, coordinates.size());
        }
        start();
        return ParallelFor(0, strandCount, body);
    }
    const int fetched = std::min(strandCount, coordinates.size());
    std::atomic<bool> done{true};
    std::atomic<bool> started{false};
    int handedOut = 0;
    // Isolated, so that while waiting the calling thread takes no unrelated task of an enclosing loop.
    tbb::this_task_arena::isolate(
        [&]
        {
            tbb::task_group group;
            // Strands [handedOut, last) go to a worker.
            const auto handOut = [&](int last)
            {
                const int first = handedOut;
                group.run(
                    [&done, &body, first, last]
                    {
                        if (!ParallelFor(first, last, body))
                        {
                            done.store(false);
                        }
                    });
                handedOut = last;
            };
            group.run(
                [&]
                {
                    start();
                    started.store(true, std::memory_order_release);
                });
            try
            {
                for (int first = 0; first < fetched; first += SampledStrandBlock)
                {
                    const int last = std::min(fetched, first + SampledStrandBlock);
                    sampler.FetchStrandColors(first, last);
                    if (started.load(std::memory_order_acquire))
                    {
                        handOut(last);
                    }
                }
            }
            catch (...)
            {
                try
                {
                    group.wait();
                }
                catch (...)
                {
                    // The map's exception is the one reported.
                }
                throw;
            }
            // After this start() has run; the strands not yet handed out go to every thread.
            group.wait();
            if (!ParallelFor(handedOut, strandCount, body))
            {
                done.store(false);
            }
        });
    return done.load();
}

} // namespace Hirsuvel
} // namespace Zantiv
