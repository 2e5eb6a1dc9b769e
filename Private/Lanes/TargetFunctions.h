// Regions of a source whose functions are compiled for wider registers than the build's baseline, and the widest
// registers the lane kernels use here: code in a region is called only where UsesAvx2 (or UsesAvx512) says so.
// No fused multiply-add is formed in either region, so every product and sum is rounded on its own as in the
// baseline code. GCC takes the target through its target pragma, Clang through its attribute pragma (it ignores
// GCC's). The environment variable HV_SIMD ("sse2", "avx2" or "avx512") caps the width, for tests and benchmarks.
#pragma once

#include <optional>

#if defined(__clang__)
// Clang contracts a product and a sum written in one expression where the target has fused multiply-adds (AVX-512
// has them): contraction is off in both regions, the floating-point state restored after them.
#define ZANTIV_BEGIN_AVX2_FUNCTIONS                                                                                    \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")                            \
        _Pragma("float_control(push)") _Pragma("clang fp contract(off)")
#define ZANTIV_BEGIN_AVX512_FUNCTIONS                                                                                  \
    _Pragma("clang attribute push(__attribute__((target(\"avx2,avx512f,avx512vl,avx512dq\"))), apply_to = function)")  \
        _Pragma("float_control(push)") _Pragma("clang fp contract(off)")
#define ZANTIV_END_TARGET_FUNCTIONS _Pragma("float_control(pop)") _Pragma("clang attribute pop")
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

// The register widths of the lane kernels, narrowest first: 128-bit registers (every x86-64 processor), AVX2's
// 256-bit ones and AVX-512's 512-bit ones (with its F, VL and DQ instructions).
enum class SimdWidth
{
    Sse2,
    Avx2,
    Avx512,
};

// The width a value of HV_SIMD names: "sse2", "avx2" or "avx512", in lower case; nothing for any other text.
std::optional<SimdWidth> ParseSimdWidth(const char* text);

// The width the lane kernels use where the processor's widest registers are processor and HV_SIMD holds cap (null
// or empty for none): the narrower of the two; nothing where cap names no width.
std::optional<SimdWidth> CapSimdWidth(SimdWidth processor, const char* cap);

// The widest registers this processor runs (Sse2 also where the build is not for x86-64: there every kernel takes
// its one-point path). Asked once.
SimdWidth ProcessorSimdWidth();

// The widest registers the lane kernels use: the processor's, or the narrower width HV_SIMD names (a wider one
// changes nothing). Read once, on the first call; a value HV_SIMD cannot name is reported once as a warning and
// ignored.
SimdWidth ChosenSimdWidth();

// Whether the lane kernels use AVX2 code (ChosenSimdWidth is Avx2 or wider), and AVX-512 code.
bool UsesAvx2();
bool UsesAvx512();

} // namespace Hirsuvel
} // namespace Zantiv
