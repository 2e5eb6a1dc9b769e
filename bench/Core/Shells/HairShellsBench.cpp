// The shells operator rebuilding many strands through four shells of a grid mesh, serial and parallel.
#include "Private/Hair/CommonHairSA.h"
#include "Private/Mesh/InMemoryPolygonMeshSA.h"
#include "Private/Operators/Strands/HairShells.h"
#include "Private/ParallelFor.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace HairShellsBench
{

namespace
{

using namespace Zantiv::Hirsuvel;
using Zantiv::Plugins::Hirsuvel::HairShells;

class BenchHair : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

constexpr int GridSize = 100;

std::shared_ptr<InMemoryPolygonMeshSA> Grid(float height)
{
    std::vector<Vector3> vertices;
    for (int y = 0; y <= GridSize; ++y)
    {
        for (int x = 0; x <= GridSize; ++x)
        {
            vertices.emplace_back(float(x), float(y), height + 0.1f * float((x * y) % 7));
        }
    }
    std::vector<int> counts;
    std::vector<int> indices;
    for (int y = 0; y < GridSize; ++y)
    {
        for (int x = 0; x < GridSize; ++x)
        {
            const int v = y * (GridSize + 1) + x;
            counts.push_back(4);
            indices.insert(indices.end(), {v, v + 1, v + GridSize + 2, v + GridSize + 1});
        }
    }
    auto mesh = std::make_shared<InMemoryPolygonMeshSA>();
    mesh->Set(vertices, counts, indices);
    return mesh;
}

void MakeHair(BenchHair& hair, int strandCount, int triangleCount)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> triangle(0, triangleCount - 1);
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(strandCount));
    for (MeshSurfacePosition& position : positions)
    {
        const float a = unit(random), b = unit(random) * (1.0f - a);
        position = {triangle(random), Vector3(a, b, 1.0f - a - b)};
    }
    hair.SetHasSurfaceDependency(true);
    hair.SetGlobalStrandPointCount(2);
    hair.SetStrandCount(strandCount);
    hair.SetVertexCount(2 * strandCount);
    hair.SetSurfaceDependencies(0, strandCount, positions.data());
    std::vector<Vector3> vertices(static_cast<std::size_t>(2 * strandCount), Vector3(0.0f, 0.0f, 0.0f));
    hair.SetVertices(0, 2 * strandCount, vertices.data(), 0);
}

void BM_HairShells(benchmark::State& state)
{
    const int strandCount = static_cast<int>(state.range(0));
    ParallelLoopsEnabled = state.range(1) != 0;
    std::vector<std::shared_ptr<InMemoryPolygonMeshSA>> meshes;
    for (int k = 1; k <= 4; ++k)
    {
        meshes.push_back(Grid(float(k)));
    }
    BenchHair input;
    MakeHair(input, strandCount, meshes[0]->GetTriangleCount());
    for (auto _ : state)
    {
        state.PauseTiming();
        BenchHair output;
        output.CopyFrom(input, true, true, true, true, true);
        HairShells shells(input, output);
        shells.SetCutPenetratingStrands(true);
        for (const auto& mesh : meshes)
        {
            shells.AddShell(mesh, HairShells::Transform::Identity());
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(shells.Apply());
    }
    ParallelLoopsEnabled = true;
    state.SetItemsProcessed(state.iterations() * strandCount);
}

} // namespace

BENCHMARK(BM_HairShells)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

} // namespace HairShellsBench
