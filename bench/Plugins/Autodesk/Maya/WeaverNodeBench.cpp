// The weaver node: a full weave through the node of a 1,000-quad target with four patterns (goal: under 100 ms),
// and the drawing's preparation of a 10,000-quad layout (goal: under 16 ms, one frame).
#include "StackBenchSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNodeDrawOverride.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFrameContext.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace WeaverNodeBench
{
namespace
{
using StackBenchSupport::Mel;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GuidesData;

/// Four pattern nodes, each with two curves crossing its cell, feeding the weaver's first four pattern inputs.
void ConnectPatterns(const std::string& weaver)
{
    for (int p = 0; p < 4; ++p)
    {
        const std::string cell = weaver + "Cell" + std::to_string(p);
        const std::string node = weaver + "Pattern" + std::to_string(p);
        Mel("createNode transform -n " + cell + "; createNode WeavePatternNode -n " + node + " -p " + cell);
        const std::string offset = std::to_string(0.1 * p - 0.15);
        Mel("curve -d 2 -p -0.5 " + offset + " 0 -p 0 0 0.1 -p 0.5 " + offset + " 0 -n " + node + "A");
        Mel("curve -d 2 -p " + offset + " -0.5 0 -p 0 0 -0.1 -p " + offset + " 0.5 0 -n " + node + "B");
        Mel("connectAttr " + node + "AShape.worldSpace[0] " + node + ".inputCurve[0]");
        Mel("connectAttr " + node + "BShape.worldSpace[0] " + node + ".inputCurve[1]");
        Mel("connectAttr " + node + ".outputPattern[0] " + weaver + ".inputPattern[" + std::to_string(p) + "]");
    }
}

/// A weaver over a plane of columns x rows quads, made once per name.
void MakeWeaver(const std::string& name, int columns, int rows, bool patterns)
{
    StackBenchSupport::LoadPlugin();
    if (!GetDepNodeByName(name).isNull())
    {
        return;
    }
    Mel("polyPlane -n " + name + "Plane -w 10 -h 10 -sx " + std::to_string(columns) + " -sy " + std::to_string(rows) +
        " -ch 0");
    Mel("createNode transform -n " + name + "Xf; createNode WeaverNode -n " + name + " -p " + name + "Xf");
    Mel("connectAttr " + name + "PlaneShape.worldMesh[0] " + name + ".targetMesh");
    if (patterns)
    {
        ConnectPatterns(name);
    }
    GetPlugByName(name + ".outputGuides").asMObject();
}

void BM_WeaveThousandQuadsWithFourPatterns(benchmark::State& state)
{
    MakeWeaver("weave1k", 40, 25, true);
    bool smoothing = true;
    for (auto _ : state)
    {
        smoothing = !smoothing;
        Mel(std::string("setAttr weave1k.usePatternSmoothing ") + (smoothing ? "1" : "0"));
        benchmark::DoNotOptimize(GetPlugByName("weave1k.outputGuides").asMObject());
    }
    const MObject woven = GetPlugByName("weave1k.outputGuides").asMObject();
    if (const auto* data = dynamic_cast<const GuidesData*>(MFnPluginData(woven).constData()))
    {
        state.counters["strands"] = data->GetHairPointer()->GetStrandCount();
    }
}
BENCHMARK(BM_WeaveThousandQuadsWithFourPatterns)->Unit(benchmark::kMillisecond);

void BM_PrepareDrawingOfTenThousandQuads(benchmark::State& state)
{
    MakeWeaver("draw10k", 100, 100, false);
    std::unique_ptr<MHWRender::MPxDrawOverride> drawing(
        Zantiv::Plugins::Autodesk::Maya::Hirsuvel::WeaverNodeDrawOverride::Creator(GetDepNodeByName("draw10k")));
    MHWRender::MFrameContext frame;
    std::unique_ptr<MUserData> data;
    for (auto _ : state)
    {
        data.reset(drawing->prepareForDraw(MDagPath(), MDagPath(), frame, data.release()));
        benchmark::DoNotOptimize(data.get());
    }
}
BENCHMARK(BM_PrepareDrawingOfTenThousandQuads)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace WeaverNodeBench
