// The physics simulator's hot paths, each beside its baseline: the points of 10k strands of 20 points read and
// written in world space (beside the same points read and written in object space through the hair); a deformed
// collider of 100k vertices carried through 10 substeps (beside 10 plain uploads of its vertices to the solver);
// and the data generator over 1M points against 3 meshes of 10k triangles on 2 threads (beside one thread).
#include "Private/ZuvoDataGenerator.h"
#include "Private/ZuvoHairSimulator.h"
#include "Tests/Support/BuiltSolverLibrary.h"
#include "bench/Private/PhysicsBenchScenes.h"

#include <benchmark/benchmark.h>
#include <tbb/task_arena.h>

#include <numeric>
#include <random>
#include <vector>

namespace PhysicsSimulatorBench
{
using namespace Zantiv::Hirsuvel;

namespace
{
using PhysicsBenchScenes::PointCount;
using PhysicsBenchScenes::StrandCount;

StrandTransform Placement()
{
    StrandTransform transform = StrandTransform::Identity();
    transform(0, 0) = 0.0f;
    transform(1, 0) = 1.0f;
    transform(0, 1) = -1.0f;
    transform(1, 1) = 0.0f;
    transform.setColumn(3, Vector3(1, 2, 3));
    return transform;
}

void WorldReadAndWrite(benchmark::State& state)
{
    ZuvoHairSimulator simulator;
    simulator.SetHair(&PhysicsBenchScenes::Hair());
    simulator.SetObjectTransform(Placement(), true);
    const std::vector<int> strands = PhysicsBenchScenes::AllStrands();
    for (auto _ : state)
    {
        PhysicsBenchScenes::WorldRoundTrip(simulator, strands);
    }
    state.SetItemsProcessed(state.iterations() * StrandCount * PointCount);
}
BENCHMARK(WorldReadAndWrite)->Unit(benchmark::kMillisecond);

void ObjectReadAndWriteThroughTheHair(benchmark::State& state)
{
    HairTestSupport::TestHair& hair = PhysicsBenchScenes::Hair();
    std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
    for (auto _ : state)
    {
        for (int s = 0; s < StrandCount; ++s)
        {
            hair.GetStrandPoints(s, 0, PointCount, points.data() + std::size_t(s) * PointCount, CoordinateSpace_Object);
        }
        for (int s = 0; s < StrandCount; ++s)
        {
            hair.SetStrandPoints(s, 0, PointCount, points.data() + std::size_t(s) * PointCount, CoordinateSpace_Object);
        }
        hair.InvalidateCaches();
    }
    state.SetItemsProcessed(state.iterations() * StrandCount * PointCount);
}
BENCHMARK(ObjectReadAndWriteThroughTheHair)->Unit(benchmark::kMillisecond);

/// A sheet of 316 x 316 (99,856) vertices, deformed: every evaluation uploads it again.
AnimatedPolygonMesh Collider(float height)
{
    AnimatedPolygonMesh mesh;
    mesh.mesh = PhysicsBenchScenes::Sheet(316, height);
    mesh.animationType = MeshAnimationType::Deformed;
    mesh.transform.setColumn(3, Vector3(0, height, 0));
    return mesh;
}

void ColliderThroughTenSubsteps(benchmark::State& state)
{
    if (!Zantiv::Testing::BindBuiltSolverLibrary())
    {
        state.SkipWithError("solver library not loaded");
        return;
    }
    PolygonMeshWrapper wrapper;
    wrapper.Reset(Collider(0));
    wrapper.Update(Collider(1));
    for (auto _ : state)
    {
        wrapper.SetSubstepCount(10);
        for (int j = 0; j < 10; ++j)
        {
            wrapper.SelectSubstep(j);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10 * wrapper.handle.GetVertexCount());
}
BENCHMARK(ColliderThroughTenSubsteps)->Unit(benchmark::kMillisecond);

void TenPlainVertexUploads(benchmark::State& state)
{
    if (!Zantiv::Testing::BindBuiltSolverLibrary())
    {
        state.SkipWithError("solver library not loaded");
        return;
    }
    PolygonMeshWrapper wrapper;
    wrapper.Reset(Collider(0));
    std::vector<Zantiv::Zuvo::Vector<float, 3>> vertices = wrapper.handle.GetVertices();
    for (auto _ : state)
    {
        for (int j = 0; j < 10; ++j)
        {
            wrapper.handle.SetVertices(vertices);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10 * std::int64_t(vertices.size()));
}
BENCHMARK(TenPlainVertexUploads)->Unit(benchmark::kMillisecond);

/// Three overlapping spheres of 10,000 triangles (50 rings of 100 segments) and 1M points around them.
ZuvoDataGenerator& ThreeSpheres()
{
    static ZuvoDataGenerator generator = []
    {
        std::vector<ZuvoDataGenerator::WorldSpacePolygonMesh> meshes(3);
        for (int k = 0; k < 3; ++k)
        {
            meshes[std::size_t(k)].mesh = PhysicsBenchScenes::Sphere(50, 100, 1.0f, Vector3(0.8f * float(k), 0, 0));
        }
        ZuvoDataGenerator made;
        made.SetMeshes(std::move(meshes));
        return made;
    }();
    return generator;
}

const std::vector<Vector3>& MillionPoints()
{
    static const std::vector<Vector3> points = []
    {
        std::mt19937 engine(11);
        std::uniform_real_distribution<float> x(-1.5f, 3.1f);
        std::uniform_real_distribution<float> yz(-1.5f, 1.5f);
        std::vector<Vector3> made(1000000);
        for (Vector3& p : made)
        {
            p = Vector3(x(engine), yz(engine), yz(engine));
        }
        return made;
    }();
    return points;
}

/// range(0): the method; range(1): the threads.
void GeneratorOverMillionPoints(benchmark::State& state)
{
    ZuvoDataGenerator& generator = ThreeSpheres();
    const std::vector<Vector3>& points = MillionPoints();
    tbb::task_arena arena(int(state.range(1)));
    for (auto _ : state)
    {
        arena.execute(
            [&]
            {
                benchmark::DoNotOptimize(generator.Evaluate(
                    Zantiv::Span<const Vector3>(points.data(), int(points.size())), int(state.range(0))));
            });
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(GeneratorOverMillionPoints)
    ->ArgNames({"method", "threads"})
    ->ArgsProduct({{0, 1, 2}, {2, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace PhysicsSimulatorBench
