#include "Private/TargetFunctions.h"

namespace Zantiv
{
namespace Hirsuvel
{
namespace
{

bool DetectProcessorAvx2()
{
#if defined(__SSE2__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool DetectProcessorAvx512()
{
#if defined(__SSE2__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512dq");
#else
    return false;
#endif
}

} // namespace

bool ProcessorHasAvx2()
{
    static const bool has = DetectProcessorAvx2();
    return has;
}

bool ProcessorHasAvx512()
{
    static const bool has = DetectProcessorAvx512();
    return has;
}

} // namespace Hirsuvel
} // namespace Zantiv
