// Hair data in binary scene form: bytes per second of writing a hair of 10 million vertices and reading it back
// into a new data object. Goal: at least 200 MB/s.
//
// Freed memory is kept in the process's heap (as a long-running host keeps it), and one untimed round runs first,
// so that the figures show the data type's work rather than the first touch of fresh pages by the kernel, which on
// virtual machines can cost more than the copying itself.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "bench/Plugins/Autodesk/Maya/KeepFreedMemory.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <vector>

namespace HairDataBench
{

namespace
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::Vector3;

constexpr int StrandCount = 1000000;
constexpr int PointCount = 10;

/// One million straight strands of ten points, with a per-strand channel.
HairData& LargeHair()
{
    static const bool heapSet = (Zantiv::Bench::KeepFreedMemory(), true);
    (void)heapSet;
    static HairData data;
    Hair& hair = *data.GetHairPointer();
    if (hair.GetVertexCount() == 0)
    {
        hair.SetUsesStrandTopology(false);
        hair.SetGlobalStrandPointCount(PointCount);
        hair.SetVertexCount(StrandCount * PointCount, false);
        std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            points[i] = Vector3(float(i / PointCount), float(i % PointCount), 0.5f);
        }
        hair.SetVertices(0, int(points.size()), points.data(), hair.GetCoordinateSpace());
        hair.SetRootDataCount(1);
    }
    return data;
}

/// Writes the hair and reads it back; false when either fails. The written size goes to bytes.
bool WriteAndRead(HairData& data, std::size_t& bytes)
{
    std::ostringstream out(std::ios::binary);
    if (!data.writeBinary(out))
    {
        return false;
    }
    const std::string written = out.str();
    bytes = written.size();
    std::istringstream in(written, std::ios::binary);
    HairData read;
    return read.readBinary(in, unsigned(written.size())) &&
           read.GetHairPointer()->GetVertexCount() == StrandCount * PointCount;
}

void WriteAndReadBinary(benchmark::State& state)
{
    HairData& data = LargeHair();
    std::size_t bytes = 0;
    if (!WriteAndRead(data, bytes))
    {
        state.SkipWithError("the hair could not be written and read");
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(WriteAndRead(data, bytes));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes) * 2);
}
BENCHMARK(WriteAndReadBinary)->Unit(benchmark::kMillisecond);

void WriteBinary(benchmark::State& state)
{
    HairData& data = LargeHair();
    std::size_t bytes = 0;
    WriteAndRead(data, bytes);
    for (auto _ : state)
    {
        std::ostringstream out(std::ios::binary);
        data.writeBinary(out);
        bytes = std::size_t(out.tellp());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(WriteBinary)->Unit(benchmark::kMillisecond);

void ReadBinary(benchmark::State& state)
{
    std::ostringstream out(std::ios::binary);
    LargeHair().writeBinary(out);
    const std::string written = out.str();
    std::size_t bytes = 0;
    WriteAndRead(LargeHair(), bytes);
    for (auto _ : state)
    {
        std::istringstream in(written, std::ios::binary);
        HairData read;
        benchmark::DoNotOptimize(read.readBinary(in, unsigned(written.size())));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(written.size()));
}
BENCHMARK(ReadBinary)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace HairDataBench
