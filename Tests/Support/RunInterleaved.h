// Test helper: one piece of work per index, run from several threads at once, for tests that compare concurrent
// queries with serial ones.
#pragma once

#include <thread>
#include <vector>

namespace Zantiv::Testing
{

/// Calls work(k) for every k in [0, count) on threadCount threads started together; thread t takes k = t,
/// t + threadCount, ... Returns when every thread has finished.
template <typename Index, typename Work>
void RunInterleaved(Index count, int threadCount, Work&& work)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&work, count, threadCount, t]
            {
                for (Index k = Index(t); k < count; k += Index(threadCount))
                {
                    work(k);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

} // namespace Zantiv::Testing
