// The hair-from-guides and length nodes in a scene. Goals: the node growing 1,000 and 10,000 strands from 500
// guides costs at most 20% more than the bare generator, with roots kept and with roots made again; 100,000
// remembered roots rebuilt from the node's attributes; the world frames of 50 partings on a mesh of 100,000
// triangles; the length node on 100,000 strands of 20 points under a file texture, two threads at least 1.5 times
// as fast as one.
#include "StackBenchSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"

#include <maya/MDagPath.h>
#include <maya/MFileIO.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPluginData.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MSelectionList.h>

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <memory>
#include <string>

namespace StackNodesBench
{
namespace
{
using namespace StackBenchSupport;
using Zantiv::Hirsuvel::RootGenerator;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairData;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairFromGuidesNode;

/// A plane of 25 x 20 quads named name, with one guide of 8 points at the centre of each face (500 guides).
std::shared_ptr<Hair> PlaneWithGuides(const std::string& name)
{
    LoadPlugin();
    Mel("polyPlane -ch 0 -w 100 -h 80 -sx 25 -sy 20 -n " + name);
    auto guides = std::make_shared<Hair>();
    Zantiv::Plugins::MeshAccessHandle access(Shape(name), true);
    Zantiv::Plugins::GetTriangleCount(access.GetAccess());
    Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya view(access.GetAccess());
    Zantiv::Hirsuvel::GuidesFromMeshGenerator generator(guides.get());
    generator.SetDistributionMesh(&view);
    generator.SetGenerationMethod(RootGenerator::FaceCenter);
    generator.SetInt(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_PointCount, 8);
    generator.SetFloat(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_Length, 5.0f);
    generator.GenRoots();
    generator.UpdateState();
    return guides;
}

/// A node growing count strands at the render count from 500 guides.
const std::string& HairFromGuidesScene(int count)
{
    static std::string node;
    node = "hfg" + std::to_string(count);
    if (GetDepNodeByName(node).isNull())
    {
        const std::string plane = "guidePlane" + std::to_string(count);
        const std::shared_ptr<Hair> guides = PlaneWithGuides(plane);
        Mel("createNode HairFromGuidesNode -n " + node);
        Mel(std::string("connectAttr ") + MFnDagNode(Shape(plane)).fullPathName().asChar() + ".outMesh " + node +
            ".distributionMesh");
        Mel("setAttr " + node + ".renderCount " + std::to_string(count) + "; setAttr " + node +
            ".viewportCountFraction 1");
        SetHair(node + ".inputGuides", guides, true);
    }
    return node;
}

// Arguments: strands, whether the roots are made again, threads (at 1 the CPU time is the whole work).
void BM_HairFromGuidesNode(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(2)));
    const std::string& node = HairFromGuidesScene(int(state.range(0)));
    const bool regenerate = state.range(1) != 0;
    // The input is changed as a scene's connections and tools change it, through the plug, not through a command
    // that is parsed first; the output is read through its plug as a consumer reads it.
    MPlug input = GetPlugByName(node + (regenerate ? ".randomSeed" : ".displacementOffset"));
    const MPlug output = GetPlugByName(node + ".outputHair");
    int seed = 1;
    for (auto _ : state)
    {
        if (regenerate)
        {
            input.setValue(++seed);
        }
        else
        {
            input.setValue(0.0f);
        }
        benchmark::DoNotOptimize(output.asMObject());
    }
    const std::shared_ptr<Hair> hair = GetHair(node + ".outputHair");
    state.counters["strands"] = hair ? double(hair->GetStrandCount()) : -1.0;
}
BENCHMARK(BM_HairFromGuidesNode)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {1, 8}})
    ->ArgNames({"strands", "regenerate", "threads"})
    ->Unit(benchmark::kMillisecond);

void BM_BareGenerator(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(2)));
    LoadPlugin();
    const std::shared_ptr<Hair> guides = PlaneWithGuides("barePlane" + std::to_string(state.range(0)));
    Zantiv::Plugins::MeshAccessHandle access(Shape("barePlane" + std::to_string(state.range(0))), true);
    Zantiv::Plugins::GetTriangleCount(access.GetAccess());
    Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya view(access.GetAccess());
    Zantiv::Hirsuvel::HairFromGuidesGenerator generator;
    Hair roots;
    Hair output;
    // The output asks what the node's output asks: its guides and mesh, kept dependencies, one transform per
    // strand.
    output.SetGuides(guides);
    output.SetDistributionMesh(&view);
    output.SetKeepsSurfaceDependency(true);
    output.SetKeepsGuideDependency(true);
    output.SetUsesPerStrandTransformations(true);
    output.SetUsesGlobalPerStrandPointCount(true);
    generator.SetDistributionMesh(&view);
    generator.SetHairObjects(guides.get(), &output, &roots);
    generator.SetGenerationMethod(RootGenerator::Even);
    generator.SetRootCount(std::uint32_t(state.range(0)));
    const bool regenerate = state.range(1) != 0;
    generator.GenRoots(false);
    int seed = 1;
    for (auto _ : state)
    {
        if (regenerate)
        {
            generator.SetRandomSeed(++seed);
            generator.GenRoots(false);
        }
        generator.UpdateState();
        benchmark::DoNotOptimize(output.GetStrandCount());
    }
    state.counters["strands"] = double(output.GetStrandCount());
}
BENCHMARK(BM_BareGenerator)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {1, 8}})
    ->ArgNames({"strands", "regenerate", "threads"})
    ->Unit(benchmark::kMillisecond);

// The bare generator as the node runs it: into a new output hair at every evaluation (the node's consumers tell a
// changed input by its hair, so the node never refills the hair it handed out). Arguments as above.
void BM_BareGeneratorFreshOutput(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(2)));
    LoadPlugin();
    const std::string plane = "freshPlane" + std::to_string(state.range(0));
    const std::shared_ptr<Hair> guides = PlaneWithGuides(plane);
    Zantiv::Plugins::MeshAccessHandle access(Shape(plane), true);
    Zantiv::Plugins::GetTriangleCount(access.GetAccess());
    Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya view(access.GetAccess());
    Zantiv::Hirsuvel::HairFromGuidesGenerator generator;
    Hair roots;
    const auto makeOutput = [&]
    {
        auto output = std::make_shared<Hair>();
        output->SetGuides(guides);
        output->SetDistributionMesh(&view);
        output->SetKeepsSurfaceDependency(true);
        output->SetKeepsGuideDependency(true);
        output->SetUsesPerStrandTransformations(true);
        output->SetUsesGlobalPerStrandPointCount(true);
        generator.SetHairObjects(guides.get(), output.get(), &roots);
        return output;
    };
    std::shared_ptr<Hair> output = makeOutput();
    generator.SetDistributionMesh(&view);
    generator.SetGenerationMethod(RootGenerator::Even);
    generator.SetRootCount(std::uint32_t(state.range(0)));
    const bool regenerate = state.range(1) != 0;
    generator.GenRoots(false);
    int seed = 1;
    for (auto _ : state)
    {
        // The previous output is released when the new one replaces it, as the node's output value is.
        output = makeOutput();
        if (regenerate)
        {
            generator.SetRandomSeed(++seed);
            generator.GenRoots(false);
        }
        generator.UpdateState();
        benchmark::DoNotOptimize(output->GetStrandCount());
    }
    state.counters["strands"] = double(output->GetStrandCount());
}
BENCHMARK(BM_BareGeneratorFreshOutput)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {1, 8}})
    ->ArgNames({"strands", "regenerate", "threads"})
    ->Unit(benchmark::kMillisecond);

void BM_RememberedRootsRebuild(benchmark::State& state)
{
    const std::string& node = HairFromGuidesScene(100000);
    Mel("setAttr " + node + ".rememberRootPositions 1");
    bool rendering = false;
    for (auto _ : state)
    {
        rendering = !rendering;
        Mel("setAttr " + node + ".isUsingRenderCount " + (rendering ? "1" : "0"));
        benchmark::DoNotOptimize(GetHair(node + ".outputHair"));
    }
    const std::shared_ptr<Hair> hair = GetHair(node + ".outputHair");
    state.counters["strands"] = hair ? double(hair->GetStrandCount()) : -1.0;
}
BENCHMARK(BM_RememberedRootsRebuild)->Unit(benchmark::kMillisecond);

void BM_PartingFrames(benchmark::State& state)
{
    LoadPlugin();
    Mel("polyPlane -ch 0 -w 100 -h 100 -sx 224 -sy 224 -n partingPlane");
    Mel("createNode HairFromGuidesNode -n partingNode");
    Mel(std::string("connectAttr ") + MFnDagNode(Shape("partingPlane")).fullPathName().asChar() +
        ".outMesh partingNode.distributionMesh");
    auto* node = dynamic_cast<HairFromGuidesNode*>(MFnDependencyNode(GetDepNodeByName("partingNode")).userNode());
    for (int i = 0; i < 50; ++i)
    {
        const int position = node->AddParting();
        node->SetPartingValues(position, i * 1000, MVector(0.2, 0.3, 0.5), MVector(0.1, 0.2, 0.3), 5.0f);
    }
    for (auto _ : state)
    {
        for (int i = 0; i < 50; ++i)
        {
            benchmark::DoNotOptimize(node->GetPartingPosition(i));
            benchmark::DoNotOptimize(node->GetPartingRotation(i));
        }
    }
}
BENCHMARK(BM_PartingFrames)->Unit(benchmark::kMillisecond);

void BM_LengthNode(benchmark::State& state)
{
    LoadPlugin();
    static const bool made = []
    {
        const std::shared_ptr<Hair> hair = GridHair(100000, 20);
        Mel("createNode LengthNode -n benchLength");
        Mel("createNode file -n benchLengthMap; setAttr -type \"string\" benchLengthMap.fileTextureName \"" +
            GreyImage() + "\"; connectAttr benchLengthMap.outColor benchLength.valueMultiplier");
        SetHair("benchLength.inputStrands", hair, false);
        return true;
    }();
    static_cast<void>(made);
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    double value = 1.0;
    for (auto _ : state)
    {
        value = value > 1.5 ? 1.0 : value + 0.1;
        Mel("setAttr benchLength.value " + std::to_string(value));
        benchmark::DoNotOptimize(GetHair("benchLength.outputStrands"));
    }
}
BENCHMARK(BM_LengthNode)->Arg(1)->Arg(2)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace StackNodesBench
