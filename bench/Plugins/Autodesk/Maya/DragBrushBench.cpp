// A scripted Move stroke (HvDragBrush, 100 steps) over 5,000 guides of 20 points, against the same stroke of the
// bare brush driven directly on the shape's guides editor. Goal: the command within 20% of the bare brush.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RampAttributeFunction.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/MayaView3d.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Private/Brushes/BrushesBase.h"
#include "Private/Brushes/BrushesParameters.h"

#include <maya/M3dView.h>
#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MPxNode.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace DragBrushBench
{
namespace
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Vector2 = Zantiv::Hirsuvel::Brushes::Vector2;

constexpr int GuideCount = 5000;
constexpr int StrokeSteps = 100;

/// outputGuides: count (5,000) guides of 20 points on a 100 by 50 grid of 0.1 spacing around the origin, growing along
/// +Y.
class BrushGrid : public MPxNode
{
public:
    static void* Create() { return new BrushGrid(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        MFnTypedAttribute typed;
        count = numeric.create("count", "c", MFnNumericData::kInt, double(GuideCount));
        output = typed.create("outputGuides", "outg", GuidesDataTypeId());
        typed.setWritable(false);
        typed.setStorable(false);
        addAttribute(count);
        addAttribute(output);
        return attributeAffects(count, output);
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override
    {
        if (plug != output)
            return MS::kUnknownParameter;
        const int guides = block.inputValue(count).asInt();
        SharedData<GuidesData> data = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
        Hair& hair = *data->GetHairPointer();
        constexpr int points = 20;
        hair.SetUsesStrandTopology(true);
        hair.SetStrandCount(guides);
        hair.SetVertexCount(guides * points);
        std::vector<Zantiv::Hirsuvel::Vector3> strand(points);
        for (int s = 0; s < guides; ++s)
        {
            const Zantiv::Hirsuvel::StrandTopology topology{s * points, points};
            hair.SetStrandTopologies(s, 1, &topology);
            const float x = 0.1f * float(s % 100) - 5.0f, z = 0.1f * float(s / 100) - 2.5f;
            for (int p = 0; p < points; ++p)
                strand[std::size_t(p)] = Zantiv::Hirsuvel::Vector3(x, 0.1f * float(p), z);
            hair.SetVertices(s * points, points, strand.data(), hair.GetCoordinateSpace());
        }
        block.outputValue(output).set(data.get());
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject count, output;
};
MObject BrushGrid::count;
MObject BrushGrid::output;

void Mel(const std::string& text)
{
    MGlobal::executeCommand(MString(text.c_str()));
}

/// A new scene with the grid feeding the selected edit-guides shape eg, with the Move brush of 200 pixels.
EditGuidesShape* MakeShape()
{
    static const bool loaded = []
    {
        MFileIO::newFile(true);
        const bool ok = bool(InitializePlugin(MHostCreatePlugin("Hirsuvel")));
        MObject nodes = MHostCreatePlugin("DragBrushBenchNodes");
        MFnPlugin grid(nodes);
        grid.registerNode("brushGrid", MTypeId(0x7f00, 91), &BrushGrid::Create, &BrushGrid::Initialize);
        return ok;
    }();
    static_cast<void>(loaded);
    MFileIO::newFile(true);
    Mel("createNode brushGrid -n grid; createNode EditGuidesShape -n eg; connectAttr grid.outputGuides "
        "eg.inputStrands; select -r eg; setAttr eg.brush 1; setAttr eg.brushSize 200");
    auto* shape = dynamic_cast<EditGuidesShape*>(MFnDependencyNode(GetDepNodeByName("eg")).userNode());
    if (shape != nullptr)
        shape->GetOutputHair();
    return shape;
}

/// The stroke through the brush tool and its command: settings read, guides written to the shape at every step,
/// the edit recorded for undo.
void BM_DragBrushCommand(benchmark::State& state)
{
    if (MakeShape() == nullptr)
    {
        state.SkipWithError("no edit-guides shape");
        return;
    }
    Mel("setToolTo `hirsuvelBrushTool`");
    const std::string stroke = "HvDragBrush 220 240 420 240 " + std::to_string(StrokeSteps);
    for (auto _ : state)
    {
        Mel(stroke);
        state.PauseTiming();
        Mel("undo");
        state.ResumeTiming();
    }
    state.counters["guides"] = GuideCount;
}
BENCHMARK(BM_DragBrushCommand)->Unit(benchmark::kMillisecond);

/// The same stroke of the bare Move brush (with the shape's attenuation ramps) on the shape's guides editor: no
/// tool, no settings read from the shape, no guides written back until the edit is committed (into the shape's
/// input delta).
void BM_BareBrush(benchmark::State& state)
{
    EditGuidesShape* shape = MakeShape();
    if (shape == nullptr)
    {
        state.SkipWithError("no edit-guides shape");
        return;
    }
    M3dView view = M3dView::active3dView();
    MayaView3d view3d(&view);
    Zantiv::Hirsuvel::Brushes::Parameters parameters;
    parameters.SetBrushType(1);
    parameters.SetBrushSize(200.0f, 200.0f);
    parameters.view3d_ = &view3d;
    parameters.guidesEditor_ = &shape->GetGuidesEditor();
    // The shape's attenuation ramps, as the tool hands them to the brush.
    CachedRampAttributeFunction brushRamp(shape->GetBrushStrengthAttenuation().node,
                                          shape->GetBrushStrengthAttenuation().attribute);
    CachedRampAttributeFunction strandRamp(shape->GetStrandStrengthAttenuation().node,
                                           shape->GetStrandStrengthAttenuation().attribute);
    brushRamp.CacheRamp();
    strandRamp.CacheRamp();
    parameters.brushStrengthAttenuation_ = &brushRamp;
    parameters.strandStrengthAttenuation_ = &strandRamp;
    for (auto _ : state)
    {
        Zantiv::Hirsuvel::Brushes::Base* brush = parameters.GetBrush();
        Vector2 previous(220.0f, 240.0f);
        parameters.brushPosition_ = previous;
        brush->BrushPressed(previous);
        for (int i = 1; i <= StrokeSteps; ++i)
        {
            const Vector2 position(220.0f + 200.0f * float(i) / float(StrokeSteps), 240.0f);
            parameters.brushPosition_ = position;
            brush->BrushMoved(previous, position, 0);
            previous = position;
        }
        brush->PostCompute();
    }
    state.counters["guides"] = GuideCount;
}
BENCHMARK(BM_BareBrush)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace DragBrushBench
