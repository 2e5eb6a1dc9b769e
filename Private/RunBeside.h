// Two pieces of independent work at once: one that must run on the calling thread (a host call that answers only
// there) and one that may run on any thread, handed to a worker meanwhile.
#pragma once

#include "Private/ParallelFor.h"

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <atomic>
#include <exception>

namespace Zantiv
{
namespace Hirsuvel
{

// Runs here() on the calling thread while anywhere() runs on a worker, and returns when both are done. With the
// parallel loops switched off, or no worker free, both run on the calling thread (anywhere() first when switched
// off). The two must not touch the same data. An exception of either is rethrown here once both have stopped
// (here()'s when both throw).
template <typename Here, typename Anywhere>
void RunBeside(Here&& here, Anywhere&& anywhere)
{
    if (!ParallelLoopsEnabled.load(std::memory_order_relaxed))
    {
        anywhere();
        here();
        return;
    }
    // Isolated, so that while waiting the calling thread takes no unrelated task of an enclosing loop.
    tbb::this_task_arena::isolate(
        [&]
        {
            tbb::task_group group;
            group.run([&] { anywhere(); });
            try
            {
                here();
            }
            catch (...)
            {
                try
                {
                    group.wait();
                }
                catch (...)
                {
                    // here()'s exception is the one reported.
                }
                throw;
            }
            group.wait();
        });
}

} // namespace Hirsuvel
} // namespace Zantiv
