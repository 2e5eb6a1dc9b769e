#include "Private/NoiseGenerator.h"

#include "NativeTools/Random.h"
#include "Private/Lanes/TargetFunctions.h"

#include <cmath>
#include <type_traits>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The fixed seed of the noise tables: key values 1, 1, 0 and stream 1.
const RandomSeed& GetNoiseSeed()
{
    static const RandomSeed seed(1, 1, 0, 1);
    return seed;
}

// Draws a unit vector of n components the way the tables are drawn: fresh n-tuples of signed floats until the
// sum of their squares (single precision, summed in order) is at most 1, then each divided by the square root.
template <int N>
void DrawUnitVector(RandomEngine& engine, float (&out)[N])
{
    float sum = 0.0f;
    do
    {
        sum = 0.0f;
        for (int k = 0; k < N; ++k)
        {
            out[k] = engine.NextSignedFloat();
        }
        for (int k = 0; k < N; ++k)
        {
            sum += out[k] * out[k];
        }
    } while (sum > 1.0f);
    const float root = std::sqrt(sum);
    for (int k = 0; k < N; ++k)
    {
        out[k] = out[k] / root;
    }
}
// NoiseGenerator::GetValue(x) as a float, the same operations in the same order, with the gradients of x's cell
// read from the side-by-side table (NoiseGenerator::cellGradients_).
template <typename T>
float GetCellNoiseValue(const T (*cells)[2], T x)
{
    const T shifted = x + T(10000);
    const std::int32_t k = std::int32_t(shifted);
    const T f = shifted - T(k);
    const T* gradients = cells[k & (noiseGeneratorPeriod - 1)];
    const T u = f * gradients[0];
    const T v = (f - T(1)) * gradients[1];
    const T s = (T(3) - (f + f)) * (f * f);
    return float(u + (v - u) * s);
}

#if defined(__SSE2__)
// The pair steps are inlined everywhere: in the AVX2 path they are encoded as AVX too, which keeps the processor
// from switching between the two encodings.
#define ZANTIV_NOISE_PAIRS __attribute__((always_inline)) inline

// Two points to a register, lane by lane the operations of NoiseGenerator::GetValue in the same order, from x
// (offset plus phase); the two floats go to the low half of the result.
ZANTIV_NOISE_PAIRS __m128 GetNoisePair(const double (*cells)[2], __m128d x)
{
    const __m128d shifted = _mm_add_pd(x, _mm_set1_pd(10000.0));
    // Truncation, as the conversion to a 32-bit integer (out of range both give the same value).
    const __m128i k = _mm_cvttpd_epi32(shifted);
    const __m128d f = _mm_sub_pd(shifted, _mm_cvtepi32_pd(k));
    const int mask = noiseGeneratorPeriod - 1;
    const __m128d cell0 = _mm_load_pd(cells[_mm_cvtsi128_si32(k) & mask]);
    const __m128d cell1 = _mm_load_pd(cells[_mm_cvtsi128_si32(_mm_srli_si128(k, 4)) & mask]);
    const __m128d gradientA = _mm_unpacklo_pd(cell0, cell1);
    const __m128d gradientB = _mm_unpackhi_pd(cell0, cell1);
    const __m128d u = _mm_mul_pd(f, gradientA);
    const __m128d v = _mm_mul_pd(_mm_sub_pd(f, _mm_set1_pd(1.0)), gradientB);
    const __m128d s = _mm_mul_pd(_mm_sub_pd(_mm_set1_pd(3.0), _mm_add_pd(f, f)), _mm_mul_pd(f, f));
    return _mm_cvtpd_ps(_mm_add_pd(u, _mm_mul_pd(_mm_sub_pd(v, u), s)));
}

ZANTIV_NOISE_PAIRS void StoreNoisePair(float* values, __m128 pair)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(values), pair);
}

// The even part of count two points at a time for one phase, or for two when valuesB is given (its pairs between
// those of A); an odd last point of two phases goes in one pair. Returns how many points of each signal it did.
ZANTIV_NOISE_PAIRS int GetNoisePairs(const double (*cells)[2], const double* offsets, int count, double phaseA,
                                     double phaseB, float* valuesA, float* valuesB)
{
    const __m128d phasesA = _mm_set1_pd(phaseA);
    const __m128d phasesB = _mm_set1_pd(phaseB);
    int i = 0;
    for (; i + 2 <= count; i += 2)
    {
        const __m128d points = _mm_loadu_pd(offsets + i);
        StoreNoisePair(valuesA + i, GetNoisePair(cells, _mm_add_pd(points, phasesA)));
        if (valuesB != nullptr)
        {
            StoreNoisePair(valuesB + i, GetNoisePair(cells, _mm_add_pd(points, phasesB)));
        }
    }
    if (i < count && valuesB != nullptr)
    {
        const __m128d last = _mm_set1_pd(offsets[i]);
        alignas(16) float pair[4];
        _mm_store_ps(pair, GetNoisePair(cells, _mm_add_pd(last, _mm_set_pd(phaseB, phaseA))));
        valuesA[i] = pair[0];
        valuesB[i] = pair[1];
        ++i;
    }
    return i;
}
#endif

#if defined(__x86_64__)
// Four points to a register with AVX2, the same lane operations as GetNoisePair; no fused multiply-add is enabled,
// so every product and sum is rounded on its own.
#define ZANTIV_NOISE_QUADS __attribute__((target("avx2"), always_inline)) inline

ZANTIV_NOISE_QUADS __m128 GetNoiseQuad(const double (*cells)[2], __m256d x)
{
    const __m256d shifted = _mm256_add_pd(x, _mm256_set1_pd(10000.0));
    const __m128i k = _mm256_cvttpd_epi32(shifted);
    const __m256d f = _mm256_sub_pd(shifted, _mm256_cvtepi32_pd(k));
    // The cell numbers through memory: four extractions would queue on one execution port.
    alignas(16) std::int32_t a[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(a), _mm_and_si128(k, _mm_set1_epi32(noiseGeneratorPeriod - 1)));
    const __m128d cell0 = _mm_load_pd(cells[a[0]]);
    const __m128d cell1 = _mm_load_pd(cells[a[1]]);
    const __m128d cell2 = _mm_load_pd(cells[a[2]]);
    const __m128d cell3 = _mm_load_pd(cells[a[3]]);
    const __m256d cells02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(cell0), cell2, 1);
    const __m256d cells13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(cell1), cell3, 1);
    const __m256d gradientA = _mm256_unpacklo_pd(cells02, cells13);
    const __m256d gradientB = _mm256_unpackhi_pd(cells02, cells13);
    const __m256d u = _mm256_mul_pd(f, gradientA);
    const __m256d v = _mm256_mul_pd(_mm256_sub_pd(f, _mm256_set1_pd(1.0)), gradientB);
    const __m256d s = _mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(3.0), _mm256_add_pd(f, f)), _mm256_mul_pd(f, f));
    return _mm256_cvtpd_ps(_mm256_add_pd(u, _mm256_mul_pd(_mm256_sub_pd(v, u), s)));
}

// As GetNoisePairs four points at a time, and the points left over as GetNoisePairs takes them; returns how many
// points of each signal it did.
__attribute__((target("avx2"))) int GetNoiseQuads(const double (*cells)[2], const double* offsets, int count,
                                                  double phaseA, double phaseB, float* valuesA, float* valuesB)
{
    const __m256d phasesA = _mm256_set1_pd(phaseA);
    const __m256d phasesB = _mm256_set1_pd(phaseB);
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m256d points = _mm256_loadu_pd(offsets + i);
        _mm_storeu_ps(valuesA + i, GetNoiseQuad(cells, _mm256_add_pd(points, phasesA)));
        if (valuesB != nullptr)
        {
            _mm_storeu_ps(valuesB + i, GetNoiseQuad(cells, _mm256_add_pd(points, phasesB)));
        }
    }
    if (i == count)
    {
        return i;
    }
    return i + GetNoisePairs(cells, offsets + i, count - i, phaseA, phaseB, valuesA + i,
                             valuesB != nullptr ? valuesB + i : nullptr);
}

#undef ZANTIV_NOISE_QUADS

ZANTIV_BEGIN_AVX512_FUNCTIONS

// Eight points to a register with AVX-512, the same lane operations as GetNoisePair. The conversions and
// interleaves name their mask of all lanes: the unmasked forms of GCC's headers start from a self-initialised
// register, which its uninitialised-use check reports.
__attribute__((always_inline)) inline __m256 GetNoiseOctet(const double (*cells)[2], __m512d x)
{
    const __mmask8 all = 0xff;
    const __m512d shifted = _mm512_add_pd(x, _mm512_set1_pd(10000.0));
    const __m256i k = _mm512_maskz_cvttpd_epi32(all, shifted);
    const __m512d f = _mm512_sub_pd(shifted, _mm512_maskz_cvtepi32_pd(all, k));
    alignas(32) std::int32_t a[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(a), _mm256_and_si256(k, _mm256_set1_epi32(noiseGeneratorPeriod - 1)));
    // Cells 0, 2, 4, 6 in one register and 1, 3, 5, 7 in the other: their low and high halves, interleaved, are the
    // eight points' first and second gradients in order.
    __m512d even = _mm512_castpd128_pd512(_mm_load_pd(cells[a[0]]));
    __m512d odd = _mm512_castpd128_pd512(_mm_load_pd(cells[a[1]]));
    even = _mm512_insertf64x2(even, _mm_load_pd(cells[a[2]]), 1);
    odd = _mm512_insertf64x2(odd, _mm_load_pd(cells[a[3]]), 1);
    even = _mm512_insertf64x2(even, _mm_load_pd(cells[a[4]]), 2);
    odd = _mm512_insertf64x2(odd, _mm_load_pd(cells[a[5]]), 2);
    even = _mm512_insertf64x2(even, _mm_load_pd(cells[a[6]]), 3);
    odd = _mm512_insertf64x2(odd, _mm_load_pd(cells[a[7]]), 3);
    const __m512d gradientA = _mm512_maskz_unpacklo_pd(all, even, odd);
    const __m512d gradientB = _mm512_maskz_unpackhi_pd(all, even, odd);
    const __m512d u = _mm512_mul_pd(f, gradientA);
    const __m512d v = _mm512_mul_pd(_mm512_sub_pd(f, _mm512_set1_pd(1.0)), gradientB);
    const __m512d s = _mm512_mul_pd(_mm512_sub_pd(_mm512_set1_pd(3.0), _mm512_add_pd(f, f)), _mm512_mul_pd(f, f));
    return _mm512_maskz_cvtpd_ps(all, _mm512_add_pd(u, _mm512_mul_pd(_mm512_sub_pd(v, u), s)));
}

// The last points (fewer than eight) of one signal in one masked register: nothing is read or written past them.
int GetNoiseOctetTail(const double (*cells)[2], const double* offsets, int count, double phase, float* values)
{
    const __mmask8 used = __mmask8((1u << count) - 1u);
    const __m512d points = _mm512_maskz_loadu_pd(used, offsets);
    _mm256_mask_storeu_ps(values, used, GetNoiseOctet(cells, _mm512_add_pd(points, _mm512_set1_pd(phase))));
    return count;
}

// The last points (fewer than eight) of two signals: four points of both in one register (signal A in the low
// lanes, B in the high ones), then the rest as GetNoisePairs takes them (a register of eight for one to three
// points of each would do more lanes than it fills).
int GetNoiseOctetTails(const double (*cells)[2], const double* offsets, int count, double phaseA, double phaseB,
                       float* valuesA, float* valuesB)
{
    int i = 0;
    if (count >= 4)
    {
        const __mmask8 all = 0xff;
        const __m512d phases = _mm512_maskz_insertf64x4(all, _mm512_set1_pd(phaseA), _mm256_set1_pd(phaseB), 1);
        const __m256d points = _mm256_loadu_pd(offsets);
        const __m256 noise = GetNoiseOctet(cells, _mm512_add_pd(_mm512_maskz_broadcast_f64x4(all, points), phases));
        _mm_storeu_ps(valuesA, _mm256_castps256_ps128(noise));
        _mm_storeu_ps(valuesB, _mm256_extractf128_ps(noise, 1));
        i = 4;
    }
    if (i == count)
    {
        return i;
    }
    return i + GetNoisePairs(cells, offsets + i, count - i, phaseA, phaseB, valuesA + i, valuesB + i);
}

// As GetNoiseQuads eight points at a time; returns how many points of each signal it did (all of them).
int GetNoiseOctets(const double (*cells)[2], const double* offsets, int count, double phaseA, double phaseB,
                   float* valuesA, float* valuesB)
{
    const __m512d phasesA = _mm512_set1_pd(phaseA);
    const __m512d phasesB = _mm512_set1_pd(phaseB);
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m512d points = _mm512_loadu_pd(offsets + i);
        _mm256_storeu_ps(valuesA + i, GetNoiseOctet(cells, _mm512_add_pd(points, phasesA)));
        if (valuesB != nullptr)
        {
            _mm256_storeu_ps(valuesB + i, GetNoiseOctet(cells, _mm512_add_pd(points, phasesB)));
        }
    }
    if (i == count)
    {
        return i;
    }
    if (valuesB == nullptr)
    {
        return i + GetNoiseOctetTail(cells, offsets + i, count - i, phaseA, valuesA + i);
    }
    return i + GetNoiseOctetTails(cells, offsets + i, count - i, phaseA, phaseB, valuesA + i, valuesB + i);
}

ZANTIV_END_TARGET_FUNCTIONS

#endif
#if defined(__SSE2__)
#undef ZANTIV_NOISE_PAIRS
#endif

// Whether this processor runs lanes for T.
template <typename T>
bool HasNoiseLanes(typename NoiseGenerator<T>::Lanes lanes)
{
    using Lanes = typename NoiseGenerator<T>::Lanes;
    if (!std::is_same_v<T, double> || lanes == Lanes::One)
    {
        return lanes == Lanes::One;
    }
#if defined(__x86_64__)
    return lanes == Lanes::Two || (lanes == Lanes::Four && UsesAvx2()) ||
           (lanes == Lanes::Eight && UsesAvx512());
#elif defined(__SSE2__)
    return lanes == Lanes::Two;
#else
    return false;
#endif
}

// The noise of one or two signals (valuesB null for one) with the given lanes, which this processor runs.
template <typename T>
void GetNoiseLanes(const T (*cells)[2], const T* offsets, int count, T phaseA, T phaseB, float* valuesA, float* valuesB,
                   typename NoiseGenerator<T>::Lanes lanes)
{
    using Lanes = typename NoiseGenerator<T>::Lanes;
    int i = 0;
    if constexpr (std::is_same_v<T, double>)
    {
#if defined(__x86_64__)
        if (lanes == Lanes::Eight)
        {
            i = GetNoiseOctets(cells, offsets, count, phaseA, phaseB, valuesA, valuesB);
        }
        if (lanes == Lanes::Four)
        {
            i = GetNoiseQuads(cells, offsets, count, phaseA, phaseB, valuesA, valuesB);
        }
#endif
#if defined(__SSE2__)
        if (lanes == Lanes::Two)
        {
            i = GetNoisePairs(cells, offsets, count, phaseA, phaseB, valuesA, valuesB);
        }
#endif
    }
    for (; i < count; ++i)
    {
        valuesA[i] = GetCellNoiseValue(cells, offsets[i] + phaseA);
        if (valuesB != nullptr)
        {
            valuesB[i] = GetCellNoiseValue(cells, offsets[i] + phaseB);
        }
    }
}
} // namespace

template <typename T>
typename NoiseGenerator<T>::Lanes NoiseGenerator<T>::GetWidestLanes()
{
    static const Lanes widest = HasNoiseLanes<T>(Lanes::Eight)  ? Lanes::Eight
                                : HasNoiseLanes<T>(Lanes::Four) ? Lanes::Four
                                : HasNoiseLanes<T>(Lanes::Two)  ? Lanes::Two
                                                                : Lanes::One;
    return widest;
}

template <typename T>
void NoiseGenerator<T>::GetValuesAt(const T* offsets, int count, T phase, float* values) const
{
    GetNoiseLanes(cellGradients_, offsets, count, phase, phase, values, nullptr, GetWidestLanes());
}

template <typename T>
void NoiseGenerator<T>::GetValuesAt(const T* offsets, int count, T phase, float* values, Lanes lanes) const
{
    GetNoiseLanes(cellGradients_, offsets, count, phase, phase, values, nullptr,
                  HasNoiseLanes<T>(lanes) ? lanes : Lanes::One);
}

template <typename T>
void NoiseGenerator<T>::GetValuesAt(const T* offsets, int count, T phaseA, T phaseB, float* valuesA,
                                    float* valuesB) const
{
    GetNoiseLanes(cellGradients_, offsets, count, phaseA, phaseB, valuesA, valuesB, GetWidestLanes());
}

template <typename T>
void NoiseGenerator<T>::GetValuesAt(const T* offsets, int count, T phaseA, T phaseB, float* valuesA, float* valuesB,
                                    Lanes lanes) const
{
    GetNoiseLanes(cellGradients_, offsets, count, phaseA, phaseB, valuesA, valuesB,
                  HasNoiseLanes<T>(lanes) ? lanes : Lanes::One);
}

template <typename T>
const NoiseGenerator<T>& NoiseGenerator<T>::GetInstance()
{
    static const NoiseGenerator instance;
    return instance;
}

template <typename T>
NoiseGenerator<T>::NoiseGenerator()
{
    RandomEngine engine(GetNoiseSeed());
    for (int i = 0; i < noiseGeneratorPeriod; ++i)
    {
        permutation_[i] = i;
        gradients1_[i] = T(engine.NextSignedFloat());
        float two[2];
        DrawUnitVector(engine, two);
        gradients2_[i][0] = T(two[0]);
        gradients2_[i][1] = T(two[1]);
        // The three- and four-dimensional vectors are not used by any evaluation, but their draws decide every
        // later gradient and the shuffle.
        float three[3];
        DrawUnitVector(engine, three);
        float four[4];
        DrawUnitVector(engine, four);
    }
    // Every draw may land anywhere in the table, not only below k.
    UniformIntDistribution distribution(engine, noiseGeneratorPeriod);
    for (int k = noiseGeneratorPeriod - 1; k >= 1; --k)
    {
        const int j = int(distribution());
        std::swap(permutation_[k], permutation_[j]);
    }
    for (int k = 0; k < noiseGeneratorPeriod + 2; ++k)
    {
        permutation_[noiseGeneratorPeriod + k] = permutation_[k];
    }
    for (int a = 0; a < noiseGeneratorPeriod; ++a)
    {
        cellGradients_[a][0] = gradients1_[permutation_[a]];
        cellGradients_[a][1] = gradients1_[permutation_[(a + 1) & (noiseGeneratorPeriod - 1)]];
    }
}

template class NoiseGenerator<float>;
template class NoiseGenerator<double>;

} // namespace Hirsuvel
} // namespace Zantiv
