// Benchmarks of the hair data model: vertex access through IHair, coordinate-space changes, the bounding box,
// strand frames and texture coordinates from a distribution mesh, and mass strand deletion.
#include "Private/Hair/CommonHairSA.h"
#include "Tests/Private/TestMeshes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace HairBench
{

using namespace Zantiv::Hirsuvel;

namespace
{
class BenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

constexpr int PointsPerStrand = 16;

// strandCount strands of 16 points in strand space on a sphere: surface positions spread over the triangles,
// strand-to-object transforms computed from the mesh, ids on.
std::unique_ptr<BenchHair> MakeHair(int strandCount, const IPolygonMeshSA& mesh)
{
    auto hair = std::make_unique<BenchHair>();
    hair->SetUsesStrandTopology(true);
    hair->SetHasSurfaceDependency(true);
    hair->SetHasStrandToObjectTransforms(true);
    hair->SetUsesStrandIds(true);
    hair->SetStrandCount(strandCount);
    hair->SetVertexCount(strandCount * PointsPerStrand);
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(strandCount));
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(strandCount));
    std::vector<unsigned> ids(static_cast<std::size_t>(strandCount));
    std::vector<Vector3> points(static_cast<std::size_t>(strandCount) * PointsPerStrand);
    const int triangleCount = mesh.GetTriangleCount();
    for (int s = 0; s < strandCount; ++s)
    {
        topologies[std::size_t(s)] = StrandTopology{s * PointsPerStrand, PointsPerStrand};
        const float a = float(s % 7) / 7.0f;
        const float b = float(s % 5) / 10.0f;
        positions[std::size_t(s)] = MeshSurfacePosition{s % triangleCount, Vector3(1.0f - a - b, a, b)};
        ids[std::size_t(s)] = unsigned(s) * 3u + 1u;
        for (int p = 0; p < PointsPerStrand; ++p)
        {
            points[std::size_t(s * PointsPerStrand + p)] =
                Vector3(0.01f * std::sin(float(p + s)), 0.01f * std::cos(float(p)), 0.1f * float(p));
        }
    }
    hair->SetStrandTopologies(0, strandCount, topologies.data());
    hair->SetSurfaceDependencies(0, strandCount, positions.data());
    hair->SetStrandIds(0, strandCount, ids.data());
    hair->SetVertices(0, int(points.size()), points.data(), CoordinateSpace_Strand);
    hair->UpdateStrandTransformationsIfNeeded(&mesh, false);
    return hair;
}

const InMemoryPolygonMeshSA& Sphere()
{
    static const InMemoryPolygonMeshSA mesh = HairTestSupport::MakeSphereMesh(1.0f, 64, 128);
    return mesh;
}

void BM_GetVertices(benchmark::State& state)
{
    const int space = int(state.range(1));
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)), Sphere());
    std::vector<Vector3> out(std::size_t(hair->GetVertexCount()));
    hair->GetVertices(0, 1, out.data(), space);
    for (auto _ : state)
    {
        hair->GetVertices(0, int(out.size()), out.data(), space);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(out.size()));
}
BENCHMARK(BM_GetVertices)->Args({100000, CoordinateSpace_Strand})->Args({100000, CoordinateSpace_Object});

void BM_SetVertices(benchmark::State& state)
{
    const int space = int(state.range(1));
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)), Sphere());
    std::vector<Vector3> values(std::size_t(hair->GetVertexCount()));
    hair->GetVertices(0, int(values.size()), values.data(), space);
    for (auto _ : state)
    {
        hair->SetVertices(0, int(values.size()), values.data(), space);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(values.size()));
}
BENCHMARK(BM_SetVertices)->Args({100000, CoordinateSpace_Strand})->Args({100000, CoordinateSpace_Object});

// Strand by strand, as operators read and write: points of one strand in object space, written back.
void BM_StrandPointsRoundTrip(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)), Sphere());
    std::vector<Vector3> points(PointsPerStrand);
    const int strandCount = hair->GetStrandCount();
    for (auto _ : state)
    {
        for (int s = 0; s < strandCount; ++s)
        {
            hair->GetStrandPoints(s, 0, PointsPerStrand, points.data(), CoordinateSpace_Object);
            hair->SetStrandPoints(s, 0, PointsPerStrand, points.data(), CoordinateSpace_Object);
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(strandCount) * PointsPerStrand);
}
BENCHMARK(BM_StrandPointsRoundTrip)->Arg(20000);

void BM_CoordinateSpaceChange(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)), Sphere());
    for (auto _ : state)
    {
        hair->SetCoordinateSpace(CoordinateSpace_Object);
        hair->SetCoordinateSpace(CoordinateSpace_Strand);
    }
    state.SetItemsProcessed(state.iterations() * 2 * std::int64_t(hair->GetVertexCount()));
}
BENCHMARK(BM_CoordinateSpaceChange)->Arg(100000)->UseRealTime();

void BM_BoundingBox(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)), Sphere());
    for (auto _ : state)
    {
        hair->InvalidateCaches();
        benchmark::DoNotOptimize(hair->GetBoundingBox());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(hair->GetVertexCount()));
}
BENCHMARK(BM_BoundingBox)->Arg(100000)->UseRealTime();

void BM_FramesFromMesh(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)), Sphere());
    for (auto _ : state)
    {
        hair->UpdateStrandTransformationsFromDistributionMesh(&Sphere(), 0, -1, true, false);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(hair->GetStrandCount()));
}
BENCHMARK(BM_FramesFromMesh)->Arg(100000);

// Each strand's texture coordinates read from the mesh at its root and stored in the hair, as interpolation does
// every pass.
void BM_TextureCoordinatesFromMesh(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)), Sphere());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(hair->GenerateTextureCoordinatesFromMesh(Sphere()));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(hair->GetStrandCount()));
}
BENCHMARK(BM_TextureCoordinatesFromMesh)->Arg(100000)->UseRealTime();

// Strands hanging half way along other strands: each needs its base's vertex frames.
void BM_FramesOfHangingStrands(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)), Sphere());
    const int strandCount = hair->GetStrandCount();
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(strandCount));
    hair->GetSurfaceDependencies(0, strandCount, positions.data());
    for (int s = 0; s < strandCount; s += 2)
    {
        positions[std::size_t(s)] = MeshSurfacePosition{s + 1, Vector3(0.5f, 0.0f, -1.0f)};
    }
    hair->SetSurfaceDependencies(0, strandCount, positions.data());
    for (auto _ : state)
    {
        hair->UpdateStrandTransformationsFromDistributionMesh(&Sphere(), 0, -1, true, false);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(strandCount));
}
BENCHMARK(BM_FramesOfHangingStrands)->Arg(100000);

void BM_VertexFrames(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)), Sphere());
    for (auto _ : state)
    {
        hair->UpdateVertexToObjectTransforms(&Sphere());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(hair->GetVertexCount()));
}
BENCHMARK(BM_VertexFrames)->Arg(100000)->UseRealTime();

// Deleting every other strand (by id) of a copy that shares the arrays of the original.
void BM_DeleteHalfTheStrands(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> original = MakeHair(int(state.range(0)), Sphere());
    const int strandCount = original->GetStrandCount();
    std::vector<unsigned> ids;
    for (int s = 0; s < strandCount; s += 2)
    {
        ids.push_back(unsigned(s) * 3u + 1u);
    }
    for (auto _ : state)
    {
        BenchHair copy;
        copy.CopyFrom(*original, true, true, true, true, true);
        copy.DeleteStrands(ids.data(), int(ids.size()));
        benchmark::DoNotOptimize(copy.GetStrandCount());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(ids.size()));
}
BENCHMARK(BM_DeleteHalfTheStrands)->Arg(10000)->Arg(30000)->Arg(100000);

void BM_CopyFromSharesArrays(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> original = MakeHair(int(state.range(0)), Sphere());
    for (auto _ : state)
    {
        BenchHair copy;
        copy.CopyFrom(*original, true, true, true, true, true);
        benchmark::DoNotOptimize(copy.GetVertexCount());
    }
}
BENCHMARK(BM_CopyFromSharesArrays)->Arg(100000);

void BM_TopologyHash(benchmark::State& state)
{
    const std::unique_ptr<BenchHair> hair = MakeHair(int(state.range(0)), Sphere());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(hair->ComputeTopologyHash());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(hair->GetStrandCount()));
}
BENCHMARK(BM_TopologyHash)->Arg(100000);
} // namespace

} // namespace HairBench
