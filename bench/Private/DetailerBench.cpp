// Benchmarks of the detail operator: input points resampled per second, evenly and by angle threshold.
#include "Private/Hair/CommonHairSA.h"
#include "Private/Operators/Strands/Detailer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace DetailerBench
{

using namespace Zantiv::Hirsuvel;

namespace
{

class DetailBenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new DetailBenchHair(); }
};

constexpr int InputPoints = 32;

// strandCount wavy strands of 32 points, one global point count.
void FillWavyHair(IHair& hair, int strandCount)
{
    hair.SetUsesStrandTopology(false);
    hair.SetGlobalStrandPointCount(InputPoints);
    hair.SetVertexCount(strandCount * InputPoints);
    std::vector<Vector3> points(static_cast<std::size_t>(strandCount) * InputPoints);
    for (int s = 0; s < strandCount; ++s)
    {
        for (int p = 0; p < InputPoints; ++p)
        {
            const float t = float(p) / float(InputPoints - 1);
            points[std::size_t(s * InputPoints + p)] =
                Vector3(float(s % 100) + 0.3f * std::sin(6.0f * t + float(s)), 0.3f * std::cos(5.0f * t), 10.0f * t);
        }
    }
    hair.SetVertices(0, int(points.size()), points.data(), hair.GetCoordinateSpace());
}

void RunDetail(benchmark::State& state, bool byThreshold)
{
    const int strandCount = int(state.range(0));
    DetailBenchHair input;
    FillWavyHair(input, strandCount);
    DetailBenchHair output;
    for (auto _ : state)
    {
        Detailer detailer;
        detailer.SetHairs(&input, &output);
        detailer.SetPointCount(16);
        detailer.sampleByThreshold = byThreshold;
        detailer.Apply(nullptr);
        benchmark::DoNotOptimize(output.GetVertexCount());
    }
    state.counters["points/s"] =
        benchmark::Counter(double(strandCount) * InputPoints, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DetailUniform(benchmark::State& state)
{
    RunDetail(state, false);
}

void BM_DetailByAngle(benchmark::State& state)
{
    RunDetail(state, true);
}

} // namespace

BENCHMARK(BM_DetailUniform)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DetailByAngle)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace DetailerBench
