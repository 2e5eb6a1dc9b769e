// Meshing particles through a level set: a million particles in a slab, meshed by the particle mesher of the
// world geometries' particle lists.
#include "Plugins/Prisk/Private/ParticlesToMesh.h"

#include "Geometry/Native/PolygonMesh.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace ParticleMeshingBench
{

namespace
{

using namespace Zantiv;
using namespace Zantiv::Geometry;

void MeshParticles(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(0.0f, 100.0f), height(0.0f, 10.0f);
    std::vector<Vector3> positions(count);
    for (Vector3& position : positions)
    {
        position = Vector3(across(random), height(random), across(random));
    }
    const Vector3* clouds[1] = {positions.data()};
    const std::uint64_t counts[1] = {count};
    for (auto _ : state)
    {
        Plugins::Prisk::ParticlesToMesh mesher(1.0f);
        mesher.Compute(1, counts, clouds, nullptr, nullptr, 0.5f, 0.25f, 1.0f);
        PolygonMesh mesh;
        mesher.GetPolygonMesh(mesh, nullptr, 0, nullptr);
        benchmark::DoNotOptimize(mesh.GetVertexCount());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(MeshParticles)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

} // namespace ParticleMeshingBench
