#include "Private/Lanes/TargetFunctions.h"

#include "NativeTools/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Zantiv
{
namespace Hirsuvel
{
namespace
{

SimdWidth DetectProcessorSimdWidth()
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2"))
    {
        return SimdWidth::Sse2;
    }
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq")
               ? SimdWidth::Avx512
               : SimdWidth::Avx2;
#else
    return SimdWidth::Sse2;
#endif
}

SimdWidth DetectChosenSimdWidth()
{
    const SimdWidth processor = ProcessorSimdWidth();
    const char* cap = std::getenv("HV_SIMD");
    const std::optional<SimdWidth> width = CapSimdWidth(processor, cap);
    if (!width)
    {
        ZANTIV_LOG_WARNING("HV_SIMD is \"{}\", not sse2, avx2 or avx512; the processor's widest registers are used",
                           cap);
        return processor;
    }
    return *width;
}

} // namespace

std::optional<SimdWidth> ParseSimdWidth(const char* text)
{
    if (text == nullptr)
    {
        return std::nullopt;
    }
    const struct
    {
        const char* name;
        SimdWidth width;
    } names[] = {{"sse2", SimdWidth::Sse2}, {"avx2", SimdWidth::Avx2}, {"avx512", SimdWidth::Avx512}};
    for (const auto& entry : names)
    {
        if (std::strcmp(text, entry.name) == 0)
        {
            return entry.width;
        }
    }
    return std::nullopt;
}

std::optional<SimdWidth> CapSimdWidth(SimdWidth processor, const char* cap)
{
    if (cap == nullptr || *cap == '\0')
    {
        return processor;
    }
    const std::optional<SimdWidth> width = ParseSimdWidth(cap);
    if (!width)
    {
        return std::nullopt;
    }
    return std::min(*width, processor);
}

SimdWidth ProcessorSimdWidth()
{
    static const SimdWidth width = DetectProcessorSimdWidth();
    return width;
}

SimdWidth ChosenSimdWidth()
{
    static const SimdWidth width = DetectChosenSimdWidth();
    return width;
}

bool UsesAvx2()
{
    return ChosenSimdWidth() >= SimdWidth::Avx2;
}

bool UsesAvx512()
{
    return ChosenSimdWidth() >= SimdWidth::Avx512;
}

} // namespace Hirsuvel
} // namespace Zantiv
