// The Maya host adapters on large inputs. Goals: a mesh of 1,000,000 quads triangulated in under 100 ms; triangle
// corner reads at 100 million per second or more; the vertex normals of 100,000 vertices in under 100 ms; cached
// UDIM tile samples at 50 million per second or more; 1,000,000 closest surface points in about a second; cached
// ramp evaluations at 50 million per second or more. Freed memory is kept in the heap, so an iteration's tables
// reuse the pages of the one before.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMapFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TriangleMeshAccess.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "bench/Plugins/Autodesk/Maya/KeepFreedMemory.h"

#include <maya/MDagPath.h>
#include <maya/MFileIO.h>
#include <maya/MGlobal.h>
#include <maya/MSelectionList.h>

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace HostAdaptersBench
{
namespace
{
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::CachedRampAttributeFunction;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::TriangleMeshAccess;

/// The shape of a polyPlane with sides x sides faces, made once per size.
MObject Plane(int sides)
{
    static std::map<int, MObject> planes;
    auto found = planes.find(sides);
    if (found != planes.end())
    {
        return found->second;
    }
    if (planes.empty())
    {
        Zantiv::Bench::KeepFreedMemory();
        MFileIO::newFile(true);
    }
    const std::string name = "plane" + std::to_string(sides);
    MGlobal::executeCommand(
        ("polyPlane -ch 0 -w 10 -h 10 -sx " + std::to_string(sides) + " -sy " + std::to_string(sides) + " -n " + name)
            .c_str());
    MSelectionList list;
    list.add(name.c_str());
    MDagPath path;
    list.getDagPath(0, path);
    path.extendToShape();
    return planes[sides] = path.node();
}

void BM_TriangulateMillionQuads(benchmark::State& state)
{
    const MObject mesh = Plane(1000);
    for (auto _ : state)
    {
        TriangleMeshAccess access(mesh, true);
        benchmark::DoNotOptimize(access.GetTriangleCount());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_TriangulateMillionQuads)->Unit(benchmark::kMillisecond);

void BM_ReadTriangleCorners(benchmark::State& state)
{
    TriangleMeshAccess access(Plane(1000), true);
    const int triangles = access.GetTriangleCount();
    for (auto _ : state)
    {
        long sum = 0;
        for (int t = 0; t < triangles; ++t)
        {
            sum += access.GetTriangleVertexIndex(t, 0) + access.GetTriangleVertexIndex(t, 1) +
                   access.GetTriangleVertexIndex(t, 2);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * triangles * 3);
}
BENCHMARK(BM_ReadTriangleCorners)->Unit(benchmark::kMillisecond);

void BM_VertexNormalsOfHundredThousandVertices(benchmark::State& state)
{
    const MObject mesh = Plane(315); // 316 x 316 vertices
    for (auto _ : state)
    {
        TriangleMeshAccess access(mesh, true);
        benchmark::DoNotOptimize(access.GetVertexNormal(0));
    }
    state.SetItemsProcessed(state.iterations() * 316 * 316);
}
BENCHMARK(BM_VertexNormalsOfHundredThousandVertices)->Unit(benchmark::kMillisecond);

void BM_CachedTileSamples(benchmark::State& state)
{
    Zantiv::Plugins::TextureTileCache tiles;
    for (const int id : {0, 1, 10, 11})
    {
        Zantiv::Plugins::TextureTileImage& tile = tiles[id];
        tile.width = tile.height = 1024;
        tile.pixels.assign(std::size_t(1024) * 1024 * 4, std::uint8_t(id * 20));
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uv(0.0, 2.0);
    std::vector<MPoint> points(1 << 20);
    for (MPoint& point : points)
    {
        point = MPoint(uv(random), uv(random));
    }
    // As the texture samplers ask: a batch of points at once.
    std::vector<Zantiv::Hirsuvel::Vector3> colours(points.size());
    for (auto _ : state)
    {
        Zantiv::Plugins::Evaluate3(&tiles, &points[0].x, int(points.size()), 4, colours.data());
        benchmark::DoNotOptimize(colours.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(BM_CachedTileSamples)->Unit(benchmark::kMillisecond);

void BM_MillionClosestSurfacePoints(benchmark::State& state)
{
    Zantiv::Plugins::MeshAccessPointer access = Zantiv::Plugins::OpenMeshAccess(Plane(100), true);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
    std::vector<Zantiv::Hirsuvel::Vector3> positions(1000000);
    for (auto& position : positions)
    {
        position = Zantiv::Hirsuvel::Vector3(coordinate(random), coordinate(random) * 0.1f, coordinate(random));
    }
    std::vector<Zantiv::Hirsuvel::MeshSurfacePosition> out;
    for (auto _ : state)
    {
        out.clear();
        Zantiv::Plugins::GetSurfaceDependenciesFromPositions(access, positions, out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    Zantiv::Plugins::ReleaseMeshAccess(access);
    state.SetItemsProcessed(state.iterations() * std::int64_t(positions.size()));
}
BENCHMARK(BM_MillionClosestSurfacePoints)->Unit(benchmark::kMillisecond);

void BM_CachedRampEvaluations(benchmark::State& state)
{
    CachedRampAttributeFunction ramp;
    ramp.keys = {{0.0f, 1.0f, 0, 3}, {0.3f, 0.2f, 1, 2}, {0.6f, 0.7f, 2, 1}, {1.0f, 0.0f, 3, 3}};
    std::vector<float> positions(1 << 20);
    for (std::size_t i = 0; i < positions.size(); ++i)
    {
        positions[i] = float(i) / float(positions.size());
    }
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const float position : positions)
        {
            sum += ramp.Evaluate(position);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(positions.size()));
}
BENCHMARK(BM_CachedRampEvaluations)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace HostAdaptersBench
