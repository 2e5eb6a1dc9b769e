// Benchmarks of the operators that reshape or rebuild a whole hair: normalize (grid and nearest strands), scatter
// (placed references, separated, adopted shape), symmetry, propagation of side strands and animation cache
// playback, on hairs of 20k strands of 16 points. Items are input points.
#include "Private/Hair/CommonHairSA.h"
#include "Private/Operators/Strands/HairAnimationCache.h"
#include "Private/Operators/Strands/NormalizeStrands.h"
#include "Private/Operators/Strands/Propagator.h"
#include "Private/Operators/Strands/Scatter.h"
#include "Private/Operators/Strands/Symmetry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace ReshapingOperatorsBench
{

using namespace Zantiv::Hirsuvel;

namespace
{
class BenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

constexpr int StrandCount = 20000;
constexpr int PointsPerStrand = 16;

// Strands on a 141 x 142 grid of roots spaced 1 apart in x-z, growing along +Y with a bend that changes with the
// strand (phase) and with time, ids on, stored in strand space with identity transforms.
std::unique_ptr<BenchHair> MakeHair(int strandCount, int pointsPerStrand, float time)
{
    auto result = std::make_unique<BenchHair>();
    result->SetUsesStrandTopology(true);
    result->SetHasStrandToObjectTransforms(true);
    result->SetUsesStrandIds(true);
    result->SetStrandCount(strandCount);
    result->SetVertexCount(strandCount * pointsPerStrand);
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(strandCount));
    std::vector<StrandTransform> transforms(static_cast<std::size_t>(strandCount), StrandTransform::Identity());
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    std::vector<Vector3> points(static_cast<std::size_t>(strandCount) * std::size_t(pointsPerStrand));
    for (int s = 0; s < strandCount; ++s)
    {
        topologies[std::size_t(s)] = StrandTopology{s * pointsPerStrand, pointsPerStrand};
        ids[std::size_t(s)] = unsigned(s) * 5u + 1u;
        const float x = float(s % 141);
        const float z = float(s / 141);
        const float phase = 0.37f * float(s) + time;
        for (int p = 0; p < pointsPerStrand; ++p)
        {
            points[std::size_t(s * pointsPerStrand + p)] = Vector3(
                x + 0.05f * float(p) * std::cos(phase), 0.5f * float(p), z + 0.05f * float(p) * std::sin(phase));
        }
    }
    result->SetStrandTopologies(0, strandCount, topologies.data());
    result->SetStrandToObjectTransforms(0, strandCount, transforms.data());
    result->SetStrandIds(0, strandCount, ids.data());
    result->SetVertices(0, int(points.size()), points.data(), CoordinateSpace_Strand);
    return result;
}

const BenchHair& GetSourceHair()
{
    static const std::unique_ptr<BenchHair> hair = MakeHair(StrandCount, PointsPerStrand, 0.0f);
    return *hair;
}

// Runs apply on a fresh copy of the source hair per iteration (the copy shares the arrays, as in a node).
template <typename Apply>
void RunOnCopy(benchmark::State& state, Apply apply)
{
    const BenchHair& source = GetSourceHair();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto hair = std::make_unique<BenchHair>();
        hair->CopyFrom(source, true, true, true, true, true);
        state.ResumeTiming();
        apply(*hair);
        benchmark::ClobberMemory();
        state.PauseTiming();
        hair.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount) * PointsPerStrand);
}

void BM_NormalizeGrid(benchmark::State& state)
{
    RunOnCopy(state,
              [](IHair& hair)
              {
                  NormalizeStrands normalize;
                  normalize.SetInt(NormalizeStrands::Resolution, 64);
                  normalize.SetFloat(NormalizeStrands::Amount, 0.6f);
                  bool changed = false;
                  benchmark::DoNotOptimize(normalize.Apply(hair, nullptr, changed));
              });
}
BENCHMARK(BM_NormalizeGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NormalizeNearest(benchmark::State& state)
{
    RunOnCopy(state,
              [](IHair& hair)
              {
                  NormalizeStrands normalize;
                  normalize.SetInt(NormalizeStrands::Version, 1);
                  normalize.SetFloat(NormalizeStrands::Radius, 0.05f);
                  normalize.SetInt(NormalizeStrands::NearestCount, 8);
                  bool changed = false;
                  benchmark::DoNotOptimize(normalize.Apply(hair, nullptr, changed));
              });
}
BENCHMARK(BM_NormalizeNearest)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scatter of the source hair with two small references (3 and 5 strands), each input strand replaced by one of
// them. Arg: the output shape method.
void BM_Scatter(benchmark::State& state)
{
    const BenchHair& input = GetSourceHair();
    static const std::unique_ptr<BenchHair> first = MakeHair(3, 8, 1.0f);
    static const std::unique_ptr<BenchHair> second = MakeHair(5, 6, 2.0f);
    const std::vector<const IHair*> references = {first.get(), second.get()};
    for (auto _ : state)
    {
        Scatter scatter;
        scatter.SetInt(Scatter::OutputShapeMethodParameter, int(state.range(0)));
        BenchHair output;
        benchmark::DoNotOptimize(scatter.Apply(input, references, output, nullptr));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount) * PointsPerStrand);
}
BENCHMARK(BM_Scatter)
    ->Arg(Scatter::Reference)
    ->Arg(Scatter::Input)
    ->Arg(Scatter::AdoptInputShape)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Symmetry(benchmark::State& state)
{
    const BenchHair& input = GetSourceHair();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto source = std::make_unique<BenchHair>();
        source->CopyFrom(input, true, true, true, true, true);
        auto output = std::make_unique<BenchHair>();
        output->CopyFrom(input, true, true, true, true, true);
        state.ResumeTiming();
        Symmetry symmetry;
        symmetry.symmetryDirection = StrandTransform::Identity();
        symmetry.Apply(*source, *output, nullptr, true);
        benchmark::ClobberMemory();
        state.PauseTiming();
        source.reset();
        output.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount) * PointsPerStrand);
}
BENCHMARK(BM_Symmetry)->Unit(benchmark::kMillisecond)->UseRealTime();

// Side strands on every strand of the source hair at the default settings.
void BM_Propagator(benchmark::State& state)
{
    RunOnCopy(state,
              [](IHair& hair)
              {
                  Propagator propagator;
                  propagator.SetInt(Propagator::OperatorIdParameter, 0);
                  propagator.SetInt(Propagator::Count, 5);
                  propagator.Apply(hair, nullptr);
              });
}
BENCHMARK(BM_Propagator)->Unit(benchmark::kMillisecond)->UseRealTime();

// Playback of a cache of three samples onto a copy of the source hair at a time between samples, the mapping
// (by id) built once before timing.
void BM_CachePlayback(benchmark::State& state)
{
    HairAnimationCache cache;
    for (int f = 0; f < 3; ++f)
    {
        std::unique_ptr<BenchHair> sample = MakeHair(StrandCount, PointsPerStrand, float(f));
        cache.AddSample(float(f), *sample);
    }
    cache.SetFloat(HairAnimationCache::Parameter_ApplyAmount, 0.7f);
    HairAnimationCache::TargetHairSampleMapping mapping;
    {
        auto warm = std::make_unique<BenchHair>();
        warm->CopyFrom(GetSourceHair(), true, true, true, true, true);
        cache.Evaluate(0.5f, *warm, mapping, nullptr, 1.0f);
    }
    RunOnCopy(state,
              [&](IHair& hair) { benchmark::DoNotOptimize(cache.Evaluate(1.3f, hair, mapping, nullptr, 1.0f)); });
}
BENCHMARK(BM_CachePlayback)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace ReshapingOperatorsBench
