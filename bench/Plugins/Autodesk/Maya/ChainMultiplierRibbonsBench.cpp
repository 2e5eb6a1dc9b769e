// Merge, multiplier and mesh-from-strands nodes in a scene against their bare operators. Goals: a chain of 20
// merge nodes passing 1,000,000 strands on costs a few microseconds per node; the multiplier node making 10 copies
// of 100,000 strands and the mesh-from-strands node making ribbons of 100,000 strands of 10 points (mesh
// committed) each cost at most 20% more than their bare operators. The ribbon runs keep freed memory and mesh once
// before they are timed, so that they measure the meshing, not the first touch of fresh pages (which costs the same
// in both); the bare run meshes what the node does by default: one map channel of per-vertex texture coordinates.
#include "KeepFreedMemory.h"
#include "StackBenchSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"

#include "Private/Operators/Generators/MeshFromHairGenerator.h"
#include "Private/Operators/Strands/Multiplier.h"

#include "NativeTools/ScopedTimer.h"

#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace ChainMultiplierRibbonsBench
{
namespace
{
using namespace StackBenchSupport;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;

void BM_MergeChain(benchmark::State& state)
{
    LoadPlugin();
    const int nodes = int(state.range(0));
    static bool built = false;
    if (!built)
    {
        for (int i = 0; i < 20; ++i)
        {
            Mel("createNode MergeNode -n chain" + std::to_string(i));
            if (i > 0)
            {
                Mel("connectAttr chain" + std::to_string(i - 1) + ".outputStrands chain" + std::to_string(i) +
                    ".inputStrands");
            }
        }
        built = true;
    }
    const std::shared_ptr<Hair> hair = GridHair(1000000, 2);
    // The node timers (on by default) write a trace line at the start and the end of every compute.
    Zantiv::Profile::TimersEnabled = state.range(1) != 0;
    for (auto _ : state)
    {
        SetHair("chain0.inputStrands", hair, false);
        benchmark::DoNotOptimize(GetHair("chain" + std::to_string(nodes - 1) + ".outputStrands"));
    }
    Zantiv::Profile::TimersEnabled = true;
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_MergeChain)->ArgNames({"nodes", "timers"})->ArgsProduct({{1, 20}, {1, 0}})->Unit(benchmark::kMicrosecond);

void BM_MultiplierNode(benchmark::State& state)
{
    LoadPlugin();
    static bool built = false;
    if (!built)
    {
        Mel("createNode MultiplierNode -n mult; setAttr mult.copies 10; setAttr mult.copiesViewPercent 100");
        SetHair("mult.inputStrands", GridHair(100000, 10), false);
        built = true;
    }
    int seed = 1;
    for (auto _ : state)
    {
        Mel("setAttr mult.randomSeed " + std::to_string(++seed));
        benchmark::DoNotOptimize(GetHair("mult.outputStrands"));
    }
}
BENCHMARK(BM_MultiplierNode)->Unit(benchmark::kMillisecond);

void BM_BareMultiplier(benchmark::State& state)
{
    const std::shared_ptr<Hair> input = GridHair(100000, 10);
    Zantiv::Hirsuvel::Multiplier multiplier;
    multiplier.SetInt(Zantiv::Hirsuvel::Multiplier::Parameter_Copies, 10);
    int seed = 1;
    for (auto _ : state)
    {
        Hair output(*input);
        multiplier.SetInt(Zantiv::Hirsuvel::Multiplier::Parameter_RandomSeed, ++seed);
        multiplier.Apply(*input, output, nullptr);
        benchmark::DoNotOptimize(output.GetStrandCount());
    }
}
BENCHMARK(BM_BareMultiplier)->Unit(benchmark::kMillisecond);

void BM_MeshFromStrandsNode(benchmark::State& state)
{
    Zantiv::Bench::KeepFreedMemory();
    LoadPlugin();
    static bool built = false;
    if (!built)
    {
        Mel("createNode MeshFromStrandsNode -n ribbons; setAttr ribbons.meshType 1; setAttr ribbons.sideCount 1");
        SetHair("ribbons.inputStrands", GridHair(100000, 10), false);
        built = true;
    }
    int seed = 1;
    auto meshOnce = [&]
    {
        Mel("setAttr ribbons.randomSeed " + std::to_string(++seed));
        benchmark::DoNotOptimize(GetPlugByName("ribbons.outputMesh").asMObject());
    };
    meshOnce();
    for (auto _ : state)
    {
        meshOnce();
    }
    MHostProcessIdleEvents();
}
BENCHMARK(BM_MeshFromStrandsNode)->Unit(benchmark::kMillisecond);

void BM_BareRibbons(benchmark::State& state)
{
    Zantiv::Bench::KeepFreedMemory();
    LoadPlugin();
    const std::shared_ptr<Hair> input = GridHair(100000, 10);
    int seed = 1;
    auto meshOnce = [&]
    {
        Zantiv::Hirsuvel::MeshFromHairGenerator generator;
        generator.materialIdsToMesh = false;
        generator.SetMeshType(Zantiv::Hirsuvel::MeshFromHairGenerator::Ribbon);
        generator.SetCrossSection(1, false);
        generator.SetTextureChannelCount(1);
        generator.randomSeed = ++seed;
        generator.SetInput(input.get(), nullptr);
        generator.Prepare();
        MFnMeshData dataFn;
        const MObject data = dataFn.create();
        MFnMesh().create(0, 0, MPointArray(), MIntArray(), MIntArray(), data);
        {
            Zantiv::Plugins::MeshAccessHandle access(data, false);
            Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya mesh(access.GetAccess());
            generator.GenerateStrandMeshes(mesh, nullptr, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(data);
    };
    meshOnce();
    for (auto _ : state)
    {
        meshOnce();
    }
}
BENCHMARK(BM_BareRibbons)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ChainMultiplierRibbonsBench
