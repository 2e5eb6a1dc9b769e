// The change width, frizz, curl, detail, gravity and clump nodes on 100,000 strands of 20 points, each beside its
// bare operator on the same hair (goal: a node costs at most 20% more); gravity with and without a texture on its
// force map, clump with 500 clumps; storing the data of 1,000 clumps and 100,000 roots; 200 strips of 100 hairs.
#include "StackBenchSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/ClumpNode.h"

#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Private/Operators/Strands/Clumper.h"
#include "Private/Operators/Strands/Curler.h"
#include "Private/Operators/Strands/Detailer.h"
#include "Private/Operators/Strands/Frizzer.h"
#include "Private/Operators/Strands/Gravity.h"
#include "Private/Operators/Strands/WidthChanger.h"

#include <maya/MFnDependencyNode.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace OperatorNodesBench
{
namespace
{
using namespace StackBenchSupport;
using Zantiv::Plugins::TextureMapSA;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::LockedPlug;

constexpr int Strands = 100000;
constexpr int Points = 20;

const std::shared_ptr<Hair>& Input()
{
    static const std::shared_ptr<Hair> hair = GridHair(Strands, Points);
    return hair;
}

/// A node of the type over the input hair, made once; setup runs after the input is set.
void MakeNode(const std::string& type, const std::string& name, const std::string& setup = "")
{
    LoadPlugin();
    if (GetDepNodeByName(name).isNull())
    {
        Mel("createNode " + type + " -n " + name);
        SetHair(name + ".inputStrands", Input(), false);
        if (!setup.empty())
        {
            Mel(setup);
        }
    }
}

/// Evaluates the node each round after changing the attribute between two values.
void RunNode(benchmark::State& state, const std::string& name, const std::string& attribute, double a, double b)
{
    bool flip = false;
    for (auto _ : state)
    {
        flip = !flip;
        Mel("setAttr " + name + "." + attribute + " " + std::to_string(flip ? a : b));
        benchmark::DoNotOptimize(GetHair(name + ".outputStrands"));
    }
}

/// Applies an operator to a fresh copy of the input each round, as the node does.
void RunBare(benchmark::State& state, const std::function<void(Hair&)>& apply)
{
    LoadPlugin();
    for (auto _ : state)
    {
        Hair copy(*Input());
        apply(copy);
        benchmark::DoNotOptimize(copy.GetStrandCount());
    }
}

void BM_ChangeWidthNode(benchmark::State& state)
{
    MakeNode("ChangeWidthNode", "benchWidth");
    RunNode(state, "benchWidth", "width", 1.0, 0.8);
}
BENCHMARK(BM_ChangeWidthNode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareWidthChanger(benchmark::State& state)
{
    RunBare(state, [](Hair& hair) { Zantiv::Hirsuvel::WidthChanger().Apply(hair, nullptr); });
}
BENCHMARK(BM_BareWidthChanger)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrizzNode(benchmark::State& state)
{
    MakeNode("FrizzNode", "benchFrizz");
    RunNode(state, "benchFrizz", "amount", 2.0, 3.0);
}
BENCHMARK(BM_FrizzNode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareFrizzer(benchmark::State& state)
{
    RunBare(state, [](Hair& hair) { Zantiv::Hirsuvel::Frizzer(hair, nullptr).Apply(nullptr); });
}
BENCHMARK(BM_BareFrizzer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlNode(benchmark::State& state)
{
    MakeNode("CurlNode", "benchCurl");
    RunNode(state, "benchCurl", "magnitude", 1.0, 1.5);
}
BENCHMARK(BM_CurlNode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareCurler(benchmark::State& state)
{
    RunBare(state, [](Hair& hair) { Zantiv::Hirsuvel::Curler().Apply(hair); });
}
BENCHMARK(BM_BareCurler)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DetailNode(benchmark::State& state)
{
    MakeNode("DetailNode", "benchDetail");
    RunNode(state, "benchDetail", "viewPointCount", 10, 12);
}
BENCHMARK(BM_DetailNode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareDetailer(benchmark::State& state)
{
    RunBare(state,
            [](Hair& hair)
            {
                Zantiv::Hirsuvel::Detailer detailer;
                detailer.SetHairs(Input().get(), &hair);
                detailer.SetPointCount(10);
                detailer.Apply(nullptr);
            });
}
BENCHMARK(BM_BareDetailer)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The gravity node over the input under a stack shape, its force map a file texture when textured; its name.
std::string GravityScene(bool textured)
{
    const std::string name = textured ? "benchGravityMapped" : "benchGravity";
    std::string setup = "createNode transform -n " + name + "Place; createNode HairShape -n " + name + "Shape -p " +
                        name + "Place; connectAttr " + name + ".outputStrands " + name + "Shape.inputHair";
    if (textured)
    {
        setup += "; createNode file -n benchGrey; setAttr -type \"string\" benchGrey.fileTextureName \"" + GreyImage() +
                 "\"; connectAttr benchGrey.outColor " + name + ".forceMultiplier";
    }
    MakeNode("GravityNode", name, setup);
    return name;
}

void BM_GravityNode(benchmark::State& state)
{
    const std::string name = GravityScene(state.range(0) != 0);
    RunNode(state, name, "force", 0.5, 0.6);
}
BENCHMARK(BM_GravityNode)->Arg(0)->Arg(1)->ArgName("texture")->Unit(benchmark::kMillisecond)->UseRealTime();

// With a texture the bare operator samples the same file texture through the same kind of map as the node.
void BM_BareGravity(benchmark::State& state)
{
    std::unique_ptr<LockedPlug> plug;
    std::unique_ptr<TextureMapSA> map;
    if (state.range(0) != 0)
    {
        plug = std::make_unique<LockedPlug>(GetPlugByName(GravityScene(true) + ".forceMultiplier"));
        map = std::make_unique<TextureMapSA>(plug.get());
    }
    RunBare(state,
            [&](Hair& hair)
            {
                Zantiv::Hirsuvel::Gravity gravity(hair, nullptr);
                gravity.SetFloat(Zantiv::Hirsuvel::Gravity::Parameter_Force, 0.5f);
                if (map != nullptr)
                {
                    Zantiv::Hirsuvel::StrandMapMultiplier multiplier;
                    multiplier.sampler = Zantiv::Hirsuvel::StrandMapSampler(map.get(), false);
                    multiplier.textureChannel = 0;
                    gravity.SetForceMultiplier(multiplier);
                }
                gravity.Apply(nullptr);
            });
}
BENCHMARK(BM_BareGravity)->Arg(0)->Arg(1)->ArgName("texture")->Unit(benchmark::kMillisecond)->UseRealTime();

/// A 100 x 100 plane growing 100,000 strands of 20 points from guides at its vertices, named "clumpPlane".
std::shared_ptr<Hair> PlaneHair()
{
    static const std::shared_ptr<Hair> hair = []
    {
        LoadPlugin();
        Mel("polyPlane -ch 0 -w 100 -h 100 -sx 40 -sy 40 -n clumpPlane");
        Zantiv::Plugins::MeshAccessHandle access(Shape("clumpPlane"), true);
        Zantiv::Plugins::GetTriangleCount(access.GetAccess());
        Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya view(access.GetAccess());
        Hair guides;
        Zantiv::Hirsuvel::GuidesFromMeshGenerator guidesGenerator(&guides);
        guidesGenerator.SetDistributionMesh(&view);
        guidesGenerator.SetGenerationMethod(Zantiv::Hirsuvel::RootGenerator::Vertex);
        guidesGenerator.SetInt(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_PointCount, Points);
        guidesGenerator.SetFloat(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_Length, 5.0f);
        guidesGenerator.GenRoots();
        guidesGenerator.UpdateState();
        // The generator makes each strand in its own frame, from its root: without strand transforms every strand
        // would stand at the origin.
        auto output = std::make_shared<Hair>();
        output->SetUsesPerStrandTransformations(true);
        Hair roots;
        Zantiv::Hirsuvel::HairFromGuidesGenerator generator;
        generator.SetDistributionMesh(&view);
        generator.SetHairObjects(&guides, output.get(), &roots);
        generator.SetGenerationMethod(Zantiv::Hirsuvel::RootGenerator::Even);
        generator.SetRootCount(std::uint32_t(Strands));
        generator.GenRoots(false);
        generator.UpdateState();
        access.Detach();
        return output;
    }();
    return hair;
}

/// The clump node over the plane's hair with 500 clumps, evaluated once so that its roots are matched to them.
Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ClumpNode& ClumpScene()
{
    const std::shared_ptr<Hair> hair = PlaneHair();
    auto node = []
    {
        return dynamic_cast<Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ClumpNode*>(
            MFnDependencyNode(GetDepNodeByName("benchClump")).userNode());
    };
    if (GetDepNodeByName("benchClump").isNull())
    {
        Mel("createNode ClumpNode -n benchClump");
        Mel(std::string("connectAttr ") + "clumpPlaneShape.outMesh benchClump.distributionMesh");
        SetHair("benchClump.inputStrands", hair, false);
        benchmark::DoNotOptimize(GetHair("benchClump.outputStrands"));
        Zantiv::Plugins::MeshAccessHandle access(Shape("clumpPlane"), true);
        node()->CreateClumps(access.GetAccess(), 0, 500, 1);
        benchmark::DoNotOptimize(GetHair("benchClump.outputStrands"));
    }
    return *node();
}

/// How many clumps some strand joins: strands spread over the plane join every clump, strands all in one place
/// would join one.
double ClumpsUsed(const Zantiv::Hirsuvel::Clumper::TargetHairContext& context)
{
    std::set<int> used;
    for (const std::pair<int, int>& entry : context.targetHairClumpIndices_)
    {
        if (entry.first >= 0)
        {
            used.insert(entry.first);
        }
    }
    return double(used.size());
}

// The node keeps its matched roots between evaluations, as the bare run keeps its context.
void BM_ClumpNode(benchmark::State& state)
{
    Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ClumpNode& node = ClumpScene();
    RunNode(state, "benchClump", "amount", 0.8, 0.9);
    state.counters["clumpsUsed"] = ClumpsUsed(node.GetTargetHairContext());
}
BENCHMARK(BM_ClumpNode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first evaluation after new clumps: the roots are matched to the clumps again each round.
void BM_ClumpNodeFirst(benchmark::State& state)
{
    Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ClumpNode& node = ClumpScene();
    bool flip = false;
    for (auto _ : state)
    {
        flip = !flip;
        node.GetTargetHairContext().Clear();
        Mel(std::string("setAttr benchClump.amount ") + (flip ? "0.8" : "0.9"));
        benchmark::DoNotOptimize(GetHair("benchClump.outputStrands"));
    }
    state.counters["clumpsUsed"] = ClumpsUsed(node.GetTargetHairContext());
}
BENCHMARK(BM_ClumpNodeFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A clumper with 500 random clumps over the plane's hair, and the plane as its mesh.
struct BareClumpScene
{
    Zantiv::Hirsuvel::Clumper clumper;
    Zantiv::Plugins::MeshAccessHandle access{Shape("clumpPlane"), true};
    std::unique_ptr<Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya> view;

    BareClumpScene()
    {
        Zantiv::Plugins::GetTriangleCount(access.GetAccess());
        view = std::make_unique<Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya>(access.GetAccess());
        clumper.GenerateRandomClumps(*PlaneHair(), 500, 1, nullptr, view.get());
    }
};

BareClumpScene& BareClumps()
{
    PlaneHair();
    static BareClumpScene scene;
    return scene;
}

void BM_BareClumper(benchmark::State& state)
{
    const std::shared_ptr<Hair> hair = PlaneHair();
    BareClumpScene& scene = BareClumps();
    // Matched once, as the node keeps its clumps and its matched context between evaluations.
    static Zantiv::Hirsuvel::Clumper::TargetHairContext context = [&]
    {
        Zantiv::Hirsuvel::Clumper::TargetHairContext matched;
        Hair copy(*hair);
        scene.clumper.Apply(copy, nullptr, nullptr, matched, scene.view.get());
        return matched;
    }();
    for (auto _ : state)
    {
        Hair copy(*hair);
        scene.clumper.Apply(copy, nullptr, nullptr, context, scene.view.get());
        benchmark::DoNotOptimize(copy.GetStrandCount());
    }
    state.counters["clumpsUsed"] = ClumpsUsed(context);
}
BENCHMARK(BM_BareClumper)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareClumperFirst(benchmark::State& state)
{
    const std::shared_ptr<Hair> hair = PlaneHair();
    BareClumpScene& scene = BareClumps();
    Zantiv::Hirsuvel::Clumper::TargetHairContext context;
    for (auto _ : state)
    {
        context = Zantiv::Hirsuvel::Clumper::TargetHairContext();
        Hair copy(*hair);
        scene.clumper.Apply(copy, nullptr, nullptr, context, scene.view.get());
        benchmark::DoNotOptimize(copy.GetStrandCount());
    }
    state.counters["clumpsUsed"] = ClumpsUsed(context);
}
BENCHMARK(BM_BareClumperFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreClumpData(benchmark::State& state)
{
    const std::shared_ptr<Hair> hair = PlaneHair();
    if (GetDepNodeByName("storeClump").isNull())
    {
        Mel("createNode ClumpNode -n storeClump");
        Mel("connectAttr clumpPlaneShape.outMesh storeClump.distributionMesh");
        SetHair("storeClump.inputStrands", hair, false);
        benchmark::DoNotOptimize(GetHair("storeClump.outputStrands"));
    }
    auto* node = dynamic_cast<Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ClumpNode*>(
        MFnDependencyNode(GetDepNodeByName("storeClump")).userNode());
    Zantiv::Plugins::MeshAccessHandle access(Shape("clumpPlane"), true);
    node->CreateClumps(access.GetAccess(), 0, 1000, 1);
    for (auto _ : state)
    {
        node->StoreClumpData();
    }
    state.counters["clumps"] = double(node->GetClumper().GetClumpCount());
    state.counters["roots"] = double(node->GetClumper().GetRootSurfacePositions().size());
}
BENCHMARK(BM_StoreClumpData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HairFromMeshStripsNode(benchmark::State& state)
{
    LoadPlugin();
    if (GetDepNodeByName("benchStrips").isNull())
    {
        // 200 strips of 1 x 10 quads, each its own mesh.
        Mel("createNode HairFromMeshStripsNode -n benchStrips; setAttr benchStrips.hairsPerStrip 100; "
            "setAttr benchStrips.viewPercentage 100");
        for (int i = 0; i < 200; ++i)
        {
            const std::string index = std::to_string(i);
            Mel("polyPlane -ch 0 -w 1 -h 10 -sx 1 -sy 10 -n benchCard" + index + "; setAttr benchCard" + index +
                ".translateX " + std::to_string(2 * i) + "; connectAttr benchCardShape" + index +
                ".outMesh benchStrips.inputMesh[" + index + "]");
        }
    }
    int seed = 1;
    for (auto _ : state)
    {
        Mel("setAttr benchStrips.randomSeed " + std::to_string(++seed));
        const MObject value = Zantiv::Plugins::Autodesk::Maya::GetPlugByName("benchStrips.outputHair").asMObject();
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_HairFromMeshStripsNode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace OperatorNodesBench
