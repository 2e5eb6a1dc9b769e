// Playback of recorded simulation output: blended particle positions and polygon-mesh vertices between two
// samples, and recorded per-particle maps. Items are blended vertices (or values); the goal is 100M per second.
#include "Geometry/Native/PerElementMap.h"
#include "Geometry/Native/RegularDiscreetParticlesFunction1.h"
#include "Geometry/Native/RegularDiscreetPerElementMapFunction1.h"
#include "Geometry/Native/RegularDiscreetPolygonMeshFunction1.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace RecordingPlaybackBench
{

namespace
{

using namespace Zantiv::Geometry;

std::vector<Vector3> Positions(std::size_t count, float offset)
{
    std::vector<Vector3> positions(count);
    for (std::size_t k = 0; k < count; ++k)
    {
        positions[k] = Vector3(static_cast<float>(k) + offset, offset, -offset);
    }
    return positions;
}

void ParticlePlayback(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    RegularDiscreetParticlesFunction1 recording;
    recording.SetCoordinateDelta(1.0 / 30.0);
    for (const float offset : {0.0f, 1.0f})
    {
        Particles sample;
        const std::vector<Vector3> positions = Positions(count, offset);
        sample.AddParticles(static_cast<std::uint32_t>(count), positions.data());
        recording.AddSample(&sample);
    }
    const IGeometry* out = nullptr;
    for (auto _ : state)
    {
        recording.Evaluate(0.5 / 30.0, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(ParticlePlayback)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void PolygonMeshPlayback(benchmark::State& state)
{
    // A strip of quads: count vertices in two rows.
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::size_t columns = count / 2;
    std::vector<int> faceCounts(columns - 1, 4);
    std::vector<int> indices;
    for (std::size_t c = 0; c + 1 < columns; ++c)
    {
        const int a = static_cast<int>(c);
        const int b = static_cast<int>(c + columns);
        indices.insert(indices.end(), {a, a + 1, b + 1, b});
    }
    RegularDiscreetPolygonMeshFunction1 recording;
    recording.SetCoordinateDelta(1.0 / 30.0);
    for (const float offset : {0.0f, 1.0f})
    {
        const std::vector<Vector3> vertices = Positions(count, offset);
        PolygonMesh mesh;
        mesh.Set(vertices.data(), static_cast<unsigned>(count), faceCounts.data(),
                 static_cast<unsigned>(faceCounts.size()), indices.data(), nullptr, 0, nullptr);
        recording.AddSample(&mesh);
    }
    const IGeometry* out = nullptr;
    for (auto _ : state)
    {
        recording.Evaluate(0.5 / 30.0, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(PolygonMeshPlayback)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void PerParticleMapPlayback(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    RegularDiscreetFloatMapFunction1 recording;
    recording.SetCoordinateDelta(1.0 / 30.0);
    for (const float offset : {0.0f, 1.0f})
    {
        PerElementMap<float> map;
        map.Initialize(count, 3, nullptr);
        for (float& value : map.GetValues())
        {
            value = offset;
        }
        recording.AddSample(&map);
    }
    const IMap* out = nullptr;
    for (auto _ : state)
    {
        recording.Evaluate(0.5 / 30.0, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(PerParticleMapPlayback)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace RecordingPlaybackBench
