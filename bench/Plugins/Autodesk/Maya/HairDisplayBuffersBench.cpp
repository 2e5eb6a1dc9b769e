// The GPU buffers of the hair display, for 100,000 strands of 20 points (2 million hair vertices, 4 million ribbon
// vertices): a full ribbon fill (goal: at least 20 million ribbon vertices per second), a rebuild in place after
// every strand moved or after none did, and the compute pass over the 2 million points. Needs an OpenGL context (a
// display or xvfb-run); without one the runs report an error.
#include "KeepFreedMemory.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GpuRibbonProgram.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairAndGuidesShapeCommon.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairDisplayBuffers.h"

#include <maya/MHostViewport.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace HairDisplayBuffersBench
{

namespace
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::Vector3;

constexpr int StrandCount = 100000;
constexpr int PointCount = 20;

/// Bent strands of 20 points in a 316 x 316 grid, each moved along x by the offset.
std::shared_ptr<Hair> MakeLargeHair()
{
    auto hair = std::make_shared<Hair>();
    hair->SetUsesStrandTopology(false);
    hair->SetGlobalStrandPointCount(PointCount);
    hair->SetVertexCount(StrandCount * PointCount, false);
    std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
    for (int s = 0; s < StrandCount; ++s)
    {
        for (int p = 0; p < PointCount; ++p)
        {
            points[std::size_t(s * PointCount + p)] =
                Vector3(float(s % 316) + 0.01f * float(p * p), 0.1f * float(p), float(s / 316));
        }
    }
    hair->SetVertices(0, int(points.size()), points.data(), hair->GetCoordinateSpace());
    return hair;
}

void MoveTips(Hair& hair, float x)
{
    std::vector<Vector3> tip(1);
    for (int s = 0; s < StrandCount; ++s)
    {
        const int v = s * PointCount + PointCount - 1;
        hair.GetVertices(v, 1, tip.data(), hair.GetCoordinateSpace());
        tip[0][0] = float(s % 316) + x;
        hair.SetVertices(v, 1, tip.data(), hair.GetCoordinateSpace());
    }
}

bool HasContext(benchmark::State& state)
{
    std::string reason;
    if (MHostViewportCanDraw(&reason))
    {
        return true;
    }
    state.SkipWithError(("no OpenGL context: " + reason).c_str());
    return false;
}

/// The limiters of the buffers see a clock that moves one second per call, so that nothing is throttled.
std::unique_ptr<HairDisplayBuffers> MakeBuffers()
{
    auto now = std::make_shared<std::int64_t>(0);
    return std::make_unique<HairDisplayBuffers>([now] { return *now += 1000000000; });
}

HairFillSettings Settings()
{
    HairFillSettings settings;
    settings.viewPoint = {150.0f, 1.0f, 500.0f};
    return settings;
}

void BM_RibbonFill(benchmark::State& state)
{
    if (!HasContext(state))
    {
        return;
    }
    Zantiv::Bench::KeepFreedMemory();
    const auto hair = MakeLargeHair();
    auto buffers = MakeBuffers();
    HairAndGuidesShapeCommon cache;
    buffers->PrepareStrandVisibility(hair.get(), 1.0, cache);
    buffers->PopulateHairBuffers(*hair, Settings(), nullptr);
    for (auto _ : state)
    {
        buffers->ForceFullRefill();
        buffers->PrepareStrandVisibility(hair.get(), 1.0, cache);
        benchmark::DoNotOptimize(buffers->PopulateHairBuffers(*hair, Settings(), nullptr));
    }
    state.counters["ribbon vertices/s"] =
        benchmark::Counter(2.0 * StrandCount * PointCount * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RibbonFill)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A rebuild in place: Arg 1 after every strand's tip moved, Arg 0 with nothing changed (every strand skipped).
void BM_UpdateStrands(benchmark::State& state)
{
    if (!HasContext(state))
    {
        return;
    }
    const bool moved = state.range(0) != 0;
    const auto hair = MakeLargeHair();
    auto buffers = MakeBuffers();
    HairAndGuidesShapeCommon cache;
    for (int warm = 0; warm < 2; ++warm)
    {
        buffers->PrepareStrandVisibility(hair.get(), 1.0, cache);
        buffers->PopulateHairBuffers(*hair, Settings(), nullptr);
    }
    float x = 0.0f;
    for (auto _ : state)
    {
        if (moved)
        {
            state.PauseTiming();
            MoveTips(*hair, x += 0.5f);
            state.ResumeTiming();
        }
        buffers->PrepareStrandVisibility(hair.get(), 1.0, cache);
        benchmark::DoNotOptimize(buffers->PopulateHairBuffers(*hair, Settings(), nullptr));
    }
    state.counters["strands/s"] =
        benchmark::Counter(double(StrandCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateStrands)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The compute pass over 2 million points, its inputs filled once.
void BM_GpuDispatch(benchmark::State& state)
{
    if (!HasContext(state))
    {
        return;
    }
    GpuRibbonProgram program;
    if (!program.CreateComputeShader())
    {
        state.SkipWithError("the compute program cannot be built here");
        return;
    }
    const auto hair = MakeLargeHair();
    auto buffers = MakeBuffers();
    HairAndGuidesShapeCommon cache;
    HairFillSettings settings = Settings();
    settings.gpuMode = true;
    buffers->PrepareStrandVisibility(hair.get(), 1.0, cache);
    buffers->PopulateHairBuffers(*hair, settings, &program);
    float z = 500.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            buffers->DispatchComputeShader(program, StrandCount * PointCount, {150.0f, 1.0f, z += 1.0f}, true, true));
    }
    state.counters["points/s"] =
        benchmark::Counter(double(StrandCount) * PointCount * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GpuDispatch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace HairDisplayBuffersBench
