// The memory MEL values may still take.
#include "StandIns/Maya/src/mel/MelMemory.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace MayaHost
{
namespace
{
/// MemAvailable of /proc/meminfo in bytes; UINT64_MAX when it is not there.
std::uint64_t SystemAvailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line))
    {
        unsigned long long kib = 0;
        if (std::sscanf(line.c_str(), "MemAvailable: %llu kB", &kib) == 1)
            return std::uint64_t(kib) * 1024u;
    }
    return UINT64_MAX;
}

/// What the address-space limit leaves beside the process's mapped size; UINT64_MAX without a limit.
std::uint64_t AddressSpaceLeft()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return UINT64_MAX;
    unsigned long long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const std::uint64_t mapped = std::uint64_t(pages) * std::uint64_t(::sysconf(_SC_PAGESIZE));
    return mapped < limit.rlim_cur ? std::uint64_t(limit.rlim_cur) - mapped : 0;
}
} // namespace

std::uint64_t MelAvailableMemory()
{
    return std::min(SystemAvailable(), AddressSpaceLeft());
}

bool MelMemoryFits(std::uint64_t bytes)
{
    return bytes <= MelAvailableMemory() / 2;
}

} // namespace MayaHost
