#include "Private/NoiseGenerator.h"

#include "NativeTools/Random.h"

#include <cmath>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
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
#if defined(__SSE2__)
// The one-dimensional value of NoiseGenerator::GetValue at offsets[i] + phase for pairs of points, two lanes of
// double with the same operations in the same order; returns how many points it did (the even part of count).
int GetNoiseValuePairs(const std::int32_t* permutation, const double* gradients, const double* offsets, int count,
                       double phase, float* values)
{
    const __m128d shift = _mm_set1_pd(10000.0);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d three = _mm_set1_pd(3.0);
    const __m128d phases = _mm_set1_pd(phase);
    const int mask = noiseGeneratorPeriod - 1;
    int i = 0;
    for (; i + 2 <= count; i += 2)
    {
        const __m128d shifted = _mm_add_pd(_mm_add_pd(_mm_loadu_pd(offsets + i), phases), shift);
        // Truncation, as the conversion to a 32-bit integer (out of range both give the same value).
        const __m128i k = _mm_cvttpd_epi32(shifted);
        const __m128d f = _mm_sub_pd(shifted, _mm_cvtepi32_pd(k));
        const int a0 = _mm_cvtsi128_si32(k) & mask;
        const int a1 = _mm_cvtsi128_si32(_mm_srli_si128(k, 4)) & mask;
        const __m128d gradientA = _mm_set_pd(gradients[permutation[a1]], gradients[permutation[a0]]);
        const __m128d gradientB =
            _mm_set_pd(gradients[permutation[(a1 + 1) & mask]], gradients[permutation[(a0 + 1) & mask]]);
        const __m128d u = _mm_mul_pd(f, gradientA);
        const __m128d v = _mm_mul_pd(_mm_sub_pd(f, one), gradientB);
        const __m128d s = _mm_mul_pd(_mm_sub_pd(three, _mm_add_pd(f, f)), _mm_mul_pd(f, f));
        const __m128d value = _mm_add_pd(u, _mm_mul_pd(_mm_sub_pd(v, u), s));
        _mm_storel_pi(reinterpret_cast<__m64*>(values + i), _mm_cvtpd_ps(value));
    }
    return i;
}
#endif
} // namespace

template <typename T>
void NoiseGenerator<T>::GetValuesAt(const T* offsets, int count, T phase, float* values) const
{
    int i = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<T, double>)
    {
        i = GetNoiseValuePairs(permutation_, gradients1_, offsets, count, phase, values);
    }
#endif
    for (; i < count; ++i)
    {
        values[i] = float(GetValue(offsets[i] + phase));
    }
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
}

template class NoiseGenerator<float>;
template class NoiseGenerator<double>;

} // namespace Hirsuvel
} // namespace Zantiv
