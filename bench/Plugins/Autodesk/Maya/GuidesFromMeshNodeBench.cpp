// Regrowing guides through the guides-from-mesh node against the bare generator on the same roots: 10,000 guides
// of 10 or 11 points on a 100 x 100 quad plane. Goal: the node adds at most 20% to the generator's time.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/GuidesFromMeshNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"

#include <maya/MFileIO.h>
#include <maya/MFnPluginData.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MPlug.h>

#include <benchmark/benchmark.h>

namespace GuidesFromMeshNodeBench
{
namespace
{
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

constexpr int GuideCount = 10000;

/// A scene with the plane and the node, made once.
void MakeScene()
{
    static bool made = false;
    if (made)
    {
        return;
    }
    made = true;
    MFileIO::newFile(true);
    InitializePlugin(MHostCreatePlugin("Hirsuvel"));
    MGlobal::executeCommand("polyPlane -n plane -w 100 -h 100 -sx 100 -sy 100 -ch 0");
    MGlobal::executeCommand("createNode GuidesFromMeshNode -n gfm");
    MGlobal::executeCommand(("setAttr gfm.count " + std::to_string(GuideCount)).c_str());
    MGlobal::executeCommand("connectAttr planeShape.outMesh gfm.inputMesh");
}

Hair* NodeGuides()
{
    const MObject value = GetPlugByName("gfm.outputGuides").asMObject();
    auto* data = dynamic_cast<HairData*>(MFnPluginData(value).data());
    return data != nullptr ? data->GetHairPointer().get() : nullptr;
}

void BM_GuidesRegrowThroughTheNode(benchmark::State& state)
{
    MakeScene();
    NodeGuides();
    int pointCount = 10;
    for (auto _ : state)
    {
        pointCount = pointCount == 10 ? 11 : 10;
        MGlobal::executeCommand(("setAttr gfm.pointCount " + std::to_string(pointCount)).c_str());
        benchmark::DoNotOptimize(NodeGuides());
    }
    state.SetItemsProcessed(state.iterations() * GuideCount);
}
BENCHMARK(BM_GuidesRegrowThroughTheNode)->Unit(benchmark::kMillisecond);

void BM_GuidesRegrowBareGenerator(benchmark::State& state)
{
    MakeScene();
    Hair guides;
    guides.CopyFrom(*NodeGuides(), true, true, true, true);
    MObject mesh = GetPlugByName("planeShape.outMesh").asMObject();
    Zantiv::Plugins::MeshAccessPointer access = Zantiv::Plugins::OpenMeshAccess(mesh);
    PolygonMeshMaya view(access);
    guides.SetDistributionMesh(&view);
    Zantiv::Hirsuvel::GuidesFromMeshGenerator generator(&guides);
    generator.SetDistributionMesh(&view);
    int pointCount = 10;
    for (auto _ : state)
    {
        pointCount = pointCount == 10 ? 11 : 10;
        generator.SetInt(Zantiv::Hirsuvel::GuidesFromMeshGenerator::Parameter_PointCount, pointCount);
        benchmark::DoNotOptimize(generator.UpdateState());
    }
    Zantiv::Plugins::ReleaseMeshAccess(access);
    state.SetItemsProcessed(state.iterations() * GuideCount);
}
BENCHMARK(BM_GuidesRegrowBareGenerator)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace GuidesFromMeshNodeBench
