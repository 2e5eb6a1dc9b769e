// The renderer bridges on a groom of 100,000 curved strands of 16 points (1.6 million vertices) with widths, each
// loaded by path into its renderer's stand-in as a render loads it: the Arnold translator's export as oriented
// catmull-rom curves (goal: under 1 s), the Arnold procedural's expansion to the same curves (goal: under 1 s) and
// the RenderMan procedural's Subdivide writing RIB text in memory (goal: under 0.5 s). Baselines, run side by side
// (--benchmark_enable_random_interleaving --benchmark_repetitions=N): a private copy of the shape's hair read point
// by point into arrays, the least any bridge does, and the landed RenderMan exporter's sample and its RIB text.
#include "StackBenchSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/RfMShapeCache.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/InterfaceProviderAccess.h"
#include "Private/Hair/IHair.h"

#include <RenderMan/PrmanHost.h>
#include <ai.h>
#include <ai/AiHost.h>
#include <mtoa/MtoaHost.h>

#include <maya/MDagPath.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace RendererBridgesBench
{
namespace
{

using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;

constexpr int StrandCount = 100000;
constexpr int PointCount = 16;

/// Strands on a grid of 317 columns, each bending in its own direction, widths tapering to the tip.
std::shared_ptr<Hair> CurvedHair()
{
    auto hair = std::make_shared<Hair>();
    hair->SetUsesStrandTopology(false);
    hair->SetStrandCount(StrandCount);
    hair->SetGlobalStrandPointCount(PointCount);
    hair->SetVertexCount(StrandCount * PointCount);
    std::vector<Vector3> vertices(std::size_t(StrandCount) * PointCount);
    std::vector<float> widths(vertices.size());
    for (int s = 0; s < StrandCount; ++s)
    {
        const float angle = float(s) * 0.618f;
        for (int p = 0; p < PointCount; ++p)
        {
            const float bend = 0.02f * float(p * p);
            const std::size_t i = std::size_t(s) * PointCount + std::size_t(p);
            vertices[i] = Vector3(float(s % 317) + bend * std::cos(angle), 0.25f * float(p),
                                  float(s / 317) + bend * std::sin(angle));
            widths[i] = 0.05f * (1.0f - float(p) / float(PointCount));
        }
    }
    hair->SetVertices(0, int(vertices.size()), vertices.data(), hair->GetCoordinateSpace());
    hair->SetHasWidths(true);
    hair->SetWidths(0, int(widths.size()), widths.data());
    return hair;
}

/// The groom on "groomShape" (catmull-rom, oriented) with the translator's extension loaded, made once.
MDagPath Groom()
{
    static const MDagPath path = []
    {
        StackBenchSupport::LoadPlugin();
        std::string error;
        MtoaHost::LoadExtension(std::string(HV_BRIDGES_DIR) + "/HirsuvelTranslator.so", error);
        StackBenchSupport::Mel("createNode transform -n holder; addAttr -ln hair -dt \"HairData\" holder");
        StackBenchSupport::SetHair("holder.hair", CurvedHair(), false);
        StackBenchSupport::Mel("createNode transform -n groom; createNode HairShape -n groomShape -p groom; "
                               "connectAttr holder.hair groomShape.inputHair");
        StackBenchSupport::Mel("setAttr groomShape.aiBasis 1; setAttr groomShape.aiMode 2");
        MSelectionList list;
        list.add("groomShape");
        MDagPath shape;
        list.getDagPath(0, shape);
        return shape;
    }();
    return path;
}

void Baseline_ReadHairCopy(benchmark::State& state)
{
    const MObject shape = Groom().node();
    std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
    std::vector<float> widths(points.size());
    for (auto _ : state)
    {
        const auto hair = Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GetHairInterface(shape);
        for (int s = 0; s < StrandCount; ++s)
        {
            for (int p = 0; p < PointCount; ++p)
            {
                hair->GetStrandPoints(s, p, 1, &points[std::size_t(s) * PointCount + std::size_t(p)], 1);
            }
        }
        if (hair->GetStrandCount() != StrandCount || !hair->GetWidths(0, int(widths.size()), widths.data()))
        {
            state.SkipWithError("the shape serves no groom");
        }
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(Baseline_ReadHairCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void ArnoldTranslatorExport(benchmark::State& state)
{
    const MDagPath shape = Groom();
    for (auto _ : state)
    {
        state.PauseTiming();
        ArnoldHost::Reset();
        std::string error;
        MtoaHost::TranslatorPointer translator = MtoaHost::MakeTranslator(shape, error);
        state.ResumeTiming();
        AtNode* node = MtoaHost::Export(*translator, error);
        benchmark::DoNotOptimize(node);
        if (node == nullptr || AiArrayGetNumElements(AiNodeGetArray(node, "orientations")) == 0)
        {
            std::string messages = error;
            for (const auto& message : ArnoldHost::Messages())
            {
                messages += "; " + message.text;
            }
            state.SkipWithError(("the translator exported no orientations: " + messages).c_str());
        }
    }
}
BENCHMARK(ArnoldTranslatorExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void ArnoldProceduralExpand(benchmark::State& state)
{
    Groom();
    for (auto _ : state)
    {
        state.PauseTiming();
        ArnoldHost::Reset();
        std::string error;
        ArnoldHost::LoadPlugin(std::string(HV_BRIDGES_DIR) + "/HirsuvelProcedural.so", error);
        AtNode* node = AiNode(nullptr, "hv_hair_proc", "proc");
        AiNodeSetStr(node, "data", "groomShape");
        for (const char* param : {"aiBasis", "aiMode"})
        {
            AiNodeDeclare(node, param, "constant STRING");
        }
        AiNodeSetStr(node, "aiBasis", "catmull-rom");
        AiNodeSetStr(node, "aiMode", "oriented");
        std::vector<AtNode*> made;
        state.ResumeTiming();
        ArnoldHost::ExpandProcedural(node, &made, error);
        if (made.empty())
        {
            state.SkipWithError("the procedural made no curves");
        }
    }
}
BENCHMARK(ArnoldProceduralExpand)->Unit(benchmark::kMillisecond)->UseRealTime();

void Baseline_RenderManExporterSample(benchmark::State& state)
{
    Groom();
    using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::RfMShapeCache;
    const std::shared_ptr<Hair> hair = StackBenchSupport::GetHair("holder.hair");
    for (auto _ : state)
    {
        RfMShapeCache::Sample sample;
        RfMShapeCache::FillSample(*hair, 0.0, sample);
        const std::string text = RfMShapeCache::SampleText(sample);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(Baseline_RenderManExporterSample)->Unit(benchmark::kMillisecond)->UseRealTime();

void RenderManSubdivide(benchmark::State& state)
{
    Groom();
    const std::string library = std::string(HV_BRIDGES_DIR) + "/HvHairPRManProcedural.so";
    for (auto _ : state)
    {
        std::string error;
        PrmanHost::RunProcedural(library, "groomShape", nullptr, error);
        if (PrmanHost::RibText().size() < 1000000)
        {
            state.SkipWithError("the procedural wrote no curves");
        }
    }
}
BENCHMARK(RenderManSubdivide)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace RendererBridgesBench
