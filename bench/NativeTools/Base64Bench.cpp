// Base64 encoding and decoding throughput.
#include "NativeTools/Base64.h"

#include <benchmark/benchmark.h>

#include <string>

namespace Base64Bench
{

namespace
{

// Times encoding and decoding of a generated byte string, prepared before each loop. The pattern
// starts 7, 138, 13 and, since 131 is odd, passes through all 256 byte values before repeating.
std::string MakeBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 131 + 7);
    return bytes;
}

void BM_ToBase64(benchmark::State& state)
{
    const std::string bytes = MakeBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Zantiv::ToBase64(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ToBase64)->Arg(64)->Arg(1 << 20);

void BM_FromBase64(benchmark::State& state)
{
    const std::string bytes = MakeBytes(static_cast<std::size_t>(state.range(0)));
    const std::string text = Zantiv::ToBase64(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Zantiv::FromBase64(text));
    }
    // Counts the raw bytes, not the longer text, so the rate compares directly with encoding: 64
    // raw bytes become 88 characters.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_FromBase64)->Arg(64)->Arg(1 << 20);

} // namespace

} // namespace Base64Bench
