// Benchmarks of mesh from strands: output mesh vertices per second for ribbons and tubes written into an in-memory
// mesh, and for the viewport's ribbon buffers.
#include "Private/Hair/CommonHairSA.h"
#include "Private/Mesh/InMemoryPolygonMeshSA.h"
#include "Private/Operators/Generators/MeshFromHairGenerator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace MeshFromHairGeneratorBench
{

using namespace Zantiv::Hirsuvel;

namespace
{

class MeshBenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new MeshBenchHair(); }
};

constexpr int PointsPerStrand = 16;

void FillHair(IHair& hair, int strandCount)
{
    hair.SetUsesStrandTopology(false);
    hair.SetGlobalStrandPointCount(PointsPerStrand);
    hair.SetVertexCount(strandCount * PointsPerStrand);
    std::vector<Vector3> points(static_cast<std::size_t>(strandCount) * PointsPerStrand);
    for (int s = 0; s < strandCount; ++s)
    {
        for (int p = 0; p < PointsPerStrand; ++p)
        {
            const float t = float(p) / float(PointsPerStrand - 1);
            points[std::size_t(s * PointsPerStrand + p)] =
                Vector3(float(s % 200) * 0.1f + 0.2f * std::sin(4.0f * t), float(s / 200) * 0.1f, 5.0f * t);
        }
    }
    hair.SetVertices(0, int(points.size()), points.data(), hair.GetCoordinateSpace());
}

void RunMesh(benchmark::State& state, MeshFromHairGenerator::MeshType type, int segments, bool closed)
{
    const int strandCount = int(state.range(0));
    MeshBenchHair hair;
    FillHair(hair, strandCount);
    MeshFromHairGenerator generator;
    generator.SetMeshType(type);
    generator.SetCrossSection(segments, closed);
    generator.SetInput(&hair, nullptr);
    generator.Prepare();
    InMemoryPolygonMeshSA mesh;
    for (auto _ : state)
    {
        generator.GenerateStrandMeshes(mesh, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(mesh.GetVertexCount());
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(generator.GetMeshVertexCount()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MeshFromStrandsRibbons(benchmark::State& state)
{
    RunMesh(state, MeshFromHairGenerator::Ribbon, 1, false);
}

void BM_MeshFromStrandsTubes(benchmark::State& state)
{
    RunMesh(state, MeshFromHairGenerator::Cylindrical, 5, true);
}

void BM_MeshFromStrandsViewportBuffers(benchmark::State& state)
{
    const int strandCount = int(state.range(0));
    MeshBenchHair hair;
    FillHair(hair, strandCount);
    MeshFromHairGenerator generator;
    generator.SetInput(&hair, nullptr);
    generator.Prepare();
    std::vector<Vector3> vertices;
    std::vector<Vector3> textures;
    for (auto _ : state)
    {
        generator.GenerateBuffers(vertices, textures, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(vertices.size()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_MeshFromStrandsRibbons)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeshFromStrandsTubes)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeshFromStrandsViewportBuffers)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace MeshFromHairGeneratorBench
