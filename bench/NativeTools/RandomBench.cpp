// Random words per second on the instruction path and the table path, and a batch of elements' draws one by one
// and together.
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

/// A chance and two uniform floats for each of 16 elements, as frizz draws a batch of strands. Argument 0: seek and
/// draw element by element; 1: the first words of all 16 at once, the chance by its threshold.
void BM_RandomBatchDraws(benchmark::State& state)
{
    constexpr int batch = 16;
    const bool together = state.range(0) != 0;
    const Zantiv::RandomSeed seed(3, 3, 1, 1);
    Zantiv::RandomEngine engine(seed);
    Zantiv::UniformFloatDistribution phases(engine, 0.0f, 512.0f);
    const Zantiv::ChanceThreshold chance(0.1f);
    std::uint64_t positions[batch];
    std::uint32_t words[batch][4];
    std::uint64_t element = 0;
    for (auto _ : state)
    {
        float sum = 0.0f;
        int chances = 0;
        for (int k = 0; k < batch; ++k)
        {
            positions[k] = element++;
        }
        if (together)
        {
            seed.GetFirstWords(positions, batch, words);
        }
        for (int k = 0; k < batch; ++k)
        {
            if (together)
            {
                chances += chance.Holds(words[k][0]) ? 1 : 0;
                sum += phases.FromWord(words[k][1]) + phases.FromWord(words[k][2]);
            }
            else
            {
                engine.Seek(positions[k]);
                chances += engine.Chance(0.1f) ? 1 : 0;
                sum += phases() + phases();
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chances);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * batch);
    state.SetLabel(Zantiv::GetAesFlag() ? "instructions" : "table");
}
BENCHMARK(BM_RandomBatchDraws)->Arg(0)->Arg(1);

} // namespace

} // namespace RandomBench
