// The hair query commands on a large hair: HvGetVertices of 1,000,000 vertices held by a plug, through MEL (the result
// taken by C++, and kept in a MEL variable by a script), against reading the same vertices straight from the hair.
// Goal: the command takes at most twice the plain read. Freed memory is kept in the heap, so both sides reuse their
// buffers from one iteration to the next.
#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "bench/Plugins/Autodesk/Maya/KeepFreedMemory.h"

#include <maya/MDoubleArray.h>
#include <maya/MFileIO.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MPlug.h>
#include <maya/MSelectionList.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace HairQueryBench
{
namespace
{
using namespace Zantiv::Plugins::Autodesk::Maya;
using Zantiv::Hirsuvel::Vector3;

constexpr int StrandCount = 100000;
constexpr int PointCount = 10;

/// The plug-in loaded and holder.hair holding a hair of StrandCount straight strands, made once.
Hirsuvel::Hair& LargeHair()
{
    static SharedData<Hirsuvel::HairData> data;
    if (!data)
    {
        Zantiv::Bench::KeepFreedMemory();
        MFileIO::newFile(true);
        static MObject plugin = MHostCreatePlugin("Hirsuvel");
        Hirsuvel::InitializePlugin(plugin);
        MGlobal::executeCommand("createNode transform -n holder; addAttr -ln hair -dt \"HairData\" holder");
        data = SharedData<Hirsuvel::HairData>::CreateNew(Hirsuvel::GetMTypeId<Hirsuvel::HairData>());
        Hirsuvel::Hair& hair = *data->GetHairPointer();
        hair.SetUsesStrandTopology(false);
        hair.SetGlobalStrandPointCount(PointCount);
        hair.SetVertexCount(StrandCount * PointCount, false);
        std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            points[i] = Vector3(float(i / PointCount), float(i % PointCount), 0.5f);
        }
        hair.SetVertices(0, int(points.size()), points.data(), hair.GetCoordinateSpace());
        MSelectionList list;
        list.add("holder.hair");
        MPlug plug;
        list.getPlug(0, plug);
        plug.setValue(data.GetObject());
    }
    return *data->GetHairPointer();
}

void BM_HvGetVertices(benchmark::State& state)
{
    LargeHair();
    for (auto _ : state)
    {
        MDoubleArray values;
        MGlobal::executeCommand("HvGetVertices -os holder.hair", values);
        if (values.length() != 3u * StrandCount * PointCount)
        {
            state.SkipWithError("HvGetVertices answered a wrong number of values");
        }
        benchmark::DoNotOptimize(values);
    }
    state.SetItemsProcessed(state.iterations() * StrandCount * PointCount);
}
BENCHMARK(BM_HvGetVertices)->Unit(benchmark::kMillisecond);

/// What a script pays: the vertices kept in a MEL variable, the last value read back from it.
void BM_HvGetVerticesInScript(benchmark::State& state)
{
    LargeHair();
    const std::string script = "float $hvVertices[] = `HvGetVertices -os holder.hair`; $hvVertices[" +
                               std::to_string(3 * StrandCount * PointCount - 1) + "]";
    for (auto _ : state)
    {
        double last = 0.0;
        if (!MGlobal::executeCommand(script.c_str(), last) || last != 0.5)
        {
            state.SkipWithError("the script kept wrong values");
        }
    }
    state.SetItemsProcessed(state.iterations() * StrandCount * PointCount);
}
BENCHMARK(BM_HvGetVerticesInScript)->Unit(benchmark::kMillisecond);

/// holder.strands holding the same points stored in strand space, each strand with a transform of its own (a turn
/// and a shift), so that an object-space read converts every point; made once.
Hirsuvel::Hair& StrandSpaceHair()
{
    static SharedData<Hirsuvel::HairData> data;
    if (!data)
    {
        LargeHair();
        MGlobal::executeCommand("addAttr -ln strands -dt \"HairData\" holder");
        data = SharedData<Hirsuvel::HairData>::CreateNew(Hirsuvel::GetMTypeId<Hirsuvel::HairData>());
        Hirsuvel::Hair& hair = *data->GetHairPointer();
        Zantiv::Hirsuvel::IHair& storage = hair;
        storage.SetUsesStrandTopology(false);
        storage.SetGlobalStrandPointCount(PointCount);
        storage.SetHasStrandToObjectTransforms(true);
        storage.SetStrandCount(StrandCount);
        storage.SetVertexCount(StrandCount * PointCount);
        static_cast<Zantiv::Hirsuvel::HairBaseSA&>(hair).SetCoordinateSpaceValue(
            Zantiv::Hirsuvel::CoordinateSpace_Strand);
        std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            points[i] = Vector3(0.0f, 0.0f, float(i % PointCount));
        }
        storage.SetVertices(0, int(points.size()), points.data(), Zantiv::Hirsuvel::CoordinateSpace_Strand);
        std::vector<Zantiv::Hirsuvel::StrandTransform> transforms(static_cast<std::size_t>(StrandCount));
        for (int s = 0; s < StrandCount; ++s)
        {
            const float angle = 0.001f * float(s);
            Zantiv::Hirsuvel::StrandTransform& transform = transforms[std::size_t(s)];
            transform = Zantiv::Hirsuvel::StrandTransform::Identity();
            transform.setColumn(0, Vector3(std::cos(angle), std::sin(angle), 0.0f));
            transform.setColumn(1, Vector3(-std::sin(angle), std::cos(angle), 0.0f));
            transform.setColumn(3, Vector3(float(s), 0.0f, 0.5f));
        }
        storage.SetStrandToObjectTransforms(0, StrandCount, transforms.data());
        MSelectionList list;
        list.add("holder.strands");
        MPlug plug;
        list.getPlug(0, plug);
        plug.setValue(data.GetObject());
    }
    return *data->GetHairPointer();
}

/// The same read of a hair stored in strand space: every point converted into object space on the way.
void BM_HvGetVerticesConverted(benchmark::State& state)
{
    StrandSpaceHair();
    for (auto _ : state)
    {
        MDoubleArray values;
        MGlobal::executeCommand("HvGetVertices -os holder.strands", values);
        if (values.length() != 3u * StrandCount * PointCount)
        {
            state.SkipWithError("HvGetVertices answered a wrong number of values");
        }
        benchmark::DoNotOptimize(values);
    }
    state.SetItemsProcessed(state.iterations() * StrandCount * PointCount);
}
BENCHMARK(BM_HvGetVerticesConverted)->Unit(benchmark::kMillisecond);

void BM_PlainGetVertices(benchmark::State& state)
{
    const Hirsuvel::Hair& hair = LargeHair();
    for (auto _ : state)
    {
        std::vector<Vector3> points(std::size_t(hair.GetVertexCount()));
        static_cast<const Zantiv::Hirsuvel::IHair&>(hair).GetVertices(0, int(points.size()), points.data(), 1);
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(state.iterations() * StrandCount * PointCount);
}
BENCHMARK(BM_PlainGetVertices)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace HairQueryBench
