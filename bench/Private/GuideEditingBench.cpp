// Benchmarks of guide editing: replaying a recorded edit (a shape change on every guide) onto 100k guides of 20
// points, and moving guides after external guides (adopt external guides) in points per second.
#include "Private/GuideEditing/GuidesDelta.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/Operators/Strands/AdoptExternalGuides.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace GuideEditingBench
{

using namespace Zantiv::Hirsuvel;

namespace
{
class BenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

// count strands of n points along +Y on a square grid, ids on, stored in strand space.
std::unique_ptr<BenchHair> MakeGuides(int count, int n, float spacing, float lift)
{
    auto hair = std::make_unique<BenchHair>();
    hair->SetUsesStrandTopology(true);
    hair->SetUsesStrandIds(true);
    hair->SetStrandCount(count);
    hair->SetVertexCount(count * n);
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(count));
    std::vector<Vector3> points(static_cast<std::size_t>(count) * std::size_t(n));
    const int side = 317;
    for (int s = 0; s < count; ++s)
    {
        topologies[std::size_t(s)] = StrandTopology{s * n, n};
        for (int p = 0; p < n; ++p)
        {
            points[std::size_t(s * n + p)] =
                Vector3(float(s % side) * spacing, lift + 0.1f * float(p), float(s / side) * spacing);
        }
    }
    std::vector<unsigned> ids(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s)
    {
        ids[std::size_t(s)] = unsigned(s);
    }
    hair->SetStrandIds(0, count, ids.data());
    hair->SetStrandTopologies(0, count, topologies.data());
    hair->SetVertices(0, int(points.size()), points.data(), CoordinateSpace_Strand);
    return hair;
}

void BM_GuidesDeltaApply(benchmark::State& state)
{
    constexpr int GuideCount = 100000;
    constexpr int PointCount = 20;
    static const std::unique_ptr<BenchHair> source = MakeGuides(GuideCount, PointCount, 1.0f, 0.0f);
    GuidesDelta delta;
    std::vector<Vector3> offsets(PointCount);
    for (int p = 0; p < PointCount; ++p)
    {
        offsets[std::size_t(p)] = Vector3(0.01f * float(p), 0.0f, 0.0f);
    }
    for (int s = 0; s < GuideCount; ++s)
    {
        delta.AddShapeChange(s, offsets.data(), PointCount, nullptr);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        auto guides = std::make_unique<BenchHair>();
        guides->CopyFrom(*source, true, true, true, true, true);
        state.ResumeTiming();
        delta.Apply(*guides, nullptr);
        benchmark::ClobberMemory();
        state.PauseTiming();
        Vector3 tip;
        guides->GetStrandPoints(GuideCount - 1, PointCount - 1, 1, &tip, CoordinateSpace_Strand);
        if (!(tip[0] > 0.1f))
        {
            state.SkipWithError("the edit was not applied");
        }
        state.ResumeTiming();
        state.PauseTiming();
        guides.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(GuideCount));
}
BENCHMARK(BM_GuidesDeltaApply)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100k guides of 20 points bound to 10k external guides of 20 points that moved. Items are points.
void BM_AdoptExternalGuides(benchmark::State& state)
{
    constexpr int GuideCount = 100000;
    constexpr int PointCount = 20;
    static const std::unique_ptr<BenchHair> source = MakeGuides(GuideCount, PointCount, 1.0f, 0.0f);
    static const std::unique_ptr<BenchHair> reference = MakeGuides(10000, PointCount, 3.17f, 0.0f);
    static const std::unique_ptr<BenchHair> control = MakeGuides(10000, PointCount, 3.17f, 0.5f);
    AdoptExternalGuides adopt;
    {
        auto guides = std::make_unique<BenchHair>();
        guides->CopyFrom(*source, true, true, true, true, true);
        adopt.CreateBindings(*guides, *reference, *control, StrandTransform::Identity());
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        auto guides = std::make_unique<BenchHair>();
        guides->CopyFrom(*source, true, true, true, true, true);
        state.ResumeTiming();
        adopt.Apply(*guides, *control, nullptr, StrandTransform::Identity());
        benchmark::ClobberMemory();
        state.PauseTiming();
        guides.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(GuideCount) * PointCount);
}
BENCHMARK(BM_AdoptExternalGuides)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace GuideEditingBench
