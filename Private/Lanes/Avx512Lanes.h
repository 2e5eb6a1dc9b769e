// The lane set of AVX-512's 512-bit registers: sixteen floats or eight doubles to a register, with the names of
// Sse2Lanes.h (which says how lane kernels use them) and, lane for lane, the bits of Avx2PairLanes.h. Compiled for
// AVX-512 F, VL and DQ without fused multiply-adds; called only from code of a target region (TargetFunctions.h)
// where UsesAvx512 holds. The conversions name their mask of all lanes: the unmasked forms of GCC's headers start
// from a self-initialised register, which its uninitialised-use check reports.
#pragma once

#include "Private/Lanes/Avx2Lanes.h"

#if defined(__x86_64__)

ZANTIV_BEGIN_AVX512_FUNCTIONS

namespace Zantiv
{
namespace Hirsuvel
{
namespace Avx512Lanes
{

using Floats = __m512;
using Doubles = __m512d;
using FloatMask = decltype(Floats{} < Floats{});
constexpr int floatLanes = 16;
constexpr int doubleLanes = 8;

inline Floats Splat(float value)
{
    return _mm512_set1_ps(value);
}

inline Doubles Splat(double value)
{
    return _mm512_set1_pd(value);
}

inline Floats LoadFloats(const float* p)
{
    return _mm512_loadu_ps(p);
}

inline void StoreFloats(float* p, Floats value)
{
    _mm512_storeu_ps(p, value);
}

inline Doubles LoadDoubles(const double* p)
{
    return _mm512_loadu_pd(p);
}

inline void StoreDoubles(double* p, Doubles value)
{
    _mm512_storeu_pd(p, value);
}

inline Floats Sqrt(Floats value)
{
    return _mm512_sqrt_ps(value);
}

inline Doubles Sqrt(Doubles value)
{
    return _mm512_sqrt_pd(value);
}

inline __mmask16 ToKMask(FloatMask mask)
{
    return _mm512_movepi32_mask(__m512i(mask));
}

inline Floats Select(FloatMask mask, Floats whenSet, Floats otherwise)
{
    return _mm512_mask_blend_ps(ToKMask(mask), otherwise, whenSet);
}

inline FloatMask NoLanes()
{
    return Splat(0.0f) < Splat(0.0f);
}

inline int MaskBits(FloatMask mask)
{
    return int(ToKMask(mask));
}

// The lower and upper eight floats.
inline Avx2Lanes::Floats LowHalf(Floats value)
{
    return _mm512_maskz_extractf32x8_ps(0xff, value, 0);
}

inline Avx2Lanes::Floats HighHalf(Floats value)
{
    return _mm512_maskz_extractf32x8_ps(0xff, value, 1);
}

inline Floats Join(Avx2Lanes::Floats low, Avx2Lanes::Floats high)
{
    return _mm512_maskz_insertf32x8(0xffff, _mm512_castps256_ps512(low), high, 1);
}

inline Floats FirstLane(Floats value)
{
    return _mm512_maskz_broadcastss_ps(0xffff, _mm256_castps256_ps128(LowHalf(value)));
}

inline Doubles LowToDoubles(Floats value)
{
    return _mm512_maskz_cvtps_pd(0xff, LowHalf(value));
}

inline Doubles HighToDoubles(Floats value)
{
    return _mm512_maskz_cvtps_pd(0xff, HighHalf(value));
}

// Lanes 0 - 7 through AVX2's transposes, then 8 - 15, each column joined from the two.
template <int Count, int Readable = Count>
inline void LoadColumns(const float* const* p, Floats (&columns)[Count])
{
    Avx2Lanes::Floats low[Count];
    Avx2Lanes::Floats high[Count];
    Avx2Lanes::LoadColumns<Count, Readable>(p, low);
    Avx2Lanes::LoadColumns<Count, Readable>(p + 8, high);
    for (int k = 0; k < Count; ++k)
    {
        columns[k] = Join(low[k], high[k]);
    }
}

template <int Count>
inline void StoreColumns(float* const* p, const Floats (&columns)[Count], int used)
{
    Avx2Lanes::Floats low[Count];
    Avx2Lanes::Floats high[Count];
    for (int k = 0; k < Count; ++k)
    {
        low[k] = LowHalf(columns[k]);
        high[k] = HighHalf(columns[k]);
    }
    Avx2Lanes::StoreColumns(p, low, used < 8 ? used : 8);
    if (used > 8)
    {
        Avx2Lanes::StoreColumns(p + 8, high, used - 8);
    }
}

inline void LoadPoints(const float* p, Floats& x, Floats& y, Floats& z)
{
    Avx2Lanes::Floats x0, y0, z0, x1, y1, z1;
    Avx2Lanes::LoadPoints(p, x0, y0, z0);
    Avx2Lanes::LoadPoints(p + 24, x1, y1, z1);
    x = Join(x0, x1);
    y = Join(y0, y1);
    z = Join(z0, z1);
}

inline void StorePoints(float* p, Floats x, Floats y, Floats z)
{
    Avx2Lanes::StorePoints(p, LowHalf(x), LowHalf(y), LowHalf(z));
    Avx2Lanes::StorePoints(p + 24, HighHalf(x), HighHalf(y), HighHalf(z));
}

// Points 0 .. used - 1 of StorePoints (used below 16).
inline void StoreFirstPoints(float* p, Floats x, Floats y, Floats z, int used)
{
    if (used < 8)
    {
        Avx2Lanes::StoreFirstPoints(p, LowHalf(x), LowHalf(y), LowHalf(z), used);
        return;
    }
    Avx2Lanes::StorePoints(p, LowHalf(x), LowHalf(y), LowHalf(z));
    if (used > 8)
    {
        Avx2Lanes::StoreFirstPoints(p + 24, HighHalf(x), HighHalf(y), HighHalf(z), used - 8);
    }
}

using Int32s = __m256i;

inline Int32s TruncateToInt32(Doubles value)
{
    return _mm512_maskz_cvttpd_epi32(0xff, value);
}

inline Doubles ToDoubles(Int32s value)
{
    return _mm512_maskz_cvtepi32_pd(0xff, value);
}

// Pairs 0, 2, 4, 6 in one register and 1, 3, 5, 7 in the other: their low and high halves, interleaved, are the
// lanes' first and second elements in order.
inline void LoadPairs(const double (*table)[2], Int32s k, int mask, Doubles& first, Doubles& second)
{
    alignas(32) std::int32_t a[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a), _mm256_and_si256(k, _mm256_set1_epi32(mask)));
    __m512d even = _mm512_castpd128_pd512(_mm_load_pd(table[a[0]]));
    __m512d odd = _mm512_castpd128_pd512(_mm_load_pd(table[a[1]]));
    even = _mm512_insertf64x2(even, _mm_load_pd(table[a[2]]), 1);
    odd = _mm512_insertf64x2(odd, _mm_load_pd(table[a[3]]), 1);
    even = _mm512_insertf64x2(even, _mm_load_pd(table[a[4]]), 2);
    odd = _mm512_insertf64x2(odd, _mm_load_pd(table[a[5]]), 2);
    even = _mm512_insertf64x2(even, _mm_load_pd(table[a[6]]), 3);
    odd = _mm512_insertf64x2(odd, _mm_load_pd(table[a[7]]), 3);
    first = _mm512_maskz_unpacklo_pd(0xff, even, odd);
    second = _mm512_maskz_unpackhi_pd(0xff, even, odd);
}

inline void StoreAsFloats(float* p, Doubles value)
{
    _mm256_storeu_ps(p, _mm512_maskz_cvtpd_ps(0xff, value));
}

} // namespace Avx512Lanes
} // namespace Hirsuvel
} // namespace Zantiv

ZANTIV_END_TARGET_FUNCTIONS

#endif
