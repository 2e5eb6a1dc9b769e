// Thread counts for threaded plug-ins.
#include <maya/MThreadUtils.h>

#include <algorithm>
#include <thread>
#include <unistd.h>

int MThreadUtils::getNumThreads()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int MThreadUtils::getCacheLineSize()
{
    const long size = ::sysconf(_SC_LEVEL1_DCACHE_LINESIZE);
    return size > 0 ? static_cast<int>(size) : 64;
}
