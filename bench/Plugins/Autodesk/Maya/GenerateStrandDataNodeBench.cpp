// The generate-strand-data node beside its bare generator on the same 100,000 strands (goal: the node costs at most
// 20% more): random values, an expression, and the distance to a sphere of about 10,000 triangles.
#include "StackBenchSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/StringTools.h"
#include "Private/Operators/Strands/GuideDataGenerator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace GenerateStrandDataNodeBench
{
namespace
{
using namespace StackBenchSupport;
using Zantiv::Hirsuvel::GuideDataGenerator;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;

constexpr const char* Expression = "noise(P * 0.1) + index * 0.001";

const std::shared_ptr<Hair>& Grid()
{
    static const std::shared_ptr<Hair> hair = GridHair(100000, 10);
    return hair;
}

/// A sphere of 100 x 50 spans (9,900 triangles) around the grid, made once.
void MakeSphere()
{
    if (GetDepNodeByName("benchSphere").isNull())
    {
        Mel("polySphere -ch 0 -r 100 -sx 100 -sy 50 -n benchSphere");
    }
}

/// A node of the method over the grid, made once, evaluated each round after a change of its target range.
void RunNode(benchmark::State& state, const std::string& name, int method)
{
    LoadPlugin();
    if (GetDepNodeByName(name.c_str()).isNull())
    {
        Mel("createNode GenerateStrandDataNode -n " + name + "; setAttr " + name + ".generationMethod " +
            std::to_string(method));
        Mel("setAttr -type \"string\" " + name + ".seExprValue \"" + Expression + "\"");
        if (method == GuideDataGenerator::GenerationMethod_StrandDistanceToObject)
        {
            MakeSphere();
            Mel("connectAttr benchSphereShape.worldMesh[0] " + name + ".sceneMeshes[0]");
        }
        SetHair(name + ".inputStrands", Grid(), false);
        benchmark::DoNotOptimize(GetHair(name + ".outputStrands"));
    }
    bool flip = false;
    for (auto _ : state)
    {
        flip = !flip;
        Mel("setAttr " + name + ".maximumTargetValue " + (flip ? "2" : "1"));
        benchmark::DoNotOptimize(GetHair(name + ".outputStrands"));
    }
}

/// The generator alone on a copy of the grid each round.
void RunBare(benchmark::State& state, int method)
{
    LoadPlugin();
    std::vector<GuideDataGenerator::WorldSpacePolygonMesh> meshes;
    if (method == GuideDataGenerator::GenerationMethod_StrandDistanceToObject)
    {
        MakeSphere();
        meshes.resize(1);
        Zantiv::Plugins::GetCommonValue(Shape("benchSphere"), meshes[0].mesh, true, true, true, false, false);
        meshes[0].transform = Zantiv::Hirsuvel::StrandTransform::Identity();
    }
    GuideDataGenerator generator;
    generator.SetInt(GuideDataGenerator::Parameter_GenerationMethod, method);
    generator.SetString(GuideDataGenerator::Parameter_SeExprValue, Zantiv::ToWideString(Expression).c_str());
    generator.SetWorldSpaceMeshes(meshes.data(), int(meshes.size()));
    bool flip = false;
    for (auto _ : state)
    {
        flip = !flip;
        generator.SetFloat(GuideDataGenerator::Parameter_MaximumTargetValue, flip ? 2.0f : 1.0f);
        Hair copy(*Grid());
        bool changed = false;
        generator.DoEvaluate(copy, changed, Zantiv::Hirsuvel::StrandTransform::Identity(), 0.0f);
        benchmark::DoNotOptimize(copy.GetStrandCount());
    }
}

void BM_GenerateStrandDataNodeRandom(benchmark::State& state)
{
    RunNode(state, "benchRandom", GuideDataGenerator::GenerationMethod_Random);
}
BENCHMARK(BM_GenerateStrandDataNodeRandom)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareGuideDataGeneratorRandom(benchmark::State& state)
{
    RunBare(state, GuideDataGenerator::GenerationMethod_Random);
}
BENCHMARK(BM_BareGuideDataGeneratorRandom)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GenerateStrandDataNodeExpression(benchmark::State& state)
{
    RunNode(state, "benchExpression", GuideDataGenerator::GenerationMethod_SeExpr);
}
BENCHMARK(BM_GenerateStrandDataNodeExpression)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareGuideDataGeneratorExpression(benchmark::State& state)
{
    RunBare(state, GuideDataGenerator::GenerationMethod_SeExpr);
}
BENCHMARK(BM_BareGuideDataGeneratorExpression)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GenerateStrandDataNodeDistance(benchmark::State& state)
{
    RunNode(state, "benchDistance", GuideDataGenerator::GenerationMethod_StrandDistanceToObject);
}
BENCHMARK(BM_GenerateStrandDataNodeDistance)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareGuideDataGeneratorDistance(benchmark::State& state)
{
    RunBare(state, GuideDataGenerator::GenerationMethod_StrandDistanceToObject);
}
BENCHMARK(BM_BareGuideDataGeneratorDistance)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace GenerateStrandDataNodeBench
