// The lane set of 128-bit registers, which every x86-64 processor runs: four floats or two doubles to a register.
// A lane kernel is written once on these names and included, inside a namespace of its own that uses one lane set,
// once per set (Avx2Lanes.h, Avx2PairLanes.h and Avx512Lanes.h have the same names). Its arithmetic is the lanes' own
// operators (+, -, *, / and comparisons, whose masks &, |, ~ and Select take); what differs between the widths is
// here: splats, loads and stores, transposes and conversions. None of these rounds, so every lane gets the bits of
// the one-lane expression.
//
//   Floats, Doubles, FloatMask   floatLanes floats, doubleLanes doubles; a comparison's lanes (all bits set where it
//                                holds)
//   Splat, LoadFloats, StoreFloats, LoadDoubles, StoreDoubles, Sqrt, Select, NoLanes, MaskBits
//   LoadColumns<Count>(p, c)     float k of lane l's Count floats at p[l] into c[k] (LoadColumns<Count, Readable>
//                                where more floats may be read)
//   StoreColumns<Count>(p, c, used)  the reverse, for lanes below used only
//   LoadPoints(p, x, y, z), StorePoints(p, x, y, z)  floatLanes points of three floats one after another
//   StoreFirstPoints(p, x, y, z, used)  the first used of them
//   LowToDoubles, HighToDoubles  the first and second halves of Floats as Doubles
//   Int32s, TruncateToInt32, ToDoubles, LoadPairs, StoreAsFloats  what the noise kernel reads and writes
#pragma once

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

namespace Zantiv
{
namespace Hirsuvel
{
namespace Sse2Lanes
{

using Floats = __m128;
using Doubles = __m128d;
using FloatMask = decltype(Floats{} < Floats{});
constexpr int floatLanes = 4;
constexpr int doubleLanes = 2;

inline Floats Splat(float value)
{
    return _mm_set1_ps(value);
}

inline Doubles Splat(double value)
{
    return _mm_set1_pd(value);
}

inline Floats LoadFloats(const float* p)
{
    return _mm_loadu_ps(p);
}

inline void StoreFloats(float* p, Floats value)
{
    _mm_storeu_ps(p, value);
}

inline Doubles LoadDoubles(const double* p)
{
    return _mm_loadu_pd(p);
}

inline void StoreDoubles(double* p, Doubles value)
{
    _mm_storeu_pd(p, value);
}

// The float square root equals the double one rounded back, as Vector3::length takes it.
inline Floats Sqrt(Floats value)
{
    return _mm_sqrt_ps(value);
}

inline Doubles Sqrt(Doubles value)
{
    return _mm_sqrt_pd(value);
}

// whenSet in the lanes where mask is set, otherwise in the others.
inline Floats Select(FloatMask mask, Floats whenSet, Floats otherwise)
{
    return mask ? whenSet : otherwise;
}

// A mask with no lane set.
inline FloatMask NoLanes()
{
    return Splat(0.0f) < Splat(0.0f);
}

// Bit l set where lane l of mask is.
inline int MaskBits(FloatMask mask)
{
    return _mm_movemask_ps(_mm_castsi128_ps(__m128i(mask)));
}

// Lane 0 in every lane.
inline Floats FirstLane(Floats value)
{
    return _mm_shuffle_ps(value, value, 0);
}

// Lanes 0 and 1, and lanes 2 and 3, widened.
inline Doubles LowToDoubles(Floats value)
{
    return _mm_cvtps_pd(value);
}

inline Doubles HighToDoubles(Floats value)
{
    return _mm_cvtps_pd(_mm_movehl_ps(value, value));
}

// Lane l of rows[k] becomes lane k of rows[l].
inline void Transpose4(Floats (&rows)[4])
{
    _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
}

// The first count (1 to 4) floats of value at p; nothing after them is written.
inline void StoreFirstFloats(float* p, Floats value, int count)
{
    if (count == 4)
    {
        _mm_storeu_ps(p, value);
        return;
    }
    if (count == 1)
    {
        _mm_store_ss(p, value);
        return;
    }
    _mm_storel_pi(reinterpret_cast<__m64*>(p), value);
    if (count == 3)
    {
        _mm_store_ss(p + 2, _mm_movehl_ps(value, value));
    }
}

// Float k of each lane's Count floats at p[lane] into columns[k]: groups of four read at once and transposed, the
// rest one by one. Nothing past a lane's Readable floats is read (a group of four may reach past Count into them).
template <int Count, int Readable = Count>
inline void LoadColumns(const float* const* p, Floats (&columns)[Count])
{
    static_assert(Readable >= Count, "the floats taken are readable");
    int k = 0;
    for (; k < Count && k + 4 <= Readable; k += 4)
    {
        Floats rows[4] = {LoadFloats(p[0] + k), LoadFloats(p[1] + k), LoadFloats(p[2] + k), LoadFloats(p[3] + k)};
        Transpose4(rows);
        for (int j = 0; j < 4 && k + j < Count; ++j)
        {
            columns[k + j] = rows[j];
        }
    }
    for (; k < Count; ++k)
    {
        columns[k] = _mm_setr_ps(p[0][k], p[1][k], p[2][k], p[3][k]);
    }
}

// Each of the lanes below used stores its Count floats at p[lane], float k from columns[k], four at a time
// (transposed); nothing else is written.
template <int Count>
inline void StoreColumns(float* const* p, const Floats (&columns)[Count], int used)
{
    for (int k = 0; k < Count; k += 4)
    {
        const int count = Count - k < 4 ? Count - k : 4;
        Floats rows[4];
        for (int j = 0; j < 4; ++j)
        {
            rows[j] = j < count ? columns[k + j] : Splat(0.0f);
        }
        Transpose4(rows);
        for (int lane = 0; lane < used; ++lane)
        {
            StoreFirstFloats(p[lane] + k, rows[lane], count);
        }
    }
}

// Points 0 .. 3 at p (twelve floats, x0 y0 z0 x1 ...) into one register per coordinate.
inline void LoadPoints(const float* p, Floats& x, Floats& y, Floats& z)
{
    const Floats a = _mm_loadu_ps(p);                                // x0 y0 z0 x1
    const Floats b = _mm_loadu_ps(p + 4);                            // y1 z1 x2 y2
    const Floats c = _mm_loadu_ps(p + 8);                            // z2 x3 y3 z3
    const Floats xy = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2)); // x2 y2 x3 y3
    const Floats yz = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1)); // y0 z0 y1 z1
    x = _mm_shuffle_ps(a, xy, _MM_SHUFFLE(2, 0, 3, 0));
    y = _mm_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0));
    z = _mm_shuffle_ps(yz, c, _MM_SHUFFLE(3, 0, 3, 1));
}

// The reverse of LoadPoints: exactly the twelve floats at p are written.
inline void StorePoints(float* p, Floats x, Floats y, Floats z)
{
    const Floats xy = _mm_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0)); // x0 x2 y0 y2
    const Floats yz = _mm_shuffle_ps(y, z, _MM_SHUFFLE(3, 1, 3, 1)); // y1 y3 z1 z3
    const Floats zx = _mm_shuffle_ps(z, x, _MM_SHUFFLE(3, 1, 2, 0)); // z0 z2 x1 x3
    _mm_storeu_ps(p, _mm_shuffle_ps(xy, zx, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(p + 4, _mm_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0)));
    _mm_storeu_ps(p + 8, _mm_shuffle_ps(zx, yz, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Points 0 .. used - 1 of StorePoints (used below 4), three floats each.
inline void StoreFirstPoints(float* p, Floats x, Floats y, Floats z, int used)
{
    Floats rows[4] = {x, y, z, Splat(0.0f)};
    Transpose4(rows);
    for (int point = 0; point < used; ++point)
    {
        StoreFirstFloats(p + 3 * point, rows[point], 3);
    }
}

// Truncated toward zero to 32-bit integers, in the low lanes: out of range or NaN gives the value the conversion of
// one double gives.
using Int32s = __m128i;

inline Int32s TruncateToInt32(Doubles value)
{
    return _mm_cvttpd_epi32(value);
}

inline Doubles ToDoubles(Int32s value)
{
    return _mm_cvtepi32_pd(value);
}

// Each lane's pair table[k & mask] (16-byte aligned), its first elements in first and its second ones in second.
inline void LoadPairs(const double (*table)[2], Int32s k, int mask, Doubles& first, Doubles& second)
{
    const Doubles pair0 = _mm_load_pd(table[_mm_cvtsi128_si32(k) & mask]);
    const Doubles pair1 = _mm_load_pd(table[_mm_cvtsi128_si32(_mm_srli_si128(k, 4)) & mask]);
    first = _mm_unpacklo_pd(pair0, pair1);
    second = _mm_unpackhi_pd(pair0, pair1);
}

// Each lane rounded to float, the doubleLanes floats stored at p.
inline void StoreAsFloats(float* p, Doubles value)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(p), _mm_cvtpd_ps(value));
}

} // namespace Sse2Lanes
} // namespace Hirsuvel
} // namespace Zantiv

#endif
