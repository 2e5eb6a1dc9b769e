// Strand point frames per second for batches of strands of 17 points, as curl and frizz build them: each strand on
// its own, and batched in narrow (four lanes), wide (eight lanes, where the processor has AVX2) and wide with
// AVX-512's registers (where it has AVX-512) widths, the frames written or the points moved along them (all of
// them, or the first half). Also noise along strands, point by point and in one call per strand.
#include "Private/Frames/StrandFrameBatch.h"
#include "Private/Hair/Utilities.h"
#include "Private/Lanes/TargetFunctions.h"
#include "Private/NoiseGenerator.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace StrandFrameBatchBench
{

namespace
{

using namespace Zantiv::Hirsuvel;

constexpr int StrandCount = 4096;
constexpr int PointCount = 17;

// Slightly bent strands of PointCount points, one after another.
const std::vector<Vector3>& Points()
{
    static const std::vector<Vector3> points = []
    {
        std::mt19937 engine(3);
        std::normal_distribution<float> normal(0.0f, 1.0f);
        std::vector<Vector3> result;
        for (int s = 0; s < StrandCount; ++s)
        {
            Vector3 p(normal(engine), normal(engine), normal(engine));
            for (int i = 0; i < PointCount; ++i)
            {
                result.push_back(p);
                p += Vector3(normal(engine), normal(engine), normal(engine)) * 0.01f + Vector3(0.0f, 0.03f, 0.0f);
            }
        }
        return result;
    }();
    return points;
}

void BM_StrandFramesOneByOne(benchmark::State& state)
{
    const std::vector<Vector3>& points = Points();
    std::vector<StrandTransform> frames(points.size());
    const Vector3 up(0.0f, 0.0f, 1.0f);
    for (auto _ : state)
    {
        for (int s = 0; s < StrandCount; ++s)
        {
            ComputeStrandPointFrames(&points[std::size_t(s) * PointCount], PointCount,
                                     &frames[std::size_t(s) * PointCount], up, false);
        }
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(BM_StrandFramesOneByOne);

// The lane set of argument 0: SSE2 (0), AVX2 (1) or AVX-512 (2); false, the benchmark skipped, where it does not
// run here.
bool ChooseWidth(benchmark::State& state, LaneSet& width)
{
    const LaneSet widths[] = {LaneSet::Sse2, LaneSet::Avx2, LaneSet::Avx512};
    width = widths[state.range(0)];
    if (width == LaneSet::Avx2 && !UsesAvx2())
    {
        state.SkipWithError("this processor has no AVX2");
        return false;
    }
    if (width == LaneSet::Avx512 && !UsesAvx512())
    {
        state.SkipWithError("this processor has no AVX-512 (F, VL, DQ)");
        return false;
    }
    return true;
}

// Argument 0: the width, as ChooseWidth. Argument 1: the frames go to one array for all strands (0), or to a
// batch's worth of frames used again batch after batch, as curl and frizz take them (1).
void BM_StrandFramesBatched(benchmark::State& state)
{
    LaneSet width;
    if (!ChooseWidth(state, width))
    {
        return;
    }
    const bool reused = state.range(1) != 0;
    const std::vector<Vector3>& points = Points();
    std::vector<StrandTransform> frames(reused ? std::size_t(StrandFrameBatch::Lanes) * PointCount : points.size());
    const Vector3 up(0.0f, 0.0f, 1.0f);
    for (auto _ : state)
    {
        StrandFrameBatch batch;
        for (int s = 0; s < StrandCount; ++s)
        {
            const int slot = reused ? batch.GetStrandCount() : s;
            batch.Add(&points[std::size_t(s) * PointCount], PointCount, &frames[std::size_t(slot) * PointCount], up);
            if (batch.IsFull())
            {
                batch.Compute(false, width);
                benchmark::ClobberMemory();
            }
        }
        batch.Compute(false, width);
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(BM_StrandFramesBatched)->ArgsProduct({{0, 1, 2}, {0, 1}});

// Strands moved along their frames by an offset per point, as curl moves them (a copy of the points each round).
// Argument 0: the width, as ChooseWidth.
void BM_StrandFramesMoved(benchmark::State& state)
{
    LaneSet width;
    if (!ChooseWidth(state, width))
    {
        return;
    }
    const std::vector<Vector3>& points = Points();
    std::vector<Vector3> moved = points;
    std::vector<float> offsets(2 * points.size());
    for (std::size_t k = 0; k < offsets.size(); ++k)
    {
        offsets[k] = 0.001f * float(k % 37);
    }
    const Vector3 up(0.0f, 0.0f, 1.0f);
    for (auto _ : state)
    {
        moved = points;
        StrandFrameBatch batch;
        for (int s = 0; s < StrandCount; ++s)
        {
            const float* x = &offsets[2 * std::size_t(s) * PointCount];
            batch.AddMoving(&moved[std::size_t(s) * PointCount], PointCount, up);
            const int lane = batch.GetStrandCount() - 1;
            for (int i = 0; i < PointCount; ++i)
            {
                batch.MovingXOffsets(lane)[std::size_t(i) * StrandFrameBatch::Lanes] = x[i];
                batch.MovingYOffsets(lane)[std::size_t(i) * StrandFrameBatch::Lanes] = x[PointCount + i];
            }
            if (batch.IsFull())
            {
                batch.Move(1, PointCount, width);
            }
        }
        batch.Move(1, PointCount, width);
        benchmark::DoNotOptimize(moved.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(BM_StrandFramesMoved)->Arg(0)->Arg(1)->Arg(2);

// Strands moved along their frames over part of their points only, as curl moves them within its applied interval:
// points 1 .. argument 1 - 1 of 17 (a copy of the points each round). Argument 0: the width, as ChooseWidth.
void BM_StrandFramesMovedWithin(benchmark::State& state)
{
    LaneSet width;
    if (!ChooseWidth(state, width))
    {
        return;
    }
    const int lastMoved = int(state.range(1));
    const std::vector<Vector3>& points = Points();
    std::vector<Vector3> moved = points;
    const Vector3 up(0.0f, 0.0f, 1.0f);
    for (auto _ : state)
    {
        moved = points;
        StrandFrameBatch batch;
        for (int s = 0; s < StrandCount; ++s)
        {
            batch.AddMoving(&moved[std::size_t(s) * PointCount], PointCount, up);
            const int lane = batch.GetStrandCount() - 1;
            for (int i = 0; i < PointCount; ++i)
            {
                batch.MovingXOffsets(lane)[std::size_t(i) * StrandFrameBatch::Lanes] = 0.001f * float(i);
                batch.MovingYOffsets(lane)[std::size_t(i) * StrandFrameBatch::Lanes] = 0.002f * float(s % 5);
            }
            if (batch.IsFull())
            {
                batch.Move(1, lastMoved, width);
            }
        }
        batch.Move(1, lastMoved, width);
        benchmark::DoNotOptimize(moved.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(BM_StrandFramesMovedWithin)->ArgsProduct({{0, 1}, {9, PointCount}});

// The two noise signals of frizz along every strand. Argument 0: point by point, both signals in one loop (0), or
// one call per strand and signal (1).
void BM_NoiseAlongStrands(benchmark::State& state)
{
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
            const double phaseA = 0.1237 * double(s);
            const double phaseB = 0.2719 * double(s) + 3.0;
            float* a = &valuesA[std::size_t(s) * PointCount];
            float* b = &valuesB[std::size_t(s) * PointCount];
            if (state.range(0) == 0)
            {
                for (int i = 0; i < PointCount; ++i)
                {
                    a[i] = float(noise.GetValue(offsets[std::size_t(i)] + phaseA));
                    b[i] = float(noise.GetValue(offsets[std::size_t(i)] + phaseB));
                }
            }
            else
            {
                noise.GetValuesAt(offsets.data(), PointCount, phaseA, a);
                noise.GetValuesAt(offsets.data(), PointCount, phaseB, b);
            }
        }
        benchmark::DoNotOptimize(valuesA.data());
        benchmark::DoNotOptimize(valuesB.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(valuesA.size()) * 2);
}
BENCHMARK(BM_NoiseAlongStrands)->Arg(0)->Arg(1);

} // namespace

} // namespace StrandFrameBatchBench
