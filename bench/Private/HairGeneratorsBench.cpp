// Benchmarks of the main road of the hair generators: root distribution (roots per second), guide dependencies
// (1M roots over 10k guides) and strand interpolation (output points per second), each at a chosen number of
// threads.
#include "Private/Hair/CommonHairSA.h"
#include "Private/Maps/UniformTextureMap.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Tests/Private/TestMeshes.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <memory>

namespace HairGeneratorsBench
{

using namespace Zantiv::Hirsuvel;

namespace
{

class BenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

// A 100 x 100 plane of 20000 triangles and 10201 vertices.
InMemoryPolygonMeshSA& Plane()
{
    static InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(100.0f, 100.0f, 100, 100);
    return mesh;
}

// 10201 guides of 20 points, one per vertex of the plane.
BenchHair& Guides()
{
    static BenchHair guides;
    static bool made = false;
    if (!made)
    {
        GuidesFromMeshGenerator generator(&guides);
        generator.SetDistributionMesh(&Plane());
        generator.SetGenerationMethod(RootGenerator::Vertex);
        generator.SetInt(GuidesFromMeshGenerator::Parameter_PointCount, 20);
        generator.SetFloat(GuidesFromMeshGenerator::Parameter_Length, 5.0f);
        generator.GenRoots();
        generator.UpdateState();
        made = true;
    }
    return guides;
}

class RootsGenerator final : public RootGenerator
{
public:
    RootsGenerator()
        : RootGenerator(8, HairFromGuidesGenerator::GetDefinition())
    {
    }
};

// Roots per second of a random-by-area and a grid distribution; argument 0 the thread count.
void RootGeneration(benchmark::State& state, RootGenerator::RootGenerationMethod method)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    RootsGenerator generator;
    generator.SetDistributionMesh(&Plane());
    generator.SetGenerationMethod(method);
    generator.SetRootCount(2000000);
    std::size_t made = 0;
    for (auto _ : state)
    {
        RootGenerator::RootList roots;
        generator.GenerateRoots(method, roots);
        made = roots.size();
        benchmark::DoNotOptimize(roots.size());
    }
    state.SetItemsProcessed(std::int64_t(made) * state.iterations());
    state.counters["roots"] = double(made);
}

void RootsRandomArea(benchmark::State& state)
{
    RootGeneration(state, RootGenerator::RandomArea);
}
void RootsUniform(benchmark::State& state)
{
    RootGeneration(state, RootGenerator::Uniform);
}
void RootsEven(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    RootsGenerator generator;
    generator.SetDistributionMesh(&Plane());
    generator.SetGenerationMethod(RootGenerator::Even);
    generator.SetRootCount(100000);
    std::size_t made = 0;
    for (auto _ : state)
    {
        RootGenerator::RootList roots;
        generator.GenerateRoots(RootGenerator::Even, roots);
        made = roots.size();
    }
    state.SetItemsProcessed(std::int64_t(made) * state.iterations());
}

// Root generation under a grey distribution map (every candidate's map value sampled in one batch, half of them
// kept) by the guides-from-mesh and the hair-from-guides generator; arguments: the method, the thread count.
template <typename Generator, typename SetMap>
void MappedRootGeneration(benchmark::State& state, Generator& generator, SetMap setMap)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(1)));
    static const UniformTextureMap grey(Vector3(0.5f, 0.5f, 0.5f));
    // A copy of a prepared sampler shares its context.
    StrandMapSampler sampler(&grey, false);
    sampler.PrepareContext();
    setMap(sampler);
    const auto method = RootGenerator::RootGenerationMethod(state.range(0));
    generator.SetDistributionMesh(&Plane());
    generator.SetGenerationMethod(method);
    generator.SetRootCount(method == RootGenerator::Even ? 100000 : 1000000);
    std::size_t made = 0;
    for (auto _ : state)
    {
        RootGenerator::RootList roots;
        generator.GenerateRoots(method, roots);
        made = roots.size();
    }
    state.SetItemsProcessed(std::int64_t(generator.GetRootCount()) * state.iterations());
    state.counters["roots"] = double(made);
}

void GuidesFromMeshMappedRoots(benchmark::State& state)
{
    BenchHair guides;
    GuidesFromMeshGenerator generator(&guides);
    MappedRootGeneration(state, generator,
                         [&](const StrandMapSampler& sampler) { generator.SetDistributionMap(sampler); });
}

void HairFromGuidesMappedRoots(benchmark::State& state)
{
    HairFromGuidesGenerator generator;
    MappedRootGeneration(state, generator,
                         [&](const StrandMapSampler& sampler) { generator.SetDistributionMap(sampler, 0); });
}

// 1M roots on the plane.
BenchHair& Roots()
{
    static BenchHair roots;
    static bool made = false;
    if (!made)
    {
        RootsGenerator generator;
        generator.SetDistributionMesh(&Plane());
        generator.SetGenerationMethod(RootGenerator::RandomArea);
        generator.SetRootCount(1000000);
        RootGenerator::RootList list;
        generator.GenerateRoots(RootGenerator::RandomArea, list);
        roots.SetHasSurfaceDependency(true);
        roots.SetHasGuideDependency(true);
        roots.SetUsesStrandIds(true);
        roots.SetStrandCount(int(list.size()));
        std::vector<MeshSurfacePosition> positions;
        std::vector<unsigned> ids;
        for (const auto& root : list)
        {
            positions.push_back(root.surfacePosition);
            ids.push_back(root.strandId);
        }
        roots.SetSurfaceDependencies(0, int(positions.size()), positions.data());
        roots.SetStrandIds(0, int(ids.size()), ids.data());
        made = true;
    }
    return roots;
}

// Guide dependencies of 1M roots over 10k guides; arguments: guide area, thread count.
void GuideDependencies(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(1)));
    BenchHair& guides = Guides();
    BenchHair output;
    HairFromGuidesGenerator generator;
    generator.SetDistributionMesh(&Plane());
    generator.SetInt(HairFromGuidesGenerator::Parameter_GuideArea, int(state.range(0)));
    generator.SetAutoPart(true);
    for (auto _ : state)
    {
        state.PauseTiming();
        BenchHair roots;
        roots.CopyFrom(Roots(), true, true, true, true, true);
        generator.SetHairObjects(&guides, &output, &roots);
        state.ResumeTiming();
        generator.GenerateHairGuideDependencies();
        benchmark::DoNotOptimize(roots.GetStrandCount());
    }
    state.SetItemsProcessed(std::int64_t(Roots().GetStrandCount()) * state.iterations());
}

// Roots with their dependencies on the guides, 200k of them.
BenchHair& DependentRoots(int area)
{
    static BenchHair roots[3];
    static bool made[3] = {false, false, false};
    if (!made[area])
    {
        RootsGenerator generator;
        generator.SetDistributionMesh(&Plane());
        generator.SetGenerationMethod(RootGenerator::RandomArea);
        generator.SetRootCount(200000);
        RootGenerator::RootList list;
        generator.GenerateRoots(RootGenerator::RandomArea, list);
        BenchHair& hair = roots[area];
        hair.SetHasSurfaceDependency(true);
        hair.SetHasGuideDependency(true);
        hair.SetUsesStrandIds(true);
        hair.SetStrandCount(int(list.size()));
        std::vector<MeshSurfacePosition> positions;
        std::vector<unsigned> ids;
        for (const auto& root : list)
        {
            positions.push_back(root.surfacePosition);
            ids.push_back(root.strandId);
        }
        hair.SetSurfaceDependencies(0, int(positions.size()), positions.data());
        hair.SetStrandIds(0, int(ids.size()), ids.data());
        BenchHair output;
        HairFromGuidesGenerator dependencies;
        dependencies.SetDistributionMesh(&Plane());
        dependencies.SetInt(HairFromGuidesGenerator::Parameter_GuideArea, area);
        dependencies.SetHairObjects(&Guides(), &output, &hair);
        dependencies.GenerateHairGuideDependencies();
        made[area] = true;
    }
    return roots[area];
}

// The strand pass: 200k strands of 20 points; arguments: interpolation, guide area, strand transforms on the
// output (0 or 1), thread count.
void StrandInterpolation(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(3)));
    const int area = int(state.range(1));
    BenchHair& roots = DependentRoots(area);
    BenchHair output;
    output.SetUsesStrandTopology(true);
    output.SetHasSurfaceDependency(true);
    output.SetHasStrandToObjectTransforms(state.range(2) != 0);
    HairFromGuidesGenerator generator;
    generator.SetDistributionMesh(&Plane());
    generator.SetHairObjects(&Guides(), &output, &roots);
    generator.SetInt(HairFromGuidesGenerator::Parameter_Interpolation2, int(state.range(0)));
    generator.SetInt(HairFromGuidesGenerator::Parameter_GuideArea, area);
    generator.SetInt(HairFromGuidesGenerator::Parameter_TextureGenerationMethod, 0);
    // A host evaluates again and again: the first pass sizes the output's arrays once.
    generator.UpdateState();
    for (auto _ : state)
    {
        generator.UpdateState();
        benchmark::DoNotOptimize(output.GetVertexCount());
    }
    state.SetItemsProcessed(std::int64_t(output.GetVertexCount()) * state.iterations());
}

// The same with a new output hair for every pass, as a host node makes one per evaluation (the output's arrays and
// per-vertex frames are allocated each time); argument 0 the thread count.
void StrandInterpolationFreshOutput(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    BenchHair& roots = DependentRoots(0);
    HairFromGuidesGenerator generator;
    generator.SetDistributionMesh(&Plane());
    generator.SetInt(HairFromGuidesGenerator::Parameter_GuideArea, 0);
    generator.SetInt(HairFromGuidesGenerator::Parameter_TextureGenerationMethod, 0);
    std::int64_t points = 0;
    std::unique_ptr<BenchHair> output;
    for (auto _ : state)
    {
        state.PauseTiming(); // releasing the previous output is not part of the pass
        output = std::make_unique<BenchHair>();
        state.ResumeTiming();
        output->SetUsesStrandTopology(true);
        output->SetHasSurfaceDependency(true);
        output->SetHasStrandToObjectTransforms(true);
        generator.SetHairObjects(&Guides(), output.get(), &roots);
        generator.UpdateState();
        points = output->GetVertexCount();
    }
    state.SetItemsProcessed(points * state.iterations());
}

} // namespace

BENCHMARK(RootsRandomArea)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RootsUniform)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RootsEven)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GuidesFromMeshMappedRoots)
    ->Args({RootGenerator::RandomArea, 2})
    ->Args({RootGenerator::Uniform, 2})
    ->Args({RootGenerator::Even, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(HairFromGuidesMappedRoots)
    ->Args({RootGenerator::RandomArea, 2})
    ->Args({RootGenerator::Uniform, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(GuideDependencies)
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(StrandInterpolation)
    ->Args({1, 0, 0, 1})
    ->Args({1, 0, 0, 2})
    ->Args({1, 0, 1, 2})
    ->Args({0, 0, 1, 2})
    ->Args({2, 0, 1, 2})
    ->Args({1, 2, 1, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(StrandInterpolationFreshOutput)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace HairGeneratorsBench
