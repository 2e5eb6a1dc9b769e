// A drag of the parting manipulator's triad and of the sink manipulator's, 100 steps over a plane of 100,000
// triangles (each step snaps the parting or sink to the closest surface point), against one build of a mesh
// intersector over the same mesh. Goal: each whole drag within twice the build, the intersector being built once
// per gesture.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/PartingManipulatorContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/SinkManipulatorContext.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/PartingManipulatorNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/SinkManipulatorNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MHostContext.h>
#include <maya/MHostManipulators.h>
#include <maya/MHostMel.h>
#include <maya/MMeshIntersector.h>
#include <maya/MPointArray.h>

#include <benchmark/benchmark.h>

#include <string>

namespace PartingTriadDragBench
{
namespace
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

constexpr int DragSteps = 100;

void Mel(const std::string& text)
{
    MGlobal::executeCommand(MString(text.c_str()));
}

/// A new scene: a 100 x 100 plane of 250 x 200 quads (100,000 triangles) feeding hfg, which grows hair from 8
/// guides and has one parting; the hair is evaluated once, as the viewport would.
HairFromGuidesNode* MakeScene()
{
    static const bool loaded = []
    {
        MFileIO::newFile(true);
        return bool(InitializePlugin(MHostCreatePlugin("Hirsuvel")));
    }();
    static_cast<void>(loaded);
    MFileIO::newFile(true);
    Mel("polyPlane -n plane -w 100 -h 100 -sx 250 -sy 200 -ch 0; createNode GuidesFromMeshNode -n gfm; "
        "connectAttr planeShape.outMesh gfm.inputMesh; setAttr gfm.count 8; createNode HairFromGuidesNode -n hfg; "
        "setAttr hfg.renderCount 20; connectAttr planeShape.outMesh hfg.distributionMesh; "
        "connectAttr gfm.outputGuides hfg.inputGuides");
    Mel("HvEditHairFromGuidesParting -a -f 5 -c 0.2 0.3 0.5 -r 0 0 0 -th 2 hfg; select -r hfg");
    Mel("HvGetStrandCount hfg.outputHair");
    return dynamic_cast<HairFromGuidesNode*>(MFnDependencyNode(GetDepNodeByName("hfg")).userNode());
}

/// The manipulator of a parting tool in modify mode on hfg, with parting 0 selected.
PartingManipulatorNode* MakeManipulator()
{
    MString name;
    MGlobal::executeCommand("HvPartingManipulationTool", name);
    Mel("HvPartingManipulationTool -e -m " + std::string(name.asChar()) + "; setToolTo " + name.asChar());
    auto* tool = dynamic_cast<PartingManipulatorContext*>(MHostFindContext(name));
    PartingManipulatorNode* manip = tool != nullptr ? tool->GetManipulator() : nullptr;
    if (manip != nullptr)
    {
        manip->SetSelectedParting(0);
    }
    return manip;
}

/// The manipulator of a sink tool in modify mode on a surface-comb node over the scene's hair, with a direct sink
/// selected.
SinkManipulatorNode* MakeSinkManipulator()
{
    // The interface scripts' procedure a sink selection calls; the bench runs no interface.
    Mel("global proc HvUpdateSelectedSinkGui(string $node, int $sink) {}");
    Mel("createNode SurfaceCombNode -n comb; connectAttr hfg.outputHair comb.inputStrands; "
        "connectAttr planeShape.outMesh comb.distributionMesh");
    Mel("HvEditSurfaceCombSink -a -p 0.5 0 0.5 -d 1 0 0 -f 5 -c 0.2 0.3 0.5 -typ 2 comb; select -r comb");
    MString name;
    MGlobal::executeCommand("HvSinkManipulationTool", name);
    Mel("HvSinkManipulationTool -e -m " + std::string(name.asChar()) + "; setToolTo " + name.asChar());
    auto* tool = dynamic_cast<SinkManipulatorContext*>(MHostFindContext(name));
    SinkManipulatorNode* manip = tool != nullptr ? tool->GetManipulator() : nullptr;
    if (manip != nullptr)
    {
        manip->SetSelectedSink(0);
    }
    return manip;
}

MPointArray DragPath()
{
    MPointArray steps;
    for (int i = 0; i < DragSteps; ++i)
    {
        steps.append(MPoint(-40.0 + 0.8 * i, 1.0, -20.0 + 0.4 * i));
    }
    return steps;
}

/// One gesture of the triad: press, 100 steps across the plane (each snapped to the mesh and applied), release;
/// undone outside the timing.
void DragTriad(benchmark::State& state, const MDagPath& triad)
{
    const MPointArray steps = DragPath();
    for (auto _ : state)
    {
        if (!MHostDragFreePointTriadManip(triad, steps))
        {
            state.SkipWithError("the drag failed");
            return;
        }
        state.PauseTiming();
        Mel("undo");
        state.ResumeTiming();
    }
    state.counters["steps"] = DragSteps;
}

void BM_PartingTriadDrag(benchmark::State& state)
{
    PartingManipulatorNode* manip = MakeScene() != nullptr ? MakeManipulator() : nullptr;
    if (manip == nullptr)
    {
        state.SkipWithError("no parting manipulator");
        return;
    }
    DragTriad(state, manip->GetPositionManip());
}
BENCHMARK(BM_PartingTriadDrag)->Unit(benchmark::kMillisecond);

/// The sink's drag also lays its direction into each new point's tangent plane and redraws the sinks.
void BM_SinkTriadDrag(benchmark::State& state)
{
    SinkManipulatorNode* manip = MakeScene() != nullptr ? MakeSinkManipulator() : nullptr;
    if (manip == nullptr)
    {
        state.SkipWithError("no sink manipulator");
        return;
    }
    DragTriad(state, manip->GetPositionManip());
}
BENCHMARK(BM_SinkTriadDrag)->Unit(benchmark::kMillisecond);

/// One build of a mesh intersector over the same mesh.
void BM_MeshIntersectorBuild(benchmark::State& state)
{
    HairFromGuidesNode* node = MakeScene();
    MObject mesh = node != nullptr ? node->GetInputMesh() : MObject();
    if (mesh.isNull())
    {
        state.SkipWithError("no mesh");
        return;
    }
    for (auto _ : state)
    {
        MMeshIntersector intersector;
        intersector.create(mesh);
        benchmark::DoNotOptimize(intersector.isCreated());
    }
}
BENCHMARK(BM_MeshIntersectorBuild)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace PartingTriadDragBench
