// Regions of a source whose functions are compiled for wider registers than the build's baseline, and whether the
// processor runs them: code in a region is called only where ProcessorHasAvx2 (or ProcessorHasAvx512) says so.
// No fused multiply-add is enabled in either region, so every product and sum is rounded on its own as in the
// baseline code. GCC takes the target through its target pragma, Clang through its attribute pragma (it ignores
// GCC's).
#pragma once

#if defined(__clang__)
#define ZANTIV_BEGIN_AVX2_FUNCTIONS                                                                                    \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
// Clang does not contract products and sums written as separate intrinsics.
#define ZANTIV_BEGIN_AVX512_FUNCTIONS                                                                                  \
    _Pragma("clang attribute push(__attribute__((target(\"avx2,avx512f,avx512vl,avx512dq\"))), apply_to = function)")
#define ZANTIV_END_TARGET_FUNCTIONS _Pragma("clang attribute pop")
#else
#define ZANTIV_BEGIN_AVX2_FUNCTIONS _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
// AVX-512 brings fused multiply-adds, which GCC would form from products and sums: contraction is off.
#define ZANTIV_BEGIN_AVX512_FUNCTIONS                                                                                  \
    _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,avx512f,avx512vl,avx512dq\")")                              \
        _Pragma("GCC optimize(\"fp-contract=off\")")
#define ZANTIV_END_TARGET_FUNCTIONS _Pragma("GCC pop_options")
#endif

namespace Zantiv
{
namespace Hirsuvel
{

// Whether the processor runs AVX2 code; asked once, false where the build is not for x86 with SSE2.
bool ProcessorHasAvx2();

// Whether the processor runs AVX2 and AVX-512 F, VL and DQ code; asked once, false as above.
bool ProcessorHasAvx512();

} // namespace Hirsuvel
} // namespace Zantiv
