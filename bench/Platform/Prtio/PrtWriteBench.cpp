// Writing PRT particle frames: packing particle records (the goal: 50M particles per second before compression)
// and building the whole file with its compressed records.
#include "Platform/Prtio/PrtWriter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace PrtWriteBench
{

namespace
{

using namespace Zantiv::Prtio;

struct Record
{
    float position[3];
    float velocity[3];
    std::int32_t id;
};

PrtWriter MakeWriter()
{
    PrtWriter writer;
    writer.AddChannel("Position", DataType::Float32, 3);
    writer.AddChannel("Velocity", DataType::Float32, 3);
    writer.AddChannel("ID", DataType::Int32, 1);
    return writer;
}

void PackParticles(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> positions(count * 3, 1.0f), previous(count * 3, 0.5f);
    std::vector<Record> records(count);
    for (auto _ : state)
    {
        PrtWriter writer = MakeWriter();
        for (std::size_t k = 0; k < count; ++k)
        {
            std::memcpy(records[k].position, &positions[k * 3], 12);
            for (int c = 0; c < 3; ++c)
            {
                records[k].velocity[c] = positions[k * 3 + c] - previous[k * 3 + c];
            }
            records[k].id = static_cast<std::int32_t>(k);
        }
        writer.AddParticles(records.data(), count);
        benchmark::DoNotOptimize(writer.GetParticleCount());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(PackParticles)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BuildCompressedFile(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Record> records(count);
    for (std::size_t k = 0; k < count; ++k)
    {
        records[k] = {{float(k), 1, 2}, {0, -1, 0}, static_cast<std::int32_t>(k)};
    }
    PrtWriter writer = MakeWriter();
    writer.AddParticles(records.data(), count);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(writer.Build());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BuildCompressedFile)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace PrtWriteBench
