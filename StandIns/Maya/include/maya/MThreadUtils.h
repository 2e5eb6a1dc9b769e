// What threaded plug-ins ask of the host: how many threads to use, the cache line size, and OpenMP's thread count
// made the same.
#pragma once

#include <maya/MTypes.h>

#ifdef _OPENMP
#include <omp.h>
#endif

class OPENMAYA_EXPORT MThreadUtils
{
public:
    /// The threads the host may use: the processor's hardware threads (at least 1).
    static int getNumThreads();
    /// The size of a cache line in bytes (64 when the system does not say).
    static int getCacheLineSize();
    /// Sets OpenMP's thread count to getNumThreads() in the code that includes this header (nothing without
    /// OpenMP).
    static void syncNumOpenMPThreads()
    {
#ifdef _OPENMP
        omp_set_num_threads(getNumThreads());
#endif
    }
};
