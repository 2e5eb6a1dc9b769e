// Benchmark of the hair simulator over the simulation library: one frame of strands hanging from held roots (the
// dynamics node's defaults: 10 sub-steps of 5 iterations, gravity, holder position 0.15), with the library and its
// stand-in engine from the bin folder. The frame includes refreshing the roots from the hair and writing the
// simulated points back; the library's step alone on the same geometry is measured beside it.
#include "Plugins/Hirsuvel/Private/PriskHairSimulator.h"
#include "Plugins/Prisk/Public/IModel.h"
#include "bench/Plugins/PluginBenchHair.h"

#include "NativeTools/StringTools.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace PriskHairSimulatorBench
{

using namespace Zantiv::Hirsuvel;
using PluginBenchHair::BenchHair;
using Zantiv::Plugins::Hirsuvel::PriskHairSimulator;

namespace
{

constexpr int PointsPerStrand = 20;
constexpr double Frame = 1.0 / 24.0;

/// strandCount horizontal strands of 20 points 0.5 apart along +X, on a grid of roots 1 apart.
std::unique_ptr<BenchHair> MakeHair(int strandCount)
{
    auto hair = std::make_unique<BenchHair>();
    hair->SetUsesStrandTopology(true);
    hair->SetStrandCount(strandCount);
    hair->SetVertexCount(strandCount * PointsPerStrand);
    std::vector<StrandTopology> topologies;
    std::vector<Vector3> points;
    for (int s = 0; s < strandCount; ++s)
    {
        topologies.push_back(StrandTopology{s * PointsPerStrand, PointsPerStrand});
        for (int p = 0; p < PointsPerStrand; ++p)
        {
            points.emplace_back(float(s % 100) + 0.5f * float(p), 0.0f, float(s / 100));
        }
    }
    hair->SetStrandTopologies(0, strandCount, topologies.data());
    hair->SetVertices(0, int(points.size()), points.data(), CoordinateSpace_Object);
    return hair;
}

/// A started simulator of the hair with the dynamics node's default settings.
std::unique_ptr<PriskHairSimulator> StartSimulator(BenchHair& hair)
{
    auto simulator = std::make_unique<PriskHairSimulator>(Zantiv::ToWideString(HV_PRISK_BIN_DIR));
    simulator->SetBaseMesh(std::make_shared<AnimatedPolygonMesh>());
    simulator->SetIntParameter(4, 10);
    simulator->SetIntParameter(5, 5);
    simulator->SetFloatParameter(8, -998.0f);
    simulator->SetHair(&hair);
    simulator->Start(0.0);
    return simulator;
}

} // namespace

static void BM_DynamicsFrame(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)));
    const std::unique_ptr<PriskHairSimulator> simulator = StartSimulator(*hair);
    if (!simulator->IsStarted())
    {
        state.SkipWithError("the simulation library did not start");
        return;
    }
    double time = 0.0;
    for (auto _ : state)
    {
        simulator->Step(time, time + Frame);
        time += Frame;
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0) * PointsPerStrand);
}
BENCHMARK(BM_DynamicsFrame)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LibraryStepOnly(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)));
    const std::unique_ptr<PriskHairSimulator> simulator = StartSimulator(*hair);
    if (!simulator->IsStarted())
    {
        state.SkipWithError("the simulation library did not start");
        return;
    }
    double time = 0.0;
    for (auto _ : state)
    {
        simulator->GetModel()->Step(time, time + Frame, true);
        time += Frame;
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0) * PointsPerStrand);
}
BENCHMARK(BM_LibraryStepOnly)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace PriskHairSimulatorBench
