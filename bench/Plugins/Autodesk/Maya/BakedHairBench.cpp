// Baked hair at its default display fraction: one million stored strands of five points, a tenth of them shown.
// The node's whole compute (data block, copy of the shown strands, output value) against the bare subset copy it
// is built on. Goal: the node costs at most 20% more than the bare copy.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFileIO.h>
#include <maya/MFnPluginData.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace BakedHairBench
{

namespace
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::Vector3;

constexpr int StrandCount = 1000000;
constexpr int PointCount = 5;

void FillStrands(Hair& hair)
{
    hair.SetUsesStrandTopology(false);
    hair.SetGlobalStrandPointCount(PointCount);
    hair.SetVertexCount(StrandCount * PointCount, false);
    std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        points[i] = Vector3(float(i / PointCount), float(i % PointCount), 0.5f);
    }
    hair.SetVertices(0, int(points.size()), points.data(), hair.GetCoordinateSpace());
}

void BM_BareSubsetOfAMillionStrands(benchmark::State& state)
{
    Hair source;
    FillStrands(source);
    for (auto _ : state)
    {
        Hair shown;
        source.GetSubset(shown, 0.1f, nullptr);
        benchmark::DoNotOptimize(shown.GetStrandCount());
    }
    state.SetItemsProcessed(state.iterations() * StrandCount);
}
BENCHMARK(BM_BareSubsetOfAMillionStrands)->Unit(benchmark::kMillisecond);

void BM_BakedHairNodeOfAMillionStrands(benchmark::State& state)
{
    MFileIO::newFile(true);
    static const MStatus loaded = InitializePlugin(MHostCreatePlugin("Hirsuvel"));
    if (!loaded)
    {
        state.SkipWithError("the plug-in does not load");
        return;
    }
    MGlobal::executeCommand("createNode BakedHairNode -n baked");
    MFnPluginData data;
    MObject object = data.create(HairDataTypeId());
    FillStrands(*dynamic_cast<HairData*>(data.data())->GetHairPointer());
    Zantiv::Plugins::Autodesk::Maya::GetPlugByName("baked.inputRenderHair").setValue(object);
    MPlug fraction = Zantiv::Plugins::Autodesk::Maya::GetPlugByName("baked.displayFraction");
    const MPlug output = Zantiv::Plugins::Autodesk::Maya::GetPlugByName("baked.outputHair");
    for (auto _ : state)
    {
        fraction.setValue(0.1f); // dirties the output
        MObject value;
        output.getValue(value);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * StrandCount);
    MFileIO::newFile(true);
}
BENCHMARK(BM_BakedHairNodeOfAMillionStrands)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace BakedHairBench
