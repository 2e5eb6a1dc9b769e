// Strands blended from their guides into their own frames per second, as interpolation takes a groom's strands of 17
// points: 4,096 strands (in the cache), each from a few of 1,000 guides, four points to a register and eight (where
// the processor has AVX2). Argument 0: narrow (0) or wide (1) registers; argument 1: guides per strand.
#include "Private/GuideBlend.h"
#include "Private/Lanes/TargetFunctions.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace GuideBlendBench
{

namespace
{

using namespace Zantiv::Hirsuvel;

constexpr int GuideCount = 1000;
constexpr int StrandCount = 4096;
constexpr int PointCount = 17;

void BM_GuideBlend(benchmark::State& state)
{
    const LaneSet width = state.range(0) == 0 ? LaneSet::Sse2 : LaneSet::Avx2;
    if (width == LaneSet::Avx2 && !UsesAvx2())
    {
        state.SkipWithError("this processor has no AVX2");
        return;
    }
    const int perStrand = int(state.range(1));
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    const int rowLength = GuideRowLength(PointCount);
    std::vector<float> rows(std::size_t(GuideCount) * 3u * std::size_t(rowLength), 0.0f);
    for (float& value : rows)
    {
        value = coordinate(engine);
    }
    std::uniform_int_distribution<int> guide(0, GuideCount - 1);
    std::vector<GuideRows> strandGuides;
    std::vector<float> weights;
    for (int s = 0; s < StrandCount * perStrand; ++s)
    {
        const float* x = rows.data() + std::size_t(guide(engine)) * 3u * std::size_t(rowLength);
        strandGuides.push_back({x});
        weights.push_back(1.0f / float(perStrand));
    }
    const StrandTransform inverse =
        StrandTransform::LookAt(Vector3(0.3f, -1.2f, 2.5f), Vector3(0.48f, 0.6f, 0.64f), Vector3(0.0f, 1.0f, 0.0f));
    std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
    for (auto _ : state)
    {
        for (int s = 0; s < StrandCount; ++s)
        {
            BlendGuidesIntoFrame(strandGuides.data() + std::size_t(s) * perStrand,
                                 weights.data() + std::size_t(s) * perStrand, perStrand, inverse,
                                 points.data() + std::size_t(s) * PointCount, PointCount, width);
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount) * PointCount);
}
BENCHMARK(BM_GuideBlend)->ArgsProduct({{0, 1}, {3, 6}});

} // namespace

} // namespace GuideBlendBench
