// Throughput of the Alembic hair I/O, in vertices per second: exporting a hair (one sample, and an animation of
// several samples; with and without a world transform) and loading it back. Files go to the temporary folder
// (TMPDIR); TMPDIR=/dev/shm leaves the disk out.
#include "Private/AlembicIO/AlembicExport.h"
#include "Private/AlembicIO/AlembicLoader.h"
#include "Private/Hair/CommonHairSA.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace AlembicHairBench
{

using namespace Zantiv::Hirsuvel;

namespace
{

const int PointsPerStrand = 20;

class BenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

// Straight strands of 20 points with widths and ids, stored in object space.
void FillHair(BenchHair& hair, int vertexCount)
{
    const int strands = vertexCount / PointsPerStrand;
    hair.SetUsesStrandTopology(false);
    hair.SetGlobalStrandPointCount(PointsPerStrand);
    hair.SetCoordinateSpaceValue(CoordinateSpace_Object);
    hair.SetVertexCount(strands * PointsPerStrand);
    std::vector<Vector3> points(static_cast<std::size_t>(strands * PointsPerStrand));
    std::vector<float> widths(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        points[i] = Vector3(float(i / PointsPerStrand % 977), float(i % PointsPerStrand), float(i / 977));
        widths[i] = 0.01f + 0.001f * float(i % 13);
    }
    hair.SetVertices(0, int(points.size()), points.data(), CoordinateSpace_Object);
    hair.SetHasWidths(true);
    hair.SetWidths(0, int(widths.size()), widths.data());
    hair.SetUsesStrandIds(true);
    std::vector<unsigned> ids(static_cast<std::size_t>(strands));
    for (int s = 0; s < strands; ++s)
    {
        ids[std::size_t(s)] = unsigned(s * 3 + 1);
    }
    hair.SetStrandIds(0, strands, ids.data());
}

std::wstring BenchFile()
{
    return (std::filesystem::temp_directory_path() / ("hair_bench_" + std::to_string(::getpid()) + ".abc")).wstring();
}

// Exports samples frames of the hairs (frame k takes hairs[k % size]).
bool Export(AlembicExporter& exporter, std::vector<BenchHair>& hairs, const std::wstring& path, int samples, bool world)
{
    AlembicExporter::Options options;
    options.filePath = path;
    options.version = "bench";
    options.exportWidths = true;
    options.exportStrandIds = true;
    options.useWorldCoordinates = world;
    StrandTransform transform = StrandTransform::Identity();
    transform.setColumn(3, Vector3(1.0f, 2.0f, 3.0f));
    options.nodeCallback = [&](void*, double time, float, bool&)
    {
        AlembicNodeState state;
        state.hair = &hairs[std::size_t(time * 24.0 + 0.5) % hairs.size()];
        state.worldTransform = transform;
        return state;
    };
    AlembicExporter::NodeEntry node;
    node.name = L"hair";
    std::vector<double> times;
    for (int k = 0; k < samples; ++k)
    {
        times.push_back(double(k) / 24.0);
    }
    return exporter.Export(options, {node}, times);
}

// Hairs whose points move from frame to frame.
void FillFrames(std::vector<BenchHair>& hairs, int vertexCount)
{
    for (std::size_t k = 0; k < hairs.size(); ++k)
    {
        FillHair(hairs[k], vertexCount);
        const int count = hairs[k].GetVertexCount();
        std::vector<Vector3> points(static_cast<std::size_t>(count));
        hairs[k].GetVertices(0, count, points.data(), CoordinateSpace_Object);
        for (Vector3& point : points)
        {
            point[1] += 0.1f * float(k);
        }
        hairs[k].SetVertices(0, count, points.data(), CoordinateSpace_Object);
    }
}

// Arguments: vertex count, samples, world transform (0 or 1).
void BM_ExportHair(benchmark::State& state)
{
    const int samples = int(state.range(1));
    std::vector<BenchHair> hairs(static_cast<std::size_t>(samples));
    FillFrames(hairs, int(state.range(0)));
    const BenchHair& hair = hairs[0];
    const bool world = state.range(2) != 0;
    const std::wstring path = BenchFile();
    AlembicExporter exporter;
    for (auto _ : state)
    {
        if (!Export(exporter, hairs, path, samples, world))
        {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(hair.GetVertexCount()) * samples);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportHair)
    ->Args({1 << 20, 1, 0})
    ->Args({4 << 20, 1, 0})
    ->Args({4 << 20, 1, 1})
    ->Args({1 << 20, 8, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// Arguments: vertex count, samples.
void BM_ImportHair(benchmark::State& state)
{
    const int samples = int(state.range(1));
    std::vector<BenchHair> hairs(static_cast<std::size_t>(samples));
    FillFrames(hairs, int(state.range(0)));
    const BenchHair& hair = hairs[0];
    const std::wstring path = BenchFile();
    AlembicExporter exporter;
    if (!Export(exporter, hairs, path, samples, false))
    {
        state.SkipWithError("export failed");
        return;
    }
    for (auto _ : state)
    {
        AlembicLoader loader;
        if (!loader.LoadFramePattern(path, AlembicLoader::LoadOptions(), false) ||
            loader.GetVertexCount() != hair.GetVertexCount())
        {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(loader.positions_.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(hair.GetVertexCount()) * samples);
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportHair)
    ->Args({1 << 20, 1})
    ->Args({4 << 20, 1})
    ->Args({1 << 20, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

} // namespace

} // namespace AlembicHairBench
