// Random words per second on the instruction path and the table path.
#include "NativeTools/Random.h"

#include <benchmark/benchmark.h>

namespace RandomBench
{

namespace
{

/// Argument 1: AES instructions (skipped where the processor lacks them); 0: the table path.
void BM_RandomEngineWords(benchmark::State& state)
{
    const bool instructions = state.range(0) != 0;
    if (instructions && !Zantiv::CpuSupportsAes())
    {
        state.SkipWithError("the processor has no AES instructions");
        return;
    }
    const bool saved = Zantiv::GetAesFlag();
    Zantiv::SetAesFlag(instructions);
    Zantiv::RandomEngine engine(Zantiv::RandomSeed(1, 2, 3, 4));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(engine.NextUInt32());
    }
    Zantiv::SetAesFlag(saved);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel(instructions ? "instructions" : "table");
}
BENCHMARK(BM_RandomEngineWords)->Arg(1)->Arg(0);

/// The per-element pattern of parallel callers: seek to the element, draw a few values.
void BM_RandomSeekAndDraw(benchmark::State& state)
{
    const Zantiv::RandomSeed seed(1, 2, 3, 4);
    Zantiv::RandomEngine engine(seed);
    std::uint64_t element = 0;
    for (auto _ : state)
    {
        engine.Seek(element++);
        benchmark::DoNotOptimize(engine.NextFloat() + engine.NextFloat() + engine.NextFloat());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel(Zantiv::GetAesFlag() ? "instructions" : "table");
}
BENCHMARK(BM_RandomSeekAndDraw);

} // namespace

} // namespace RandomBench
