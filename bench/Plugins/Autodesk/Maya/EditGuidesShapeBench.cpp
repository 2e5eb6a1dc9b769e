// The edit-guides shape in a scene. Goals: on 5,000 guides of 20 points a brush step (edited guides pushed into
// the shape and computed out again) and a rigid drag step of every control point under 16 ms, an elastic drag step
// under 50 ms; a change of the selected strands on 10,000 guides under 10 ms; a click on a control point of
// 10,000 guides in the legacy viewport under 50 ms.
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/EditGuidesShapeUI.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MHostViewport.h>
#include <maya/MPointArray.h>
#include <maya/MPxNode.h>
#include <maya/MSelectInfo.h>
#include <maya/MSelectionList.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace EditGuidesShapeBench
{
namespace
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

/// outputGuides: count guides of 20 points, guide i at (i mod 100, 0, i / 100), growing along +Y.
class GuidesGrid : public MPxNode
{
public:
    static void* Create() { return new GuidesGrid(); }
    static MStatus Initialize()
    {
        MFnNumericAttribute numeric;
        MFnTypedAttribute typed;
        count = numeric.create("count", "c", MFnNumericData::kInt, 1.0);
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
        {
            return MS::kUnknownParameter;
        }
        const int strands = block.inputValue(count).asInt();
        SharedData<GuidesData> data = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
        Hair& hair = *data->GetHairPointer();
        constexpr int points = 20;
        hair.SetUsesStrandTopology(true);
        hair.SetStrandCount(strands);
        hair.SetVertexCount(strands * points);
        std::vector<Zantiv::Hirsuvel::Vector3> strand(points);
        for (int s = 0; s < strands; ++s)
        {
            const Zantiv::Hirsuvel::StrandTopology topology{s * points, points};
            hair.SetStrandTopologies(s, 1, &topology);
            for (int p = 0; p < points; ++p)
            {
                strand[std::size_t(p)] = Zantiv::Hirsuvel::Vector3(float(s % 100), 0.1f * float(p), float(s / 100));
            }
            hair.SetVertices(s * points, points, strand.data(), hair.GetCoordinateSpace());
        }
        block.outputValue(output).set(data.get());
        block.setClean(plug);
        return MS::kSuccess;
    }
    static MObject count, output;
};
MObject GuidesGrid::count;
MObject GuidesGrid::output;

void Mel(const std::string& text)
{
    MGlobal::executeCommand(MString(text.c_str()));
}

/// A new scene with the plug-in and a grid of count guides feeding an edit-guides shape named eg.
EditGuidesShape* MakeShape(int count)
{
    static const bool loaded = []
    {
        MFileIO::newFile(true);
        MObject plugin = MHostCreatePlugin("Hirsuvel");
        const bool ok = bool(InitializePlugin(plugin));
        MObject nodes = MHostCreatePlugin("EditGuidesBenchNodes");
        MFnPlugin grid(nodes);
        grid.registerNode("guidesGrid", MTypeId(0x7f00, 90), &GuidesGrid::Create, &GuidesGrid::Initialize);
        return ok;
    }();
    static_cast<void>(loaded);
    MFileIO::newFile(true);
    Mel("createNode guidesGrid -n grid; setAttr grid.count " + std::to_string(count) +
        "; createNode EditGuidesShape -n eg; connectAttr grid.outputGuides eg.inputStrands");
    auto* shape = dynamic_cast<EditGuidesShape*>(MFnDependencyNode(GetDepNodeByName("eg")).userNode());
    if (shape != nullptr)
    {
        shape->GetOutputHair();
    }
    return shape;
}

void BM_BrushStepRecompute(benchmark::State& state)
{
    EditGuidesShape* shape = MakeShape(5000);
    if (shape == nullptr || shape->GetOutputHair() == nullptr)
    {
        state.SkipWithError("no edit-guides shape");
        return;
    }
    Hair edited;
    edited.Assign(*shape->GetOutputHair());
    for (auto _ : state)
    {
        SharedData<GuidesData> cached = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
        cached->GetHairPointer()->Assign(edited);
        shape->SetDataAttributeValue(EditGuidesShape::GuidesAttributes.CachedHairAttribute, cached.get());
        benchmark::DoNotOptimize(shape->GetOutputHair());
    }
    state.counters["guides"] = 5000;
}
BENCHMARK(BM_BrushStepRecompute)->Unit(benchmark::kMillisecond);

/// One drag step of every control point (all guides selected), rigid (0) or elastic (1).
void BM_DragStep(benchmark::State& state)
{
    EditGuidesShape* shape = MakeShape(5000);
    if (shape == nullptr)
    {
        state.SkipWithError("no edit-guides shape");
        return;
    }
    Mel("select -r eg.ep[0:4999]");
    Mel(std::string("setAttr eg.ueb ") + (state.range(0) != 0 ? "1" : "0"));
    shape->GetOutputHair();
    MFnSingleIndexedComponent fn;
    MObjectArray components;
    components.append(fn.create(MFn::kCurveEPComponent));
    for (int i = 0; i < 5000; ++i)
    {
        fn.addElement(i);
    }
    MMatrix step;
    step(3, 2) = 0.01;
    for (auto _ : state)
    {
        shape->transformUsing(step, components, MPxSurfaceShape::kNoPointCaching, nullptr);
    }
    state.SetLabel(state.range(0) != 0 ? "elastic" : "rigid");
}
BENCHMARK(BM_DragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SelectionChange(benchmark::State& state)
{
    EditGuidesShape* shape = MakeShape(10000);
    if (shape == nullptr)
    {
        state.SkipWithError("no edit-guides shape");
        return;
    }
    bool odd = false;
    for (auto _ : state)
    {
        Mel(odd ? "select -r eg.f[0:4999]" : "select -r eg.f[5000:9999]");
        odd = !odd;
    }
    state.counters["guides"] = 10000;
}
BENCHMARK(BM_SelectionChange)->Unit(benchmark::kMillisecond);

MDagPath PathOf(const char* name)
{
    MSelectionList list;
    MDagPath path;
    list.add(name);
    list.getDagPath(0, path);
    return path;
}

/// A click in Strand mode on the tip of guide 5, seen from the front camera: a hundred control points (one per row
/// of guides) lie under the cursor, the nearest is taken.
void BM_ControlPointClick(benchmark::State& state)
{
    if (!MHostViewportCanDraw())
    {
        state.SkipWithError("no OpenGL here");
        return;
    }
    EditGuidesShape* shape = MakeShape(10000);
    if (shape == nullptr || shape->GetOutputHair() == nullptr)
    {
        state.SkipWithError("no edit-guides shape");
        return;
    }
    Mel("setAttr eg.em 2");
    shape->GetControlPointsData();
    const MDagPath path = PathOf("eg");
    auto* ui = dynamic_cast<EditGuidesShapeUI*>(MPxSurfaceShapeUI::surfaceShapeUI(path));
    M3dView view = M3dView::active3dView();
    view.setCamera(PathOf("front"));
    view.setPortSize(640, 480);
    short x = 0, y = 0;
    view.worldToView(MPoint(5, 1.9, 0), x, y);
    bool picked = false;
    for (auto _ : state)
    {
        MSelectInfo info(path, view, x - 2, y - 2, x + 2, y + 2, true, M3dView::kHilite);
        MSelectionList list;
        MPointArray points;
        picked = ui != nullptr && ui->select(info, list, points);
        benchmark::DoNotOptimize(list);
    }
    if (!picked)
    {
        state.SkipWithError("the click picked nothing");
    }
    state.counters["guides"] = 10000;
}
BENCHMARK(BM_ControlPointClick)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace EditGuidesShapeBench
