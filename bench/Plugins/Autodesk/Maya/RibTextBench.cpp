// The RIB text of one RenderMan export sample: 100,000 strands of 20 points (so linear curves) with
// positions, widths and the uniform lists, written as one Curves statement. Goal: at least 50 MB of text a second.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/RfMShapeCache.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace RibTextBench
{
namespace
{
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::RfMShapeCache;

constexpr int StrandCount = 100000;
constexpr int PointCount = 20;

/// A sample as a cache fill leaves it: scattered positions with a few decimals, widths tapering along each strand.
const RfMShapeCache::Sample& LargeSample()
{
    static const RfMShapeCache::Sample sample = []
    {
        RfMShapeCache::Sample filled;
        filled.time = 1.0;
        filled.type = "linear";
        std::uint32_t seed = 12345;
        const auto next = [&seed]
        {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int strand = 0; strand < StrandCount; ++strand)
        {
            filled.nvertices.push_back(PointCount);
            const float x = next() * 100.0f - 50.0f;
            const float z = next() * 100.0f - 50.0f;
            for (int point = 0; point < PointCount; ++point)
            {
                filled.P.insert(filled.P.end(), {x + next() * 0.1f, float(point) * 0.25f, z + next() * 0.1f});
                filled.width.push_back(0.05f * (1.0f - float(point) / float(PointCount)));
            }
            filled.scalpS.push_back(next());
            filled.scalpT.push_back(next());
            filled.index.push_back(strand);
        }
        return filled;
    }();
    return sample;
}

void SampleText(benchmark::State& state)
{
    const RfMShapeCache::Sample& sample = LargeSample();
    std::int64_t bytes = 0;
    for (auto _ : state)
    {
        const std::string text = RfMShapeCache::SampleText(sample);
        bytes += std::int64_t(text.size());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(SampleText)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace RibTextBench
