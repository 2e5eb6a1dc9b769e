// Hair data in binary scene form: bytes per second of writing a hair of 10 million vertices and reading it back
// into a new data object. Goal: at least 200 MB/s.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HairData.h"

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

void WriteAndReadBinary(benchmark::State& state)
{
    HairData& data = LargeHair();
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        std::ostringstream out(std::ios::binary);
        if (!data.writeBinary(out))
        {
            state.SkipWithError("writeBinary failed");
            break;
        }
        const std::string written = out.str();
        bytes = written.size();
        std::istringstream in(written, std::ios::binary);
        HairData read;
        if (!read.readBinary(in, unsigned(written.size())) ||
            read.GetHairPointer()->GetVertexCount() != StrandCount * PointCount)
        {
            state.SkipWithError("readBinary failed");
            break;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes) * 2);
}
BENCHMARK(WriteAndReadBinary)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace HairDataBench
