// NoiseGenerator: the system's smooth pseudo-random function, a lattice gradient noise that is 0 at every integer
// lattice point, blends the gradients of the surrounding lattice points with 3t^2 - 2t^3 and repeats every 512
// units along each axis. Its tables come from a fixed seed, so every process, thread and run sees the same noise.
// The curl operator reads the two-dimensional value of the float instance, the frizz operator the
// one-dimensional value of the double instance.
#pragma once

#include "Private/Lanes/LaneSet.h"

#include <cstdint>
#include <type_traits>

namespace Zantiv
{
namespace Hirsuvel
{

// The lattice size and period of the noise.
inline constexpr int noiseGeneratorPeriod = 512;

// One instance per instantiation and process, built on its first GetInstance (thread-safe; later callers wait)
// and only read afterwards, so evaluations run on any number of threads without locks. Both instantiations make
// the same draws and hold the same permutation and the same gradient values (the double ones widened from
// float). Evaluations allocate nothing and never fail; inputs for which x + 10000 leaves the 32-bit integer
// range have no meaningful value.
template <typename T>
class NoiseGenerator
{
public:
    static const NoiseGenerator& GetInstance();

    // The one-dimensional noise at x, all arithmetic in T. Within [-0.5, 0.5].
    T GetValue(T x) const
    {
        const T shifted = x + T(10000);
        const std::int32_t k = std::int32_t(shifted);
        const T f = shifted - T(k);
        const std::int32_t a = k & (noiseGeneratorPeriod - 1);
        const std::int32_t b = (a + 1) & (noiseGeneratorPeriod - 1);
        const T u = f * gradients1_[permutation_[a]];
        const T v = (f - T(1)) * gradients1_[permutation_[b]];
        const T s = (T(3) - (f + f)) * (f * f);
        return u + (v - u) * s;
    }

    // The lane sets an evaluation of many points has: those of the double instance; the float one evaluates point
    // by point.
    static constexpr unsigned laneSets = std::is_same_v<T, double> ? allLaneSets : 0u;

    // values[i] = float(GetValue(offsets[i] + phase)) for every i below count, bit for bit, whole groups of points
    // in the lanes of the given set (or the widest below it that runs here; by default the widest), the rest in
    // narrower ones.
    void GetValuesAt(const T* offsets, int count, T phase, float* values, LaneSet lanes = widestLaneSet) const;
    // The same for two signals along the same offsets in one sweep: valuesA from phaseA, valuesB from phaseB.
    void GetValuesAt(const T* offsets, int count, T phaseA, T phaseB, float* valuesA, float* valuesB,
                     LaneSet lanes = widestLaneSet) const;
    // Many signals along the same offsets, one phase each, as frizz takes a batch of strands point by point:
    // values[i * stride + k] = float(GetValue(offsets[i] + phases[k])) for every i below offsetCount and k below
    // phaseCount, bit for bit, each row's phases in whole groups in the lanes of the given set (as above), the rest
    // one by one. Nothing else of values is written; stride must be at least phaseCount.
    void GetValuesAcrossPhases(const T* offsets, int offsetCount, const T* phases, int phaseCount, float* values,
                               int stride, LaneSet lanes = widestLaneSet) const;

    // The two-dimensional noise at (x, y), all arithmetic in T.
    T GetValue(T x, T y) const
    {
        const T shiftedX = x + T(10000);
        const T shiftedY = y + T(10000);
        const std::int32_t i = std::int32_t(shiftedX);
        const std::int32_t j = std::int32_t(shiftedY);
        const T fx = shiftedX - T(i);
        const T fy = shiftedY - T(j);
        const std::int32_t a = permutation_[i & (noiseGeneratorPeriod - 1)];
        const std::int32_t b = permutation_[(i + 1) & (noiseGeneratorPeriod - 1)];
        const std::int32_t j0 = j & (noiseGeneratorPeriod - 1);
        const std::int32_t j1 = (j0 + 1) & (noiseGeneratorPeriod - 1);
        const T* g00 = gradients2_[permutation_[a + j0]];
        const T* g10 = gradients2_[permutation_[b + j0]];
        const T* g01 = gradients2_[permutation_[a + j1]];
        const T* g11 = gradients2_[permutation_[b + j1]];
        const T fx1 = fx - T(1);
        const T fy1 = fy - T(1);
        const T d00 = fx * g00[0] + fy * g00[1];
        const T d10 = fx1 * g10[0] + fy * g10[1];
        const T d01 = fx * g01[0] + fy1 * g01[1];
        const T d11 = fx1 * g11[0] + fy1 * g11[1];
        const T sx = (T(3) - (fx + fx)) * (fx * fx);
        const T sy = (T(3) - (fy + fy)) * (fy * fy);
        const T r0 = d00 + (d10 - d00) * sx;
        const T r1 = d01 + (d11 - d01) * sx;
        return r0 + (r1 - r0) * sy;
    }

    // The tables, for checks.
    const std::int32_t* GetPermutation() const { return permutation_; }
    const T* GetGradients1() const { return gradients1_; }
    const T (*GetGradients2() const)[2] { return gradients2_; }

private:
    NoiseGenerator();
    NoiseGenerator(const NoiseGenerator&) = delete;
    NoiseGenerator& operator=(const NoiseGenerator&) = delete;

    // Entries 512 .. 1025 repeat entries 0 .. 513, so the sum of two indices below 512 needs no further wrap.
    std::int32_t permutation_[2 * noiseGeneratorPeriod + 2];
    // The one-dimensional gradients of lattice point a and of the one after it, side by side:
    // {gradients1_[permutation_[a]], gradients1_[permutation_[(a + 1) % 512]]}, so that a point's two gradients
    // come in one read.
    alignas(16) T cellGradients_[noiseGeneratorPeriod][2];
    T gradients1_[noiseGeneratorPeriod];
    T gradients2_[noiseGeneratorPeriod][2];
};

extern template class NoiseGenerator<float>;
extern template class NoiseGenerator<double>;

} // namespace Hirsuvel
} // namespace Zantiv
