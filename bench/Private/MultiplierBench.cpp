// Benchmark of the multiplier: output points per second, three twisted copies per strand.
#include "Private/Hair/CommonHairSA.h"
#include "Private/Operators/Strands/Multiplier.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace MultiplierBench
{

using namespace Zantiv::Hirsuvel;

namespace
{

class MultiplierBenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new MultiplierBenchHair(); }
};

constexpr int PointsPerStrand = 16;

void BM_MultiplierPoints(benchmark::State& state)
{
    const int strandCount = int(state.range(0));
    MultiplierBenchHair source;
    source.SetUsesStrandIds(true);
    source.SetUsesStrandTopology(false);
    source.SetGlobalStrandPointCount(PointsPerStrand);
    source.SetVertexCount(strandCount * PointsPerStrand);
    std::vector<Vector3> points(static_cast<std::size_t>(strandCount) * PointsPerStrand);
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    for (int s = 0; s < strandCount; ++s)
    {
        ids[std::size_t(s)] = unsigned(s) * 7u + 3u;
        for (int p = 0; p < PointsPerStrand; ++p)
        {
            const float t = float(p) / float(PointsPerStrand - 1);
            points[std::size_t(s * PointsPerStrand + p)] =
                Vector3(float(s % 100) + 0.3f * std::sin(3.0f * t), float(s / 100), 8.0f * t);
        }
    }
    source.SetVertices(0, int(points.size()), points.data(), source.GetCoordinateSpace());
    source.SetStrandIds(0, strandCount, ids.data());

    MultiplierBenchHair target;
    Multiplier multiplier;
    multiplier.SetFloat(Multiplier::Parameter_Twist, 1.0f);
    multiplier.SetFloat(Multiplier::Parameter_ShiftTip, 0.5f);
    for (auto _ : state)
    {
        multiplier.Apply(source, target, nullptr);
        benchmark::DoNotOptimize(target.GetVertexCount());
    }
    state.counters["points/s"] =
        benchmark::Counter(double(target.GetVertexCount()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_MultiplierPoints)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace MultiplierBench
