// Point-in-mesh queries per second against a closed torus of 8192 quads, and the build of its grid.
#include "Private/Mesh/PolygonMeshInsideTester.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace PointInMeshBench
{

namespace
{

using namespace Zantiv::Geometry;

const PolygonMesh& Torus()
{
    static const PolygonMesh mesh = []
    {
        const int major = 128;
        const int minor = 64;
        std::vector<Vector3> vertices;
        for (int i = 0; i < major; ++i)
        {
            const float u = 2.0f * 3.14159265f * float(i) / float(major);
            for (int j = 0; j < minor; ++j)
            {
                const float v = 2.0f * 3.14159265f * float(j) / float(minor);
                const float radius = 1.0f + 0.4f * std::cos(v);
                vertices.emplace_back(radius * std::cos(u), radius * std::sin(u), 0.4f * std::sin(v));
            }
        }
        std::vector<int> counts;
        std::vector<int> corners;
        const auto index = [&](int i, int j) { return (i % major) * minor + (j % minor); };
        for (int i = 0; i < major; ++i)
        {
            for (int j = 0; j < minor; ++j)
            {
                counts.push_back(4);
                corners.insert(corners.end(), {index(i, j), index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)});
            }
        }
        PolygonMesh result;
        result.Set(vertices.data(), unsigned(vertices.size()), counts.data(), unsigned(counts.size()), corners.data(),
                   nullptr, 0, nullptr);
        return result;
    }();
    return mesh;
}

std::vector<Vector3> Queries()
{
    std::mt19937 engine(4);
    std::uniform_real_distribution<float> xy(-1.5f, 1.5f);
    std::uniform_real_distribution<float> z(-0.5f, 0.5f);
    std::vector<Vector3> queries;
    for (int k = 0; k < (1 << 16); ++k)
    {
        const float x = xy(engine);
        const float y = xy(engine);
        queries.emplace_back(x, y, z(engine));
    }
    return queries;
}

void BM_PointInMeshIsInside(benchmark::State& state)
{
    PolygonMeshInsideTester tester;
    tester.Initialize(Torus(), 2, static_cast<int>(state.range(0)));
    const std::vector<Vector3> queries = Queries();
    std::size_t k = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(tester.IsInside(queries[k]));
        k = (k + 1) & (queries.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointInMeshIsInside)->Arg(10)->Arg(64);

void BM_PointInMeshNearestFace(benchmark::State& state)
{
    PolygonMeshInsideTester tester;
    tester.Initialize(Torus(), 2, 64);
    const std::vector<Vector3> queries = Queries();
    std::size_t k = 0;
    for (auto _ : state)
    {
        float distance = 0.0f;
        Vector3 hit;
        int triangle = -1;
        benchmark::DoNotOptimize(tester.FindNearestFaceAlongAxis(queries[k], distance, hit, triangle));
        k = (k + 1) & (queries.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointInMeshNearestFace);

void BM_PointInMeshBuild(benchmark::State& state)
{
    for (auto _ : state)
    {
        PolygonMeshInsideTester tester;
        tester.Initialize(Torus(), 2, 64);
        benchmark::DoNotOptimize(tester.GetEntryCount());
    }
    state.SetItemsProcessed(state.iterations() * Torus().GetFaceCount());
}
BENCHMARK(BM_PointInMeshBuild)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace PointInMeshBench
