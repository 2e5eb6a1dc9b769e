// Throughput of the collision layer's hot kernels on one thread: contact velocity passes, polar decompositions,
// mesh point queries, and building a mesh's collision model.
#include "Zuvo/solver/ContactKernels.h"
#include "Zuvo/solver/MatrixDecompositions.h"
#include "Zuvo/solver/PolygonMesh.h"

#include "bench/Zuvo/BenchTerrain.h"

#include <benchmark/benchmark.h>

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

void MeshPointQueries(benchmark::State& state)
{
    const auto mesh = Terrain(224);
    mesh->BuildCollisionModel();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(0.0f, 224.0f);
    std::uniform_real_distribution<float> offset(-0.1f, 0.1f);
    std::vector<Vector3> points(4096);
    for (Vector3& point : points)
    {
        // Particles near the surface, as they are when they collide with it.
        const float x = coordinate(random);
        const float z = coordinate(random);
        point = Vector3(x, 0.5f * std::sin(0.3f * x) * std::cos(0.2f * z) + offset(random), z);
    }
    std::size_t next = 0;
    for (auto _ : state)
    {
        const Vector3& point = points[next++ & 4095];
        benchmark::DoNotOptimize(mesh->CollisionTest(point, point, 0.1f));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["triangles"] = static_cast<double>(mesh->GetFaceCount());
}
BENCHMARK(MeshPointQueries);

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
