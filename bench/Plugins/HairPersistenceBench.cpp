// Benchmarks of the plug-in hair layer: saving and loading a hair in chunk streams (bytes per second of the
// stored form), and the whole-hair operations that copy strands between hairs (extraction, appending, blending).
// Extraction and appending include the strand-frame update they start with (without a mesh it runs every time).
#include "NativeTools/ChunkStreams.h"
#include "NativeTools/MemoryStream.h"
#include "Plugins/Hirsuvel/Private/CommonHair.h"
#include "bench/Plugins/PluginBenchHair.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace HairPersistenceBench
{

using namespace Zantiv::Hirsuvel;
using Zantiv::Plugins::Hirsuvel::CommonHair;
using Zantiv::Plugins::Hirsuvel::HairBase;
using StrandDataType = IHair::StrandDataType;

namespace
{
using PluginBenchHair::BenchHair;

constexpr int PointsPerStrand = 16;

// strandCount strands of 16 points with topology, transforms, surface positions, ids, groups, widths, two
// per-strand channels, one per-vertex channel and a per-strand texture channel.
std::unique_ptr<BenchHair> MakeHair(int strandCount)
{
    auto hair = std::make_unique<BenchHair>();
    hair->SetUsesStrandTopology(true);
    hair->SetHasStrandToObjectTransforms(true);
    hair->SetHasSurfaceDependency(true);
    hair->SetUsesStrandIds(true);
    hair->SetHasStrandGroups(true);
    hair->SetStrandCount(strandCount);
    const int vertexCount = strandCount * PointsPerStrand;
    hair->SetVertexCount(vertexCount);
    hair->SetHasWidths(true);
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(strandCount));
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(strandCount));
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    std::vector<int> groups(static_cast<std::size_t>(strandCount));
    std::vector<float> perStrand(static_cast<std::size_t>(strandCount));
    std::vector<Vector3> uvs(static_cast<std::size_t>(strandCount));
    std::vector<Vector3> points(static_cast<std::size_t>(vertexCount));
    std::vector<float> perVertex(static_cast<std::size_t>(vertexCount));
    for (int s = 0; s < strandCount; ++s)
    {
        topologies[std::size_t(s)] = StrandTopology{s * PointsPerStrand, PointsPerStrand};
        positions[std::size_t(s)] = MeshSurfacePosition{s % 1000, Vector3(0.2f, 0.3f, 0.5f)};
        ids[std::size_t(s)] = unsigned(s) * 7u + 3u;
        groups[std::size_t(s)] = s % 4;
        perStrand[std::size_t(s)] = float(s) * 0.001f;
        uvs[std::size_t(s)] = Vector3(float(s % 100) * 0.01f, float(s / 100) * 0.01f, 0.0f);
        for (int p = 0; p < PointsPerStrand; ++p)
        {
            const int v = s * PointsPerStrand + p;
            points[std::size_t(v)] = Vector3(float(s % 100), float(p), float(s / 100));
            perVertex[std::size_t(v)] = float(p) / float(PointsPerStrand - 1);
        }
    }
    hair->SetStrandTopologies(0, strandCount, topologies.data());
    hair->SetSurfaceDependencies(0, strandCount, positions.data());
    hair->SetStrandIds(0, strandCount, ids.data());
    hair->SetStrandGroups(0, strandCount, groups.data());
    hair->SetVertices(0, vertexCount, points.data(), CoordinateSpace_Strand);
    hair->SetWidths(0, vertexCount, perVertex.data());
    hair->SetStrandChannelCount(StrandDataType::PerStrand, 2);
    hair->SetStrandChannelData(StrandDataType::PerStrand, 0, 0, strandCount, perStrand.data());
    hair->SetStrandChannelData(StrandDataType::PerStrand, 1, 0, strandCount, perStrand.data());
    hair->SetStrandChannelCount(StrandDataType::PerVertex, 1);
    hair->SetStrandChannelData(StrandDataType::PerVertex, 0, 0, vertexCount, perVertex.data());
    hair->SetTextureCoordinateChannelCount(1);
    hair->SetTextureCoordinates(0, 0, strandCount, uvs.data(), StrandDataType::PerStrand);
    return hair;
}

std::string Save(const HairBase& hair)
{
    Zantiv::MemoryOutputStream bytes;
    const std::shared_ptr<Zantiv::IChunkOutputStream> stream = Zantiv::CreateChunkOutputStream(bytes);
    hair.Save(*stream);
    return bytes.TakeData();
}
} // namespace

static void BM_SaveHair(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)));
    const std::size_t size = Save(*hair).size();
    // The buffer is grown once before the loop: the loop measures the hair's writing, not the first allocation.
    Zantiv::MemoryOutputStream bytes;
    {
        const std::shared_ptr<Zantiv::IChunkOutputStream> stream = Zantiv::CreateChunkOutputStream(bytes);
        hair->Save(*stream);
    }
    for (auto _ : state)
    {
        bytes.Clear();
        const std::shared_ptr<Zantiv::IChunkOutputStream> stream = Zantiv::CreateChunkOutputStream(bytes);
        benchmark::DoNotOptimize(hair->Save(*stream));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}
BENCHMARK(BM_SaveHair)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_LoadHair(benchmark::State& state)
{
    const std::string data = Save(*MakeHair(int(state.range(0))));
    for (auto _ : state)
    {
        BenchHair hair;
        Zantiv::MemoryInputStream bytes(data);
        const std::shared_ptr<Zantiv::IChunkInputStream> stream =
            Zantiv::CreateChunkInputStream(bytes, std::int32_t(data.size()));
        benchmark::DoNotOptimize(hair.Load(*stream));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}
BENCHMARK(BM_LoadHair)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_ExtractHalfTheStrands(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)));
    std::vector<int> indices;
    for (int s = 0; s < int(state.range(0)); s += 2)
    {
        indices.push_back(s);
    }
    for (auto _ : state)
    {
        BenchHair target;
        hair->ExtractStrands(target, indices.data(), int(indices.size()), nullptr);
        benchmark::DoNotOptimize(target.GetVertexCount());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(indices.size()));
}
BENCHMARK(BM_ExtractHalfTheStrands)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_AppendHair(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> other = MakeHair(int(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)));
        state.ResumeTiming();
        hair->AppendHair(*other, 1);
        benchmark::DoNotOptimize(hair->GetStrandCount());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AppendHair)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_BlendStrandPoints(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> source = MakeHair(int(state.range(0)));
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)));
    hair->SetHasSurfaceDependency(false);
    for (auto _ : state)
    {
        hair->BlendStrandPointsFrom(*source, 0.25f);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BlendStrandPoints)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace HairPersistenceBench
