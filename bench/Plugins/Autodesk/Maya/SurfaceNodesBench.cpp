// The surface nodes beside their bare operators on the same hair (goal: a node costs at most 20% more): surface
// comb on 100,000 strands with 20 sinks, resolve collisions of 50,000 strands with a sphere of about 200,000
// triangles, the grounding applied to 100,000 strands on a mesh that moves every round; and the normal transfer
// between two meshes of about 100,000 vertices with four neighbours (goal: under a second).
#include "StackBenchSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SurfaceCombNode.h"

#include "Private/IFunction.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Private/Operators/SurfaceAndWeaving/HairGrounder.h"
#include "Private/Operators/SurfaceAndWeaving/ResolveCollisions.h"
#include "Private/Operators/SurfaceAndWeaving/SurfaceComber.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MMatrix.h>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SurfaceNodesBench
{
namespace
{
using namespace StackBenchSupport;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::SurfaceCombNode;
using Vector3 = Zantiv::Hirsuvel::Vector3;

constexpr int Points = 20;
constexpr int Sinks = 20;

/// The straight line the node's default slope ramp starts as, for the bare runs.
class Rising final : public Zantiv::Hirsuvel::IFunction<float, float>
{
public:
    float Evaluate(float x) const override { return x; }
};

/// count strands of 20 points grown from guides at the vertices of a 100 x 100 plane of that name.
std::shared_ptr<Hair> PlaneHair(const std::string& plane, int count)
{
    static std::map<std::string, std::shared_ptr<Hair>> made;
    std::shared_ptr<Hair>& hair = made[plane];
    if (hair != nullptr)
    {
        return hair;
    }
    LoadPlugin();
    Mel("polyPlane -ch 0 -w 100 -h 100 -sx 40 -sy 40 -n " + plane);
    Zantiv::Plugins::MeshAccessHandle access(Shape(plane), true);
    Zantiv::Plugins::GetTriangleCount(access.GetAccess());
    // The view stays for the process: the hair keeps it as its distribution mesh.
    static std::vector<std::unique_ptr<PolygonMeshMaya>> views;
    views.push_back(std::make_unique<PolygonMeshMaya>(access.GetAccess()));
    PolygonMeshMaya& view = *views.back();
    Hair guides;
    Zantiv::Hirsuvel::GuidesFromMeshGenerator guidesGenerator(&guides);
    guidesGenerator.SetDistributionMesh(&view);
    guidesGenerator.SetGenerationMethod(Zantiv::Hirsuvel::RootGenerator::Vertex);
    guidesGenerator.SetInt(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_PointCount, Points);
    guidesGenerator.SetFloat(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_Length, 5.0f);
    guidesGenerator.GenRoots();
    guidesGenerator.UpdateState();
    hair = std::make_shared<Hair>();
    hair->SetDistributionMesh(&view);
    hair->SetKeepsSurfaceDependency(true);
    hair->SetUsesPerStrandTransformations(true);
    hair->SetUsesGlobalPerStrandPointCount(true);
    Hair roots;
    Zantiv::Hirsuvel::HairFromGuidesGenerator generator;
    generator.SetDistributionMesh(&view);
    generator.SetHairObjects(&guides, hair.get(), &roots);
    generator.SetGenerationMethod(Zantiv::Hirsuvel::RootGenerator::Even);
    generator.SetRootCount(std::uint32_t(count));
    generator.GenRoots(false);
    generator.UpdateState();
    access.Detach();
    return hair;
}

/// Sinks spread over the plane, alternately repelling and attracting, each placed on its triangle.
void AddSinks(Zantiv::Hirsuvel::SurfaceComber& comber, int triangles)
{
    for (int i = 0; i < Sinks; ++i)
    {
        const int sink = comber.AddSink();
        comber.SetSinkType(sink, i % 2);
        comber.SetSinkSurfacePosition(sink, (i * 997) % triangles, Vector3(0.3f, 0.3f, 0.4f));
        comber.SetSinkDirection(sink, Vector3(1.0f, 0.0f, 0.0f));
    }
    comber.EnsureSinkPointsSized();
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

void BM_SurfaceCombNode(benchmark::State& state)
{
    const std::shared_ptr<Hair> hair = PlaneHair("combPlane", 100000);
    if (GetDepNodeByName("benchComb").isNull())
    {
        Mel("createNode SurfaceCombNode -n benchComb; connectAttr combPlaneShape.outMesh benchComb.distributionMesh");
        SetHair("benchComb.inputStrands", hair, false);
        auto* node = dynamic_cast<SurfaceCombNode*>(MFnDependencyNode(GetDepNodeByName("benchComb")).userNode());
        Zantiv::Plugins::MeshAccessHandle access(Shape("combPlane"), true);
        AddSinks(node->GetSurfaceComber(), Zantiv::Plugins::GetTriangleCount(access.GetAccess()));
        node->IncrementUpdateCounter();
        benchmark::DoNotOptimize(GetHair("benchComb.outputStrands"));
    }
    RunNode(state, "benchComb", "chaos", 0.1, 0.2);
}
BENCHMARK(BM_SurfaceCombNode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareSurfaceComber(benchmark::State& state)
{
    const std::shared_ptr<Hair> hair = PlaneHair("combPlane", 100000);
    Zantiv::Plugins::MeshAccessHandle access(Shape("combPlane"), true);
    const PolygonMeshMaya view(access.GetAccess());
    Zantiv::Hirsuvel::SurfaceComber comber;
    AddSinks(comber, view.GetTriangleCount());
    const Rising slope;
    comber.SetSlopeFunction(&slope);
    comber.SetDistributionMesh(&view);
    for (auto _ : state)
    {
        Hair copy(*hair);
        comber.SetHair(&copy);
        bool rebuilt = false;
        comber.Apply(rebuilt);
        benchmark::DoNotOptimize(copy.GetStrandCount());
    }
}
BENCHMARK(BM_BareSurfaceComber)->Unit(benchmark::kMillisecond)->UseRealTime();

void MakeBall()
{
    if (GetDepNodeByName("benchBall").isNull())
    {
        // 448 x 224 faces: about 200,000 triangles.
        Mel("polySphere -ch 0 -r 20 -sx 448 -sy 224 -n benchBall; setAttr benchBall.translateY 10");
    }
}

void BM_ResolveCollisionsNode(benchmark::State& state)
{
    const std::shared_ptr<Hair> hair = PlaneHair("resolvePlane", 50000);
    MakeBall();
    if (GetDepNodeByName("benchResolve").isNull())
    {
        Mel("createNode ResolveCollisionsNode -n benchResolve; setAttr benchResolve.cwds 0");
        Mel("connectAttr resolvePlaneShape.outMesh benchResolve.distributionMesh");
        Mel("connectAttr benchBallShape.worldMesh[0] benchResolve.collisionMeshArray[0]");
        SetHair("benchResolve.inputStrands", hair, false);
    }
    RunNode(state, "benchResolve", "angleMax", 180.0, 179.0);
}
BENCHMARK(BM_ResolveCollisionsNode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareResolveCollisions(benchmark::State& state)
{
    const std::shared_ptr<Hair> hair = PlaneHair("resolvePlane", 50000);
    MakeBall();
    Zantiv::Plugins::MeshAccessHandle plane(Shape("resolvePlane"), true);
    Zantiv::Plugins::MeshAccessHandle ball(Shape("benchBall"), true);
    const PolygonMeshMaya planeView(plane.GetAccess());
    const PolygonMeshMaya ballView(ball.GetAccess());
    Zantiv::Hirsuvel::PolygonMeshWithTransform target;
    target.mesh = &ballView;
    target.transform(1, 3) = 10.0f;
    Zantiv::Hirsuvel::ResolveCollisions resolve;
    for (auto _ : state)
    {
        Hair copy(*hair);
        resolve.Apply(copy, Zantiv::Span<const Zantiv::Hirsuvel::PolygonMeshWithTransform>(&target, 1), &planeView);
        benchmark::DoNotOptimize(copy.GetStrandCount());
    }
}
BENCHMARK(BM_BareResolveCollisions)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GroundStrandsNode(benchmark::State& state)
{
    const std::shared_ptr<Hair> hair = PlaneHair("groundPlane", 100000);
    if (GetDepNodeByName("benchGround").isNull())
    {
        // A surface like the hair's plane that a history node rebuilds: changing its width deforms it.
        Mel("polyPlane -ch 1 -w 100 -h 100 -sx 40 -sy 40 -n groundSurface");
        Mel("createNode GroundStrandsNode -n benchGround; connectAttr groundSurfaceShape.worldMesh[0] "
            "benchGround.distributionMesh");
        Mel("createNode transform -n benchHairPlace; createNode HairShape -n benchHair -p benchHairPlace");
        Mel("connectAttr benchGround.outputStrands benchHair.inputHair");
        SetHair("benchGround.inputStrands", hair, false);
        Mel("setAttr benchGround.detachRoots 0");
        benchmark::DoNotOptimize(GetHair("benchGround.outputStrands"));
    }
    // The surface deforms every round; the strands follow it.
    bool flip = false;
    for (auto _ : state)
    {
        flip = !flip;
        Mel(std::string("setAttr polyPlane1.width ") + (flip ? "101" : "100"));
        benchmark::DoNotOptimize(GetHair("benchGround.outputStrands"));
    }
}
BENCHMARK(BM_GroundStrandsNode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareHairGrounder(benchmark::State& state)
{
    const std::shared_ptr<Hair> hair = PlaneHair("groundPlane", 100000);
    Zantiv::Plugins::MeshAccessHandle access(Shape("groundPlane"), true);
    const PolygonMeshMaya view(access.GetAccess());
    Zantiv::Hirsuvel::HairGrounder grounder;
    const auto identity = Zantiv::Hirsuvel::StrandTransform::Identity();
    Hair copy(*hair);
    grounder.GroundHair(copy, identity, view, identity, false);
    Hair reference;
    reference.SetUsesStrandTopology(false);
    reference.SetUsesPerStrandTransformations(true);
    reference.SetKeepsSurfaceDependency(true);
    reference.SetStrandCount(copy.GetStrandCount());
    grounder.SetSurfaceDependencies(reference);
    for (auto _ : state)
    {
        Hair target(*hair);
        grounder.Apply(reference, target, identity, identity, view);
        benchmark::DoNotOptimize(target.GetStrandCount());
    }
}
BENCHMARK(BM_BareHairGrounder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TransferNormals(benchmark::State& state)
{
    LoadPlugin();
    if (GetDepNodeByName("normalTarget").isNull())
    {
        // 316 x 316 faces: about 100,000 vertices each.
        Mel("polyPlane -ch 0 -w 10 -h 10 -sx 316 -sy 316 -n normalTarget");
        Mel("polyPlane -ch 0 -w 10 -h 10 -sx 316 -sy 316 -n normalSource; setAttr normalSource.rotateX 10");
    }
    Zantiv::Plugins::MeshAccessHandle target(Shape("normalTarget"));
    Zantiv::Plugins::MeshAccessHandle source(Shape("normalSource"), true);
    std::vector<Zantiv::Plugins::MeshAccessPointer> sources{source.GetAccess()};
    const std::vector<MMatrix> matrices(1);
    for (auto _ : state)
    {
        Zantiv::Plugins::ComputeVertexNormals(target.GetAccess(), MMatrix(), sources, matrices, 4);
    }
}
BENCHMARK(BM_TransferNormals)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace SurfaceNodesBench
