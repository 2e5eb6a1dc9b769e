// Number lists as text: a million floats written to one line and read back, against the same round trip through a
// wide string stream and the C library's conversions.
#include "Core/NumberArrayText.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

namespace NumberArrayTextBench
{

namespace
{

constexpr std::size_t Count = 1000000;

std::vector<float> Values()
{
    std::vector<float> values(Count);
    for (std::size_t i = 0; i < Count; ++i)
    {
        // Key positions and values of every size a curve or a mesh stores.
        values[i] = float(i % 1000) * 0.001f + float(i / 1000) * 17.25f - 3.5e3f;
    }
    return values;
}

void RoundTrip(benchmark::State& state)
{
    const std::vector<float> values = Values();
    std::vector<float> read;
    for (auto _ : state)
    {
        const std::wstring text = Zantiv::FloatArrayToString(values, L' ');
        Zantiv::StringToFloatArray(text, L' ', read);
        benchmark::DoNotOptimize(read.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(Count));
}

/// The same lists through a wide string stream out and wcstod back: the plain form of the conversions.
void StreamRoundTrip(benchmark::State& state)
{
    const std::vector<float> values = Values();
    std::vector<float> read;
    for (auto _ : state)
    {
        std::wostringstream out;
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            if (i != 0)
            {
                out << L' ';
            }
            out << values[i];
        }
        const std::wstring text = out.str();
        read.clear();
        const wchar_t* at = text.c_str();
        wchar_t* end = nullptr;
        for (double value = std::wcstod(at, &end); end != at; value = std::wcstod(at, &end))
        {
            read.push_back(float(value));
            at = end;
        }
        benchmark::DoNotOptimize(read.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(Count));
}

} // namespace

BENCHMARK(RoundTrip)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace NumberArrayTextBench
