// The cost of measuring: scoped timers and profiler sections, switched on and off. Both sit around every node
// compute, so their overhead is what a compute pays for being measured.
#include "NativeTools/Profiler.h"
#include "NativeTools/ScopedTimer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace ProfilingBench
{

namespace
{

using namespace Zantiv::Profile;

void BM_ScopedTimer(benchmark::State& state)
{
    TimersEnabled = state.range(0) != 0;
    for (auto _ : state)
    {
        ScopedTimer timer;
        benchmark::DoNotOptimize(timer.Stop());
    }
    TimersEnabled = true;
}
BENCHMARK(BM_ScopedTimer)->ArgName("enabled")->Arg(0)->Arg(1);

void BM_ScopedTimerNested(benchmark::State& state)
{
    ScopedTimer outer;
    for (auto _ : state)
    {
        ScopedTimer a;
        {
            ScopedTimer b;
        }
        benchmark::DoNotOptimize(a.Stop());
    }
}
BENCHMARK(BM_ScopedTimerNested);

void BM_ProfileSection(benchmark::State& state)
{
    auto profiler = std::make_unique<Profiler>(state.range(0) != 0, nullptr);
    Profiler::SetInstance(profiler.get());
    for (auto _ : state)
    {
        ZANTIV_PROFILE_SECTION("Section");
        benchmark::ClobberMemory();
    }
    Profiler::SetInstance(nullptr);
    state.counters["calls"] = profiler->GetSectionStatistics("Section").calls;
}
BENCHMARK(BM_ProfileSection)->ArgName("enabled")->Arg(0)->Arg(1);

void BM_ProfileSectionNested(benchmark::State& state)
{
    auto profiler = std::make_unique<Profiler>(true, nullptr);
    Profiler::SetInstance(profiler.get());
    // Many locations, so that finding one by its name is not a first-slot hit.
    static const char* const names[] = {"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"};
    for (const char* name : names)
    {
        profiler->FindOrAddLocation(name);
    }
    for (auto _ : state)
    {
        ZANTIV_PROFILE_SECTION("Outer");
        ZANTIV_PROFILE_SECTION("Middle");
        ZANTIV_PROFILE_SECTION("Inner");
        benchmark::ClobberMemory();
    }
    Profiler::SetInstance(nullptr);
}
BENCHMARK(BM_ProfileSectionNested);

} // namespace

} // namespace ProfilingBench
