// The 512-bit lane set as two of AVX2's 256-bit registers: sixteen floats or eight doubles to a value, with the names
// of Sse2Lanes.h (which says how lane kernels use them). The AVX-512 kernels' own code runs on it where the processor
// has AVX2 alone, lane for lane with the bits of Avx512Lanes.h, so that no 512-bit path goes untested there. Compiled
// for AVX2 without fused multiply-adds; called only from code of a target region (TargetFunctions.h) where UsesAvx2
// holds.
#pragma once

#include "Private/Lanes/Avx2Lanes.h"

#if defined(__x86_64__)

ZANTIV_BEGIN_AVX2_FUNCTIONS

namespace Zantiv
{
namespace Hirsuvel
{
namespace Avx2PairLanes
{

// Lanes 0 - 7 in low, 8 - 15 (or for doubles 4 - 7) in high.
struct Floats
{
    Avx2Lanes::Floats low;
    Avx2Lanes::Floats high;
};

struct Doubles
{
    Avx2Lanes::Doubles low;
    Avx2Lanes::Doubles high;
};

struct FloatMask
{
    Avx2Lanes::FloatMask low;
    Avx2Lanes::FloatMask high;
};

constexpr int floatLanes = 16;
constexpr int doubleLanes = 8;

// The lanes' operators, half by half.
#define ZANTIV_PAIR_OPERATOR(Result, Operand, op)                                                                      \
    inline Result operator op(const Operand& a, const Operand& b)                                                      \
    {                                                                                                                  \
        return {a.low op b.low, a.high op b.high};                                                                     \
    }
#define ZANTIV_PAIR_ARITHMETIC(Value)                                                                                  \
    ZANTIV_PAIR_OPERATOR(Value, Value, +)                                                                              \
    ZANTIV_PAIR_OPERATOR(Value, Value, -)                                                                              \
    ZANTIV_PAIR_OPERATOR(Value, Value, *)                                                                              \
    ZANTIV_PAIR_OPERATOR(Value, Value, /)                                                                              \
    inline Value& operator+=(Value& a, const Value& b)                                                                 \
    {                                                                                                                  \
        return a = a + b;                                                                                              \
    }                                                                                                                  \
    inline Value& operator-=(Value& a, const Value& b)                                                                 \
    {                                                                                                                  \
        return a = a - b;                                                                                              \
    }                                                                                                                  \
    inline Value& operator*=(Value& a, const Value& b)                                                                 \
    {                                                                                                                  \
        return a = a * b;                                                                                              \
    }                                                                                                                  \
    inline Value& operator/=(Value& a, const Value& b)                                                                 \
    {                                                                                                                  \
        return a = a / b;                                                                                              \
    }                                                                                                                  \
    inline Value operator-(const Value& a)                                                                             \
    {                                                                                                                  \
        return {-a.low, -a.high};                                                                                      \
    }

ZANTIV_PAIR_ARITHMETIC(Floats)
ZANTIV_PAIR_ARITHMETIC(Doubles)
ZANTIV_PAIR_OPERATOR(FloatMask, Floats, <)
ZANTIV_PAIR_OPERATOR(FloatMask, Floats, <=)
ZANTIV_PAIR_OPERATOR(FloatMask, Floats, >)
ZANTIV_PAIR_OPERATOR(FloatMask, Floats, >=)
ZANTIV_PAIR_OPERATOR(FloatMask, Floats, ==)
ZANTIV_PAIR_OPERATOR(FloatMask, Floats, !=)
ZANTIV_PAIR_OPERATOR(FloatMask, FloatMask, &)
ZANTIV_PAIR_OPERATOR(FloatMask, FloatMask, |)
ZANTIV_PAIR_OPERATOR(FloatMask, FloatMask, ^)

#undef ZANTIV_PAIR_ARITHMETIC
#undef ZANTIV_PAIR_OPERATOR

inline FloatMask operator~(const FloatMask& a)
{
    return {~a.low, ~a.high};
}

inline FloatMask& operator|=(FloatMask& a, const FloatMask& b)
{
    return a = a | b;
}

inline FloatMask& operator&=(FloatMask& a, const FloatMask& b)
{
    return a = a & b;
}

inline Floats Splat(float value)
{
    return {Avx2Lanes::Splat(value), Avx2Lanes::Splat(value)};
}

inline Doubles Splat(double value)
{
    return {Avx2Lanes::Splat(value), Avx2Lanes::Splat(value)};
}

inline Floats LoadFloats(const float* p)
{
    return {Avx2Lanes::LoadFloats(p), Avx2Lanes::LoadFloats(p + 8)};
}

inline void StoreFloats(float* p, const Floats& value)
{
    Avx2Lanes::StoreFloats(p, value.low);
    Avx2Lanes::StoreFloats(p + 8, value.high);
}

inline Doubles LoadDoubles(const double* p)
{
    return {Avx2Lanes::LoadDoubles(p), Avx2Lanes::LoadDoubles(p + 4)};
}

inline void StoreDoubles(double* p, const Doubles& value)
{
    Avx2Lanes::StoreDoubles(p, value.low);
    Avx2Lanes::StoreDoubles(p + 4, value.high);
}

inline Floats Sqrt(const Floats& value)
{
    return {Avx2Lanes::Sqrt(value.low), Avx2Lanes::Sqrt(value.high)};
}

inline Doubles Sqrt(const Doubles& value)
{
    return {Avx2Lanes::Sqrt(value.low), Avx2Lanes::Sqrt(value.high)};
}

inline Floats Select(const FloatMask& mask, const Floats& whenSet, const Floats& otherwise)
{
    return {Avx2Lanes::Select(mask.low, whenSet.low, otherwise.low),
            Avx2Lanes::Select(mask.high, whenSet.high, otherwise.high)};
}

inline FloatMask NoLanes()
{
    return {Avx2Lanes::NoLanes(), Avx2Lanes::NoLanes()};
}

inline int MaskBits(const FloatMask& mask)
{
    return Avx2Lanes::MaskBits(mask.low) | Avx2Lanes::MaskBits(mask.high) << 8;
}

inline Floats FirstLane(const Floats& value)
{
    const Avx2Lanes::Floats first = Avx2Lanes::FirstLane(value.low);
    return {first, first};
}

inline Doubles LowToDoubles(const Floats& value)
{
    return {Avx2Lanes::LowToDoubles(value.low), Avx2Lanes::HighToDoubles(value.low)};
}

inline Doubles HighToDoubles(const Floats& value)
{
    return {Avx2Lanes::LowToDoubles(value.high), Avx2Lanes::HighToDoubles(value.high)};
}

template <int Count, int Readable = Count>
inline void LoadColumns(const float* const* p, Floats (&columns)[Count])
{
    Avx2Lanes::Floats low[Count];
    Avx2Lanes::Floats high[Count];
    Avx2Lanes::LoadColumns<Count, Readable>(p, low);
    Avx2Lanes::LoadColumns<Count, Readable>(p + 8, high);
    for (int k = 0; k < Count; ++k)
    {
        columns[k] = {low[k], high[k]};
    }
}

template <int Count>
inline void StoreColumns(float* const* p, const Floats (&columns)[Count], int used)
{
    Avx2Lanes::Floats low[Count];
    Avx2Lanes::Floats high[Count];
    for (int k = 0; k < Count; ++k)
    {
        low[k] = columns[k].low;
        high[k] = columns[k].high;
    }
    Avx2Lanes::StoreColumns(p, low, used < 8 ? used : 8);
    if (used > 8)
    {
        Avx2Lanes::StoreColumns(p + 8, high, used - 8);
    }
}

inline void LoadPoints(const float* p, Floats& x, Floats& y, Floats& z)
{
    Avx2Lanes::LoadPoints(p, x.low, y.low, z.low);
    Avx2Lanes::LoadPoints(p + 24, x.high, y.high, z.high);
}

inline void StorePoints(float* p, const Floats& x, const Floats& y, const Floats& z)
{
    Avx2Lanes::StorePoints(p, x.low, y.low, z.low);
    Avx2Lanes::StorePoints(p + 24, x.high, y.high, z.high);
}

// Points 0 .. used - 1 of StorePoints (used below 16).
inline void StoreFirstPoints(float* p, const Floats& x, const Floats& y, const Floats& z, int used)
{
    if (used < 8)
    {
        Avx2Lanes::StoreFirstPoints(p, x.low, y.low, z.low, used);
        return;
    }
    Avx2Lanes::StorePoints(p, x.low, y.low, z.low);
    if (used > 8)
    {
        Avx2Lanes::StoreFirstPoints(p + 24, x.high, y.high, z.high, used - 8);
    }
}

struct Int32s
{
    Avx2Lanes::Int32s low;
    Avx2Lanes::Int32s high;
};

inline Int32s TruncateToInt32(const Doubles& value)
{
    return {Avx2Lanes::TruncateToInt32(value.low), Avx2Lanes::TruncateToInt32(value.high)};
}

inline Doubles ToDoubles(const Int32s& value)
{
    return {Avx2Lanes::ToDoubles(value.low), Avx2Lanes::ToDoubles(value.high)};
}

inline void LoadPairs(const double (*table)[2], const Int32s& k, int mask, Doubles& first, Doubles& second)
{
    Avx2Lanes::LoadPairs(table, k.low, mask, first.low, second.low);
    Avx2Lanes::LoadPairs(table, k.high, mask, first.high, second.high);
}

inline void StoreAsFloats(float* p, const Doubles& value)
{
    Avx2Lanes::StoreAsFloats(p, value.low);
    Avx2Lanes::StoreAsFloats(p + 4, value.high);
}

} // namespace Avx2PairLanes
} // namespace Hirsuvel
} // namespace Zantiv

ZANTIV_END_TARGET_FUNCTIONS

#endif
