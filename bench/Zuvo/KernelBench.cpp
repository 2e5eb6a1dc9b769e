// Throughput of the collision layer's hot kernels on one thread: contact velocity passes, polar decompositions,
// mesh point queries (scattered, and along strands in the order a contact pass takes them; one at a time and in
// the narrow phase's batches), and building a mesh's collision model.
#include "Zuvo/solver/ContactKernels.h"
#include "Zuvo/solver/MatrixDecompositions.h"
#include "Zuvo/solver/PolygonMesh.h"

#include "bench/Zuvo/BenchTerrain.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace KernelBench
{

using namespace Zantiv::Zuvo;
using PBD::Matrix3;
using PBD::Vector3;
using ZuvoBench::Terrain;

void ContactVelocityPasses(benchmark::State& state)
{
    PBD::RigidBodyState ground;
    ground.position = Vector3(0, -1, 0);
    PBD::ContactImpulseData data;
    PBD::InitParticleRigidBodyContact(1.0f, Vector3(0.3f, -2, 0), ground, Vector3(0, -0.01f, 0), Vector3::Zero(),
                                      Vector3(0, 1, 0), 0.5f, data);
    Vector3 velocity(0.3f, -2, 0);
    float lambda = 0.0f;
    for (auto _ : state)
    {
        Vector3 dv0 = Vector3::Zero();
        Vector3 dv1 = Vector3::Zero();
        Vector3 dw1 = Vector3::Zero();
        PBD::SolveParticleRigidBodyContactVelocity(1.0f, velocity, ground, 100.0f, 0.3f, lambda, data, dv0, dv1, dw1);
        benchmark::DoNotOptimize(dv0);
        lambda = 0.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ContactVelocityPasses);

void PolarDecompositions(benchmark::State& state)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<Matrix3> matrices(1024);
    for (Matrix3& m : matrices)
    {
        m = Eigen::AngleAxisf(3.0f * value(random), Vector3(value(random), value(random), 1).normalized())
                .toRotationMatrix() *
            (Matrix3::Identity() + 0.2f * Matrix3::NullaryExpr([&] { return value(random); }));
    }
    std::size_t next = 0;
    Matrix3 R;
    for (auto _ : state)
    {
        PBD::PolarDecompositionIterative(matrices[next++ & 1023], 1e-6f, R);
        benchmark::DoNotOptimize(R);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PolarDecompositions);

// Particles near the surface, as they are when they collide with it, in no particular order.
std::vector<Vector3> ScatteredPoints(std::size_t count)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(0.0f, 224.0f);
    std::uniform_real_distribution<float> offset(-0.1f, 0.1f);
    std::vector<Vector3> points(count);
    for (Vector3& point : points)
    {
        const float x = coordinate(random);
        const float z = coordinate(random);
        point = Vector3(x, ZuvoBench::TerrainHeight(x, z) + offset(random), z);
    }
    return points;
}

// Hair strands of 16 particles 0.25 apart lying across the surface, strand after strand from roots in rows, in
// the order a contact pass walks them: each query lies close to the one before.
std::vector<Vector3> PointsAlongStrands(std::size_t count)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> offset(-0.1f, 0.1f);
    constexpr std::size_t StrandLength = 16;
    const std::size_t strands = count / StrandLength;
    const auto rows = static_cast<std::size_t>(std::sqrt(double(strands)));
    std::vector<Vector3> points;
    points.reserve(count);
    for (std::size_t strand = 0; strand < strands; ++strand)
    {
        float x = 8.0f + 208.0f * float(strand % rows) / float(rows);
        float z = 8.0f + 208.0f * float(strand / rows) / float(rows);
        const float heading = angle(random);
        for (std::size_t particle = 0; particle < StrandLength; ++particle)
        {
            points.emplace_back(x, ZuvoBench::TerrainHeight(x, z) + offset(random), z);
            x += 0.25f * std::cos(heading);
            z += 0.25f * std::sin(heading);
        }
    }
    return points;
}

void QueryPoints(benchmark::State& state, const std::vector<Vector3>& points)
{
    const auto mesh = Terrain(224);
    mesh->BuildCollisionModel();
    // As collision objects do before each detection.
    mesh->UpdateFaceNormals();
    std::size_t next = 0;
    for (auto _ : state)
    {
        const Vector3& point = points[next];
        next = next + 1 == points.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(mesh->CollisionTest(point, point, 0.1f));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["triangles"] = static_cast<double>(mesh->GetFaceCount());
}

// The same queries as the narrow phase asks them of a run of particles against one mesh: sixteen at once.
void QueryPointBatches(benchmark::State& state, const std::vector<Vector3>& points)
{
    constexpr std::size_t Batch = 16;
    const auto mesh = Terrain(224);
    mesh->BuildCollisionModel();
    mesh->UpdateFaceNormals();
    const std::vector<float> radii(Batch, 0.1f);
    std::array<MeshCollisionResult, Batch> results;
    std::size_t next = 0;
    for (auto _ : state)
    {
        mesh->CollisionTests(&points[next], radii.data(), Batch, results.data());
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
        next = next + 2 * Batch > points.size() ? 0 : next + Batch;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Batch));
    state.counters["triangles"] = static_cast<double>(mesh->GetFaceCount());
}

void MeshPointQueries(benchmark::State& state)
{
    QueryPoints(state, ScatteredPoints(4096));
}
BENCHMARK(MeshPointQueries);

void MeshPointQueriesAlongStrands(benchmark::State& state)
{
    QueryPoints(state, PointsAlongStrands(16384));
}
BENCHMARK(MeshPointQueriesAlongStrands);

void MeshPointQueriesInBatches(benchmark::State& state)
{
    QueryPointBatches(state, ScatteredPoints(4096));
}
BENCHMARK(MeshPointQueriesInBatches);

void MeshPointQueriesAlongStrandsInBatches(benchmark::State& state)
{
    QueryPointBatches(state, PointsAlongStrands(16384));
}
BENCHMARK(MeshPointQueriesAlongStrandsInBatches);

void CollisionModelBuild(benchmark::State& state)
{
    const auto mesh = Terrain(224);
    for (auto _ : state)
    {
        mesh->ResetCollisionModel();
        mesh->BuildCollisionModel();
    }
    state.counters["triangles"] = static_cast<double>(mesh->GetFaceCount());
}
BENCHMARK(CollisionModelBuild)->Unit(benchmark::kMillisecond);

} // namespace KernelBench
