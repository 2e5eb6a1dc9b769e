// Closest-point queries per second on a 100k-triangle surface: the bounding-box tree (through the transformed
// closest-point object) and the k-d nearest-triangle finder.
#include "BenchMeshes.h"

#include "Private/Mesh/NearestTriangleFinder.h"
#include "Private/Mesh/PointDistanceMesh.h"

#include <benchmark/benchmark.h>

namespace ClosestPointBench
{

namespace
{

using namespace Zantiv;

const Bench::TriangleMeshSA& Surface()
{
    static const Bench::TriangleMeshSA surface = Bench::WavySurface();
    return surface;
}

const std::vector<Geometry::Vector3>& Queries()
{
    static const std::vector<Geometry::Vector3> queries = Bench::QueriesNearTheSurface(1 << 16);
    return queries;
}

void BM_AabbTreeClosestPoint(benchmark::State& state)
{
    const Hirsuvel::PointDistanceMesh distances(Surface(), Geometry::Transform());
    const std::vector<Geometry::Vector3>& queries = Queries();
    std::size_t k = 0;
    for (auto _ : state)
    {
        Geometry::Vector3 closest;
        int face = -1;
        benchmark::DoNotOptimize(distances.GetClosestPoint(queries[k], closest, face));
        benchmark::DoNotOptimize(face);
        k = (k + 1) & (queries.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AabbTreeClosestPoint);

void BM_NearestTriangleFinder(benchmark::State& state)
{
    const Geometry::Transform identity;
    const Hirsuvel::NearestTriangleFinder finder(&identity, &Surface(), &identity);
    const std::vector<Geometry::Vector3>& queries = Queries();
    std::size_t k = 0;
    for (auto _ : state)
    {
        Geometry::Vector3 barycentric;
        float squaredDistance = 0;
        int triangle = -1;
        benchmark::DoNotOptimize(finder.FindNearestTriangle(queries[k], barycentric, squaredDistance, triangle));
        benchmark::DoNotOptimize(triangle);
        k = (k + 1) & (queries.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NearestTriangleFinder);

void BM_AabbTreeBuild(benchmark::State& state)
{
    for (auto _ : state)
    {
        const Hirsuvel::PointDistanceMesh distances(Surface(), Geometry::Transform());
        benchmark::DoNotOptimize(&distances);
    }
    state.SetItemsProcessed(state.iterations() * Surface().GetTriangleCount());
}
BENCHMARK(BM_AabbTreeBuild)->Unit(benchmark::kMillisecond);

void BM_NearestTriangleFinderBuild(benchmark::State& state)
{
    const Geometry::Transform identity;
    for (auto _ : state)
    {
        const Hirsuvel::NearestTriangleFinder finder(&identity, &Surface(), &identity);
        benchmark::DoNotOptimize(&finder);
    }
    state.SetItemsProcessed(state.iterations() * Surface().GetTriangleCount());
}
BENCHMARK(BM_NearestTriangleFinderBuild)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace ClosestPointBench
