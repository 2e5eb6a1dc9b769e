// What the dynamics nodes pay per frame on the host side. Force fields: 100,000 points asked of a gravity and a
// uniform field through ForceField, against the bare field queries of Maya's arrays (goal: at least 5 million
// points a second through both fields). Collision meshes: one collider of 200,000 triangles re-read by the
// dynamics node base's per-frame update, against the bare read of its points and triangles through Maya's mesh
// function set (goal: under 20 ms a re-read). Freed memory is kept for the next iteration, so that the arrays of
// a query or a re-read measure the conversions and not the first touch of fresh pages.
#include "StackBenchSupport.h"
#include "bench/Plugins/Autodesk/Maya/KeepFreedMemory.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/ForceField.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/DynamicsNodeBase.h"
#include "Private/HairSimulatorBase.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnField.h>
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace DynamicsBench
{

namespace
{
using namespace StackBenchSupport;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::DynamicsNodeBase;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::ForceField;

constexpr int PointCount = 100000;
// 2 x 317 x 317 = 200,978 triangles.
constexpr int ColliderSubdivisions = 317;

/// A gravity field and a uniform field, made once.
void MakeFields()
{
    static const bool made = []
    {
        Zantiv::Bench::KeepFreedMemory();
        LoadPlugin();
        Mel("createNode gravityField -n benchGravity; setAttr benchGravity.magnitude 9.8; "
            "setAttr benchGravity.directionY -1; setAttr benchGravity.attenuation 0.5");
        Mel("createNode uniformField -n benchWind; setAttr benchWind.magnitude 2; setAttr benchWind.directionX 1");
        return true;
    }();
    static_cast<void>(made);
}

std::vector<Vector3> Positions()
{
    std::vector<Vector3> positions(PointCount);
    for (int i = 0; i < PointCount; ++i)
    {
        positions[std::size_t(i)] = Vector3(float(i % 100), float(i / 100 % 100), float(i / 10000));
    }
    return positions;
}

void BM_BareFieldQueries(benchmark::State& state)
{
    MakeFields();
    MPointArray points;
    for (const Vector3& p : Positions())
    {
        points.append(MPoint(p[0], p[1], p[2]));
    }
    const MVectorArray velocities(PointCount, MVector(0.0, 0.0, 0.0));
    MFnField gravity(GetDepNodeByName("benchGravity"));
    MFnField wind(GetDepNodeByName("benchWind"));
    for (auto _ : state)
    {
        MVectorArray forces;
        gravity.getForceAtPoint(points, velocities, MDoubleArray(), forces, 1.0 / 24.0);
        wind.getForceAtPoint(points, velocities, MDoubleArray(), forces, 1.0 / 24.0);
        benchmark::DoNotOptimize(forces[0].x);
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}
BENCHMARK(BM_BareFieldQueries)->Unit(benchmark::kMillisecond);

void BM_ForceFieldsOnPointArrays(benchmark::State& state)
{
    MakeFields();
    ForceField gravity;
    ForceField wind;
    gravity.SetField(GetDepNodeByName("benchGravity"));
    wind.SetField(GetDepNodeByName("benchWind"));
    const std::vector<Vector3> positions = Positions();
    const std::vector<Vector3> velocities(PointCount, Vector3(0.0f, 0.0f, 0.0f));
    for (auto _ : state)
    {
        std::vector<Vector3> forces;
        gravity.GetForcesCumulative(forces, positions, velocities, 1.0 / 24.0, 0.0);
        wind.GetForcesCumulative(forces, positions, velocities, 1.0 / 24.0, 0.0);
        benchmark::DoNotOptimize(forces.data());
    }
    state.SetItemsProcessed(state.iterations() * PointCount);
}
BENCHMARK(BM_ForceFieldsOnPointArrays)->Unit(benchmark::kMillisecond);

/// An oscillator node (a dynamics node) with one collider of 200,978 triangles, evaluated once so that its
/// simulator holds the collider.
DynamicsNodeBase& ColliderNode()
{
    static DynamicsNodeBase* node = []
    {
        Zantiv::Bench::KeepFreedMemory();
        LoadPlugin();
        MGlobal::sourceFile(HV_PLUGIN_SCRIPTS_DIR "/HvMeshUtils.mel");
        const std::string s = std::to_string(ColliderSubdivisions);
        Mel("polyPlane -n benchCollider -w 10 -h 10 -sx " + s + " -sy " + s + " -ch 0");
        Mel("createNode OscillatorNode -n benchDynamics");
        Mel("connectAttr benchColliderShape.worldMesh[0] benchDynamics.collisionMeshArray[0]");
        auto hair = std::make_shared<Hair>();
        hair->SetUsesStrandTopology(false);
        hair->SetGlobalStrandPointCount(2);
        hair->SetVertexCount(2, false);
        const Vector3 points[] = {Vector3(0, 0, 0), Vector3(0, 1, 0)};
        hair->SetVertices(0, 2, points, hair->GetCoordinateSpace());
        SetHair("benchDynamics.inputStrands", hair, false);
        GetHair("benchDynamics.outputStrands");
        return dynamic_cast<DynamicsNodeBase*>(MFnDependencyNode(GetDepNodeByName("benchDynamics")).userNode());
    }();
    return *node;
}

void BM_BareColliderRead(benchmark::State& state)
{
    ColliderNode();
    MFnMesh mesh(Shape("benchCollider"));
    for (auto _ : state)
    {
        MFloatPointArray points;
        mesh.getPoints(points, MSpace::kObject);
        MIntArray counts;
        MIntArray vertices;
        mesh.getTriangles(counts, vertices);
        benchmark::DoNotOptimize(vertices.length());
    }
    state.SetItemsProcessed(state.iterations() * 2 * ColliderSubdivisions * ColliderSubdivisions);
}
BENCHMARK(BM_BareColliderRead)->Unit(benchmark::kMillisecond);

void BM_ColliderReRead(benchmark::State& state)
{
    DynamicsNodeBase& node = ColliderNode();
    MDataBlock block = node.forceCache();
    const auto* simulator = node.GetSimulator();
    if (simulator == nullptr || simulator->CollisionMeshes().size() != 1 ||
        simulator->CollisionMeshes()[0]->mesh.GetFaceCount() != 2u * ColliderSubdivisions * ColliderSubdivisions)
    {
        state.SkipWithError("the collider was not read");
        return;
    }
    const auto& mesh = simulator->CollisionMeshes()[0]->mesh;
    for (auto _ : state)
    {
        node.UpdateTransforms(block);
        benchmark::DoNotOptimize(mesh.GetFaceCount());
    }
    state.SetItemsProcessed(state.iterations() * 2 * ColliderSubdivisions * ColliderSubdivisions);
}
BENCHMARK(BM_ColliderReRead)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace DynamicsBench
