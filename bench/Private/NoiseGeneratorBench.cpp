// Frizz's two noise signals along strands of 17 points, both in one call per strand, with each lane width: point by
// point (1), two points to a register (2), four (4, where the processor has AVX2) and eight (8, where it has
// AVX-512).
#include "Private/Lanes/TargetFunctions.h"
#include "Private/NoiseGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace NoiseGeneratorBench
{

namespace
{

using namespace Zantiv::Hirsuvel;

constexpr int StrandCount = 4096;
constexpr int PointCount = 17;

void BM_NoiseSignalPairsAlongStrands(benchmark::State& state)
{
    const int width = int(state.range(0));
    const LaneSet lanes = width == 8   ? LaneSet::Avx512
                          : width == 4 ? LaneSet::Avx2
                          : width == 2 ? LaneSet::Sse2
                                       : LaneSet::One;
    if ((width == 4 && !UsesAvx2()) || (width == 8 && !UsesAvx512()))
    {
        state.SkipWithError("the processor has no registers that wide");
        return;
    }
    const NoiseGenerator<double>& noise = NoiseGenerator<double>::GetInstance();
    std::vector<double> offsets;
    for (int i = 0; i < PointCount; ++i)
    {
        offsets.push_back(double(float(i) / float(PointCount - 1)));
    }
    std::vector<float> valuesA(std::size_t(StrandCount) * PointCount);
    std::vector<float> valuesB(valuesA.size());
    for (auto _ : state)
    {
        for (int s = 0; s < StrandCount; ++s)
        {
            const std::size_t first = std::size_t(s) * PointCount;
            noise.GetValuesAt(offsets.data(), PointCount, 0.1237 * double(s), 0.2719 * double(s) + 3.0, &valuesA[first],
                              &valuesB[first], lanes);
        }
        benchmark::DoNotOptimize(valuesA.data());
        benchmark::DoNotOptimize(valuesB.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(valuesA.size()) * 2);
}
BENCHMARK(BM_NoiseSignalPairsAlongStrands)->Arg(1)->Arg(2)->Arg(4)->Arg(8);

} // namespace

} // namespace NoiseGeneratorBench
