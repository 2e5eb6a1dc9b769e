// The lane set of AVX2's 256-bit registers: eight floats or four doubles to a register, with the names of
// Sse2Lanes.h (which says how lane kernels use them). Compiled for AVX2 without fused multiply-adds; called only from
// code of a target region (TargetFunctions.h) where UsesAvx2 holds.
#pragma once

#include "Private/Lanes/Sse2Lanes.h"
#include "Private/Lanes/TargetFunctions.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

ZANTIV_BEGIN_AVX2_FUNCTIONS

namespace Zantiv
{
namespace Hirsuvel
{
namespace Avx2Lanes
{

using Floats = __m256;
using Doubles = __m256d;
using FloatMask = decltype(Floats{} < Floats{});
constexpr int floatLanes = 8;
constexpr int doubleLanes = 4;

inline Floats Splat(float value)
{
    return _mm256_set1_ps(value);
}

inline Doubles Splat(double value)
{
    return _mm256_set1_pd(value);
}

inline Floats LoadFloats(const float* p)
{
    return _mm256_loadu_ps(p);
}

inline void StoreFloats(float* p, Floats value)
{
    _mm256_storeu_ps(p, value);
}

inline Doubles LoadDoubles(const double* p)
{
    return _mm256_loadu_pd(p);
}

inline void StoreDoubles(double* p, Doubles value)
{
    _mm256_storeu_pd(p, value);
}

inline Floats Sqrt(Floats value)
{
    return _mm256_sqrt_ps(value);
}

inline Doubles Sqrt(Doubles value)
{
    return _mm256_sqrt_pd(value);
}

inline Floats Select(FloatMask mask, Floats whenSet, Floats otherwise)
{
    return _mm256_blendv_ps(otherwise, whenSet, _mm256_castsi256_ps(__m256i(mask)));
}

inline FloatMask NoLanes()
{
    return Splat(0.0f) < Splat(0.0f);
}

inline int MaskBits(FloatMask mask)
{
    return _mm256_movemask_ps(_mm256_castsi256_ps(__m256i(mask)));
}

inline Floats FirstLane(Floats value)
{
    return _mm256_broadcastss_ps(_mm256_castps256_ps128(value));
}

inline Doubles LowToDoubles(Floats value)
{
    return _mm256_cvtps_pd(_mm256_castps256_ps128(value));
}

inline Doubles HighToDoubles(Floats value)
{
    return _mm256_cvtps_pd(_mm256_extractf128_ps(value, 1));
}

// Four floats at low in the lower half, four at high in the upper one.
inline Floats LoadHalves(const float* low, const float* high)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(low)), _mm_loadu_ps(high), 1);
}

// Transposes eight registers of eight floats: lane l of rows[k] becomes lane k of rows[l].
inline void Transpose8(Floats (&rows)[8])
{
    Floats t[8];
    for (int k = 0; k < 4; ++k)
    {
        t[2 * k] = _mm256_unpacklo_ps(rows[2 * k], rows[2 * k + 1]);
        t[2 * k + 1] = _mm256_unpackhi_ps(rows[2 * k], rows[2 * k + 1]);
    }
    Floats u[8];
    for (int k = 0; k < 2; ++k)
    {
        u[4 * k] = _mm256_shuffle_ps(t[4 * k], t[4 * k + 2], _MM_SHUFFLE(1, 0, 1, 0));
        u[4 * k + 1] = _mm256_shuffle_ps(t[4 * k], t[4 * k + 2], _MM_SHUFFLE(3, 2, 3, 2));
        u[4 * k + 2] = _mm256_shuffle_ps(t[4 * k + 1], t[4 * k + 3], _MM_SHUFFLE(1, 0, 1, 0));
        u[4 * k + 3] = _mm256_shuffle_ps(t[4 * k + 1], t[4 * k + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    for (int k = 0; k < 4; ++k)
    {
        rows[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
        rows[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
    }
}

// Transposes the four-by-four blocks of both halves of four registers.
inline void TransposeHalves(Floats (&rows)[4])
{
    const Floats ab0 = _mm256_unpacklo_ps(rows[0], rows[1]);
    const Floats ab1 = _mm256_unpackhi_ps(rows[0], rows[1]);
    const Floats cd0 = _mm256_unpacklo_ps(rows[2], rows[3]);
    const Floats cd1 = _mm256_unpackhi_ps(rows[2], rows[3]);
    rows[0] = _mm256_shuffle_ps(ab0, cd0, _MM_SHUFFLE(1, 0, 1, 0));
    rows[1] = _mm256_shuffle_ps(ab0, cd0, _MM_SHUFFLE(3, 2, 3, 2));
    rows[2] = _mm256_shuffle_ps(ab1, cd1, _MM_SHUFFLE(1, 0, 1, 0));
    rows[3] = _mm256_shuffle_ps(ab1, cd1, _MM_SHUFFLE(3, 2, 3, 2));
}

// The first count (1 to 4) floats of a 128-bit value at p, as Sse2Lanes stores them.
using Sse2Lanes::StoreFirstFloats;

// Float k of each lane's Count floats at p[lane] into columns[k]: groups of eight read at once and transposed, then
// a group of four (lanes l and l + 4 in one register, transposed half by half), the rest one by one. Nothing past a
// lane's Readable floats is read (a group may reach past Count into them).
template <int Count, int Readable = Count>
inline void LoadColumns(const float* const* p, Floats (&columns)[Count])
{
    static_assert(Readable >= Count, "the floats taken are readable");
    int k = 0;
    for (; k < Count && k + 8 <= Readable; k += 8)
    {
        Floats rows[8];
        for (int lane = 0; lane < 8; ++lane)
        {
            rows[lane] = LoadFloats(p[lane] + k);
        }
        Transpose8(rows);
        for (int j = 0; j < 8 && k + j < Count; ++j)
        {
            columns[k + j] = rows[j];
        }
    }
    for (; k < Count && k + 4 <= Readable; k += 4)
    {
        Floats rows[4];
        for (int j = 0; j < 4; ++j)
        {
            rows[j] = LoadHalves(p[j] + k, p[j + 4] + k);
        }
        TransposeHalves(rows);
        for (int j = 0; j < 4 && k + j < Count; ++j)
        {
            columns[k + j] = rows[j];
        }
    }
    for (; k < Count; ++k)
    {
        columns[k] = _mm256_setr_ps(p[0][k], p[1][k], p[2][k], p[3][k], p[4][k], p[5][k], p[6][k], p[7][k]);
    }
}

// Each of the lanes below used stores its Count floats at p[lane], float k from columns[k]: groups of eight
// transposed and stored at once, the rest four at a time (transposed half by half); nothing else is written.
template <int Count>
inline void StoreColumns(float* const* p, const Floats (&columns)[Count], int used)
{
    int k = 0;
    for (; k + 8 <= Count; k += 8)
    {
        Floats rows[8];
        for (int j = 0; j < 8; ++j)
        {
            rows[j] = columns[k + j];
        }
        Transpose8(rows);
        for (int lane = 0; lane < used; ++lane)
        {
            StoreFloats(p[lane] + k, rows[lane]);
        }
    }
    for (; k < Count; k += 4)
    {
        const int count = Count - k < 4 ? Count - k : 4;
        Floats rows[4];
        for (int j = 0; j < 4; ++j)
        {
            rows[j] = j < count ? columns[k + j] : Splat(0.0f);
        }
        TransposeHalves(rows);
        // Row j holds lane j in its lower half and lane j + 4 in its upper one.
        for (int lane = 0; lane < used; ++lane)
        {
            const Floats row = rows[lane % 4];
            StoreFirstFloats(p[lane] + k, lane < 4 ? _mm256_castps256_ps128(row) : _mm256_extractf128_ps(row, 1),
                             count);
        }
    }
}

// Points 0 .. 7 at p (24 floats), taken apart as Sse2Lanes's four-point groups are: each 128-bit half of a register
// holds four points (0 - 3 in the lower halves, 4 - 7 in the upper ones), so the same in-lane shuffles serve.
inline void LoadPoints(const float* p, Floats& x, Floats& y, Floats& z)
{
    const Floats a = LoadHalves(p, p + 12);
    const Floats b = LoadHalves(p + 4, p + 16);
    const Floats c = LoadHalves(p + 8, p + 20);
    const Floats xy = _mm256_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));
    const Floats yz = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1));
    x = _mm256_shuffle_ps(a, xy, _MM_SHUFFLE(2, 0, 3, 0));
    y = _mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0));
    z = _mm256_shuffle_ps(yz, c, _MM_SHUFFLE(3, 0, 3, 1));
}

// The lower half of value at low, the upper one at high.
inline void StoreHalves(Floats value, float* low, float* high)
{
    _mm_storeu_ps(low, _mm256_castps256_ps128(value));
    _mm_storeu_ps(high, _mm256_extractf128_ps(value, 1));
}

// The reverse of LoadPoints: exactly the 24 floats at p are written.
inline void StorePoints(float* p, Floats x, Floats y, Floats z)
{
    const Floats xy = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0));
    const Floats yz = _mm256_shuffle_ps(y, z, _MM_SHUFFLE(3, 1, 3, 1));
    const Floats zx = _mm256_shuffle_ps(z, x, _MM_SHUFFLE(3, 1, 2, 0));
    StoreHalves(_mm256_shuffle_ps(xy, zx, _MM_SHUFFLE(2, 0, 2, 0)), p, p + 12);
    StoreHalves(_mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0)), p + 4, p + 16);
    StoreHalves(_mm256_shuffle_ps(zx, yz, _MM_SHUFFLE(3, 1, 3, 1)), p + 8, p + 20);
}

// Points 0 .. used - 1 of StorePoints (used below 8), three floats each.
inline void StoreFirstPoints(float* p, Floats x, Floats y, Floats z, int used)
{
    Floats rows[4] = {x, y, z, Splat(0.0f)};
    TransposeHalves(rows);
    for (int point = 0; point < used; ++point)
    {
        const Floats row = rows[point % 4];
        StoreFirstFloats(p + 3 * point, point < 4 ? _mm256_castps256_ps128(row) : _mm256_extractf128_ps(row, 1), 3);
    }
}

using Int32s = __m128i;

inline Int32s TruncateToInt32(Doubles value)
{
    return _mm256_cvttpd_epi32(value);
}

inline Doubles ToDoubles(Int32s value)
{
    return _mm256_cvtepi32_pd(value);
}

// Each lane's pair table[k & mask] (16-byte aligned), its first elements in first and its second ones in second.
// The indices go through memory: four extractions would queue on one execution port.
inline void LoadPairs(const double (*table)[2], Int32s k, int mask, Doubles& first, Doubles& second)
{
    alignas(16) std::int32_t a[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(a), _mm_and_si128(k, _mm_set1_epi32(mask)));
    const Doubles pairs02 =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(table[a[0]])), _mm_load_pd(table[a[2]]), 1);
    const Doubles pairs13 =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(table[a[1]])), _mm_load_pd(table[a[3]]), 1);
    first = _mm256_unpacklo_pd(pairs02, pairs13);
    second = _mm256_unpackhi_pd(pairs02, pairs13);
}

inline void StoreAsFloats(float* p, Doubles value)
{
    _mm_storeu_ps(p, _mm256_cvtpd_ps(value));
}

} // namespace Avx2Lanes
} // namespace Hirsuvel
} // namespace Zantiv

ZANTIV_END_TARGET_FUNCTIONS

#endif
