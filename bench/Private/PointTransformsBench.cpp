// Strand points mapped by their strands' frames per second, 100,000 strands of 17 points as the groom stack converts
// them between spaces: point by point, and in four- and eight-point groups (eight where the processor has AVX2), on
// strands in the cache and streamed from memory; and strands taken into strand space, frames inverted first.
#include "Private/Frames/PointTransforms.h"
#include "Private/Hair/Utilities.h"
#include "Private/Lanes/TargetFunctions.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace PointTransformsBench
{

namespace
{

using namespace Zantiv::Hirsuvel;

constexpr int StrandCount = 100000;
constexpr int PointCount = 17;

struct Strands
{
    std::vector<Vector3> points;
    std::vector<StrandTransform> frames;
};

const Strands& MakeStrands()
{
    static const Strands strands = []
    {
        std::mt19937 engine(5);
        std::normal_distribution<float> normal(0.0f, 1.0f);
        Strands result;
        for (int s = 0; s < StrandCount; ++s)
        {
            Vector3 direction(normal(engine), normal(engine), normal(engine));
            direction.Normalize();
            result.frames.push_back(StrandTransform::LookAt(Vector3(normal(engine), normal(engine), normal(engine)),
                                                            direction, Vector3(0.0f, 1.0f, 0.0f)));
            for (int i = 0; i < PointCount; ++i)
            {
                result.points.emplace_back(normal(engine) * 0.01f, normal(engine) * 0.01f, 0.03f * float(i));
            }
        }
        return result;
    }();
    return strands;
}

void BM_StrandPointsOneByOne(benchmark::State& state)
{
    const Strands& strands = MakeStrands();
    std::vector<Vector3> points = strands.points;
    for (auto _ : state)
    {
        for (int s = 0; s < StrandCount; ++s)
        {
            const StrandTransform& frame = strands.frames[std::size_t(s)];
            Vector3* strand = points.data() + std::size_t(s) * PointCount;
            for (int i = 0; i < PointCount; ++i)
            {
                strand[i] = frame.transformPoint(strand[i]);
            }
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(BM_StrandPointsOneByOne);

// Argument 0: narrow (0) or wide (1) groups; argument 1: how many strands (the first 2,000 stay in the cache).
void BM_StrandPointsInGroups(benchmark::State& state)
{
    const LaneSet width = state.range(0) == 0 ? LaneSet::Sse2 : LaneSet::Avx2;
    if (width == LaneSet::Avx2 && !UsesAvx2())
    {
        state.SkipWithError("this processor has no AVX2");
        return;
    }
    const Strands& strands = MakeStrands();
    const int strandCount = int(state.range(1));
    std::vector<Vector3> points = strands.points;
    for (auto _ : state)
    {
        for (int s = 0; s < strandCount; ++s)
        {
            TransformPoints(strands.frames[std::size_t(s)], points.data() + std::size_t(s) * PointCount, PointCount,
                            width);
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(strandCount) * PointCount);
}
BENCHMARK(BM_StrandPointsInGroups)->ArgsProduct({{0, 1}, {2000, StrandCount}});

// As regrounding takes strands from one frame to another: each strand mapped by its frame and then by a second
// one, in two passes (argument 0 = 0) or one (1), 2,000 strands in the cache or all streamed (argument 1).
void BM_StrandPointsByTwoFrames(benchmark::State& state)
{
    const bool onePass = state.range(0) != 0;
    const int strandCount = int(state.range(1));
    const Strands& strands = MakeStrands();
    std::vector<Vector3> points = strands.points;
    for (auto _ : state)
    {
        for (int s = 0; s < strandCount; ++s)
        {
            const StrandTransform& first = strands.frames[std::size_t(s)];
            const StrandTransform& second = strands.frames[std::size_t(strandCount - 1 - s)];
            Vector3* strand = points.data() + std::size_t(s) * PointCount;
            if (onePass)
            {
                TransformPointsTwice(first, second, strand, PointCount);
            }
            else
            {
                TransformPoints(first, strand, PointCount);
                TransformPoints(second, strand, PointCount);
            }
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(strandCount) * PointCount);
}
BENCHMARK(BM_StrandPointsByTwoFrames)->ArgsProduct({{0, 1}, {2000, StrandCount}});

// As a coordinate-space change takes strands in the cache: each strand's conversion into strand space (its frame
// inverted), then its points mapped.
void BM_StrandPointsIntoStrandSpace(benchmark::State& state)
{
    const Strands& strands = MakeStrands();
    constexpr int strandCount = 2000;
    std::vector<Vector3> points = strands.points;
    for (auto _ : state)
    {
        for (int s = 0; s < strandCount; ++s)
        {
            TransformPoints(GetSpaceConversion(strands.frames[std::size_t(s)], CoordinateSpace_Strand),
                            points.data() + std::size_t(s) * PointCount, PointCount);
        }
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(strandCount) * PointCount);
}
BENCHMARK(BM_StrandPointsIntoStrandSpace);

} // namespace

} // namespace PointTransformsBench
