// Benchmarks of large inputs measure the code, not the first touch of fresh pages: the allocator keeps what is
// freed (no trimming, no separate mappings for large blocks), so a buffer freed by one iteration serves the next.
#pragma once

#include <malloc.h>

namespace Zantiv::Bench
{

inline void KeepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

} // namespace Zantiv::Bench
