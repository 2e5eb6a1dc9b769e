// Throughput of the text conversions that every log line goes through.
#include "NativeTools/StringTools.h"

#include <benchmark/benchmark.h>

namespace StringToolsBench
{

namespace
{

// Times conversion between wide and narrow text in both directions. The generated text has a
// non-ASCII character at every seventh position, starting with the first, and letters from a to z
// elsewhere, so the conversions cannot treat it as plain ASCII.
std::wstring MakeWideText(std::size_t length)
{
    std::wstring text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
    {
        text += static_cast<wchar_t>(i % 7 == 0 ? 0x00E9 : L'a' + i % 26);
    }
    return text;
}

void BM_ToNarrowString(benchmark::State& state)
{
    const std::wstring text = MakeWideText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Zantiv::ToNarrowString(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ToNarrowString)->Arg(128)->Arg(64 << 10);

void BM_ToWideString(benchmark::State& state)
{
    // The narrow text is made before the loop, so only widening is timed, and its own length is
    // the byte count reported.
    const std::string text = Zantiv::ToNarrowString(MakeWideText(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Zantiv::ToWideString(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ToWideString)->Arg(128)->Arg(64 << 10);

} // namespace

} // namespace StringToolsBench
