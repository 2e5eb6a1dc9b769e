// Test helper: refuses single allocations above a limit while a guard is alive and counts them, so that a test can
// show that a reader never asks for memory its input cannot justify (a few bytes announcing gigabytes). A test
// program that uses it compiles Tests/Support/LargeAllocationGuard.cpp, which replaces the global operator new and
// delete of that program.
#pragma once

#include <cstddef>

namespace Zantiv::Testing
{

class LargeAllocationGuard
{
public:
    /// From now on an operator new of more than limit bytes throws std::bad_alloc and is counted. Guards do not
    /// nest; all threads are watched.
    explicit LargeAllocationGuard(std::size_t limit);
    /// Lifts the limit.
    ~LargeAllocationGuard();

    LargeAllocationGuard(const LargeAllocationGuard&) = delete;
    LargeAllocationGuard& operator=(const LargeAllocationGuard&) = delete;

    /// How many allocations were refused since the guard was made.
    std::size_t RefusedCount() const;
    /// The largest refused allocation in bytes (0 when none).
    std::size_t LargestRefused() const;
};

} // namespace Zantiv::Testing
