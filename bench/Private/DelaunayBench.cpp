// Delaunay triangulation of 100k random points in space, and meshing a point cloud sampled from a wavy sheet by both
// seed methods on one and on eight threads.
#include "Private/Mesh/DelaunayTriangulation.h"
#include "Private/Mesh/MeshFromPointCloud.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <cmath>
#include <random>
#include <vector>

namespace DelaunayBench
{

namespace
{

using Zantiv::Geometry::Vector3;

std::vector<Vector3> CubePoints(int count)
{
    std::mt19937 engine(1);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<Vector3> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const float x = uniform(engine);
        const float y = uniform(engine);
        const float z = uniform(engine);
        points.emplace_back(x, y, z);
    }
    return points;
}

void BM_DelaunayRandomPoints(benchmark::State& state)
{
    const std::vector<Vector3> points = CubePoints(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        std::vector<int> duplicates;
        int cdim = 0;
        const auto simplices = Zantiv::Hirsuvel::GetDelaunayTriangulation(points, duplicates, cdim, 100000.0f, false);
        benchmark::DoNotOptimize(simplices.data());
        if (cdim != 4)
        {
            state.SkipWithError("triangulation failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DelaunayRandomPoints)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Arguments: points per side of the sheet, seed method, threads.
void BM_MeshFromPointCloudSheet(benchmark::State& state)
{
    const tbb::global_control threads(tbb::global_control::max_allowed_parallelism,
                                      static_cast<std::size_t>(state.range(2)));
    const int side = static_cast<int>(state.range(0));
    std::mt19937 engine(2);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    std::vector<Vector3> points;
    std::vector<Vector3> normals;
    for (int j = 0; j < side; ++j)
    {
        for (int i = 0; i < side; ++i)
        {
            const float x = (static_cast<float>(i) + jitter(engine)) / static_cast<float>(side);
            const float y = (static_cast<float>(j) + jitter(engine)) / static_cast<float>(side);
            points.emplace_back(x, y, 0.1f * std::sin(6.0f * x) * std::cos(6.0f * y));
            normals.emplace_back(-0.6f * std::cos(6.0f * x) * std::cos(6.0f * y),
                                 0.6f * std::sin(6.0f * x) * std::sin(6.0f * y), 1.0f);
        }
    }
    for (auto _ : state)
    {
        const auto mesh =
            Zantiv::Hirsuvel::MeshFromPointCloud::TryCreate(points, normals, static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(mesh.get());
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_MeshFromPointCloudSheet)
    ->ArgsProduct({{100}, {0, 1}, {1, 8}})
    ->ArgNames({"side", "method", "threads"})
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace DelaunayBench
