#include "Private/NoiseGenerator.h"

#include "NativeTools/Random.h"
#include "Private/Lanes/Avx2Lanes.h"
#include "Private/Lanes/Avx2PairLanes.h"
#include "Private/Lanes/Avx512Lanes.h"
#include "Private/Lanes/Sse2Lanes.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices noiseChoices(NoiseGenerator<double>::laneSets);
} // namespace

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

} // namespace

#if defined(__x86_64__)
namespace Sse2Noise
{
using namespace Sse2Lanes;
#include "Private/NoiseGeneratorLanes.inc"
} // namespace Sse2Noise

ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace Avx2Noise
{
using namespace Avx2Lanes;
#include "Private/NoiseGeneratorLanes.inc"
} // namespace Avx2Noise

namespace Avx2PairNoise
{
using namespace Avx2PairLanes;
#include "Private/NoiseGeneratorLanes.inc"
} // namespace Avx2PairNoise
ZANTIV_END_TARGET_FUNCTIONS

ZANTIV_BEGIN_AVX512_FUNCTIONS
namespace Avx512Noise
{
using namespace Avx512Lanes;
#include "Private/NoiseGeneratorLanes.inc"
} // namespace Avx512Noise
ZANTIV_END_TARGET_FUNCTIONS
#endif

namespace
{
#if defined(__x86_64__)
// The points of one or two signals (valuesB null for one) that whole groups of the given set and the narrower ones
// take, and an odd last point of two signals; returns how many points of each signal it did.
int GetNoiseGroupsFrom(LaneSet set, const double (*cells)[2], const double* offsets, int count, double phaseA,
                       double phaseB, float* valuesA, float* valuesB)
{
    int i = 0;
    const auto take = [&](int (*groups)(const double(*)[2], const double*, int, double, double, float*, float*))
    {
        i += groups(cells, offsets + i, count - i, phaseA, phaseB, valuesA + i,
                    valuesB != nullptr ? valuesB + i : nullptr);
    };
    switch (set)
    {
    case LaneSet::Avx512:
        take(Avx512Noise::GetNoiseGroups);
        take(Avx2Noise::GetNoiseGroups);
        break;
    case LaneSet::Avx2Pair:
        take(Avx2PairNoise::GetNoiseGroups);
        [[fallthrough]];
    case LaneSet::Avx2:
        take(Avx2Noise::GetNoiseGroups);
        break;
    case LaneSet::Sse2:
        break;
    case LaneSet::One:
        return 0;
    }
    take(Sse2Noise::GetNoiseGroups);
    if (i < count && valuesB != nullptr)
    {
        Sse2Noise::GetNoiseOfBoth(cells, offsets[i], phaseA, phaseB, valuesA + i, valuesB + i);
        ++i;
    }
    return i;
}

// The phases of every offset's row that whole groups of the given set and the narrower ones take; returns how many
// phases of each row it did.
int GetNoiseAcrossFrom(LaneSet set, const double (*cells)[2], const double* offsets, int offsetCount,
                       const double* phases, int count, float* values, int stride)
{
    int k = 0;
    const auto take = [&](int (*groups)(const double(*)[2], const double*, int, const double*, int, int, float*, int))
    { k = groups(cells, offsets, offsetCount, phases, k, count, values, stride); };
    switch (set)
    {
    case LaneSet::Avx512:
        take(Avx512Noise::GetNoiseAcrossGroups);
        take(Avx2Noise::GetNoiseAcrossGroups);
        break;
    case LaneSet::Avx2Pair:
        take(Avx2PairNoise::GetNoiseAcrossGroups);
        [[fallthrough]];
    case LaneSet::Avx2:
        take(Avx2Noise::GetNoiseAcrossGroups);
        break;
    case LaneSet::Sse2:
        break;
    case LaneSet::One:
        return 0;
    }
    take(Sse2Noise::GetNoiseAcrossGroups);
    return k;
}
#endif

// The noise of many phases at each offset, a row of values (stride apart) per offset, in the lanes of the given set
// or phase by phase.
template <typename T>
void GetNoiseAcrossLanes(const T (*cells)[2], const T* offsets, int offsetCount, const T* phases, int phaseCount,
                         float* values, int stride, LaneSet lanes)
{
    int first = 0;
#if defined(__x86_64__)
    if constexpr (std::is_same_v<T, double>)
    {
        first =
            GetNoiseAcrossFrom(noiseChoices[lanes], cells, offsets, offsetCount, phases, phaseCount, values, stride);
    }
#endif
    static_cast<void>(lanes);
    for (int i = 0; i < offsetCount; ++i)
    {
        float* row = values + std::ptrdiff_t(i) * stride;
        for (int k = first; k < phaseCount; ++k)
        {
            row[k] = GetCellNoiseValue(cells, offsets[i] + phases[k]);
        }
    }
}

// The noise of one or two signals (valuesB null for one) in the lanes of the given set, or point by point.
template <typename T>
void GetNoiseLanes(const T (*cells)[2], const T* offsets, int count, T phaseA, T phaseB, float* valuesA, float* valuesB,
                   LaneSet lanes)
{
    int i = 0;
#if defined(__x86_64__)
    if constexpr (std::is_same_v<T, double>)
    {
        i = GetNoiseGroupsFrom(noiseChoices[lanes], cells, offsets, count, phaseA, phaseB, valuesA, valuesB);
    }
#endif
    static_cast<void>(lanes);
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
void NoiseGenerator<T>::GetValuesAt(const T* offsets, int count, T phase, float* values, LaneSet lanes) const
{
    GetNoiseLanes(cellGradients_, offsets, count, phase, phase, values, nullptr, lanes);
}

template <typename T>
void NoiseGenerator<T>::GetValuesAt(const T* offsets, int count, T phaseA, T phaseB, float* valuesA, float* valuesB,
                                    LaneSet lanes) const
{
    GetNoiseLanes(cellGradients_, offsets, count, phaseA, phaseB, valuesA, valuesB, lanes);
}

template <typename T>
void NoiseGenerator<T>::GetValuesAcrossPhases(const T* offsets, int offsetCount, const T* phases, int phaseCount,
                                              float* values, int stride, LaneSet lanes) const
{
    GetNoiseAcrossLanes(cellGradients_, offsets, offsetCount, phases, phaseCount, values, stride, lanes);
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
