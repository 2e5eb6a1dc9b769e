// Speed of the strand and structure nodes against their bare operators: scatter with three references, normalize,
// the oscillator stepping frame by frame, the hair clusters made anew and reused, and the strand channel texture's
// look-ups.
#include "StackBenchSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Maps/MeshValueSource.h"
#include "Private/Maps/StrandChannelTextureSampler.h"
#include "Private/Operators/Strands/GlobalCluster.h"
#include "Private/Operators/Strands/HairClusterer.h"
#include "Private/Operators/Strands/NormalizeStrands.h"
#include "Private/Operators/Strands/Oscillator.h"
#include "Private/Operators/Strands/Scatter.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>

namespace StrandStructureNodesBench
{
namespace
{
using namespace StackBenchSupport;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;

const std::shared_ptr<Hair>& Grid(int strands)
{
    static std::map<int, std::shared_ptr<Hair>> grids;
    std::shared_ptr<Hair>& hair = grids[strands];
    if (hair == nullptr)
    {
        hair = GridHair(strands, 20);
    }
    return hair;
}

/// Three small hairs of different lengths, the scatter references.
const std::vector<std::shared_ptr<Hair>>& References()
{
    static const std::vector<std::shared_ptr<Hair>> references = {GridHair(10, 8), GridHair(10, 12), GridHair(10, 16)};
    return references;
}

/// A node of the type over the hair, made once; setup runs after the input is set.
void MakeStructureNode(const std::string& type, const std::string& name, const std::shared_ptr<Hair>& input,
                       const std::string& setup = "")
{
    LoadPlugin();
    if (GetDepNodeByName(name).isNull())
    {
        Mel("createNode " + type + " -n " + name);
        SetHair(name + ".inputStrands", input, false);
        Mel(setup);
    }
}

/// Evaluates the node each round after the MEL that changes it.
void EvaluateEachRound(benchmark::State& state, const std::string& name, const std::string& first,
                       const std::string& second)
{
    bool flip = false;
    for (auto _ : state)
    {
        flip = !flip;
        Mel(flip ? first : second);
        benchmark::DoNotOptimize(GetHair(name + ".outputStrands"));
    }
}

void BM_ScatterNodeThreeReferences(benchmark::State& state)
{
    LoadPlugin();
    if (GetDepNodeByName("benchScatter").isNull())
    {
        MakeStructureNode("ScatterNode", "benchScatter", Grid(100000));
        for (int i = 0; i < 3; ++i)
        {
            const std::string reference = "benchReference" + std::to_string(i);
            Mel("createNode LengthNode -n " + reference);
            SetHair(reference + ".inputStrands", References()[std::size_t(i)], false);
            Mel("connectAttr " + reference + ".outputStrands benchScatter.referenceObject[" + std::to_string(i) + "]");
        }
    }
    EvaluateEachRound(state, "benchScatter", "setAttr benchScatter.randomSeed 1", "setAttr benchScatter.randomSeed 2");
}
BENCHMARK(BM_ScatterNodeThreeReferences)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareScatterThreeReferences(benchmark::State& state)
{
    LoadPlugin();
    std::vector<const IHair*> references;
    for (const auto& reference : References())
    {
        references.push_back(reference.get());
    }
    for (auto _ : state)
    {
        Hair output(*Grid(100000));
        Zantiv::Hirsuvel::Scatter().Apply(*Grid(100000), references, output, nullptr);
        benchmark::DoNotOptimize(output.GetStrandCount());
    }
}
BENCHMARK(BM_BareScatterThreeReferences)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NormalizeStrandsNode(benchmark::State& state)
{
    MakeStructureNode("NormalizeStrandsNode", "benchNormalize", Grid(100000));
    EvaluateEachRound(state, "benchNormalize", "setAttr benchNormalize.amount 0.9", "setAttr benchNormalize.amount 1");
}
BENCHMARK(BM_NormalizeStrandsNode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareNormalizeStrands(benchmark::State& state)
{
    LoadPlugin();
    for (auto _ : state)
    {
        Hair copy(*Grid(100000));
        bool chosen = false;
        Zantiv::Hirsuvel::NormalizeStrands().Apply(copy, nullptr, chosen);
        benchmark::DoNotOptimize(copy.GetStrandCount());
    }
}
BENCHMARK(BM_BareNormalizeStrands)->Unit(benchmark::kMillisecond)->UseRealTime();

/// One frame a round, forward: each evaluation is one step of the simulation.
void BM_OscillatorNodePerFrame(benchmark::State& state)
{
    MakeStructureNode("OscillatorNode", "benchOscillator", Grid(50000),
                      "connectAttr time1.outTime benchOscillator.currentTime");
    int frame = 1;
    for (auto _ : state)
    {
        Mel("currentTime " + std::to_string(frame++));
        benchmark::DoNotOptimize(GetHair("benchOscillator.outputStrands"));
    }
}
BENCHMARK(BM_OscillatorNodePerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareOscillatorPerFrame(benchmark::State& state)
{
    LoadPlugin();
    Zantiv::Hirsuvel::Oscillator oscillator;
    int frame = 1;
    for (auto _ : state)
    {
        Hair copy(*Grid(50000));
        oscillator.Step(copy, Zantiv::Hirsuvel::StrandTransform(), 1.0f / 24.0f, double(frame++) / 24.0, nullptr, true);
        benchmark::DoNotOptimize(copy.GetStrandCount());
    }
}
BENCHMARK(BM_BareOscillatorPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

/// 500 clusters made anew each round (the count changes), or kept (only the threshold changes).
void BM_HairClusterNode(benchmark::State& state)
{
    MakeStructureNode("HairClusterNode", "benchClusters", Grid(100000));
    if (state.range(0) == 0)
    {
        EvaluateEachRound(state, "benchClusters", "setAttr benchClusters.clusterCount 500",
                          "setAttr benchClusters.clusterCount 501");
        return;
    }
    Mel("setAttr benchClusters.clusterCount 500");
    EvaluateEachRound(state, "benchClusters", "setAttr benchClusters.distanceThreshold 998",
                      "setAttr benchClusters.distanceThreshold 999");
}
BENCHMARK(BM_HairClusterNode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareHairClusterer(benchmark::State& state)
{
    LoadPlugin();
    using Zantiv::Plugins::Hirsuvel::GlobalCluster;
    GlobalCluster profile;
    const float positions[] = {0.0f, 0.5f, 1.0f};
    const float values[] = {1.0f, 0.45f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        profile.keys.push_back({GlobalCluster::MakeKeyTransform(values[i]), positions[i], i});
    }
    Zantiv::Plugins::Hirsuvel::HairClusterer clusterer;
    clusterer.SetValue(0, 500);
    for (auto _ : state)
    {
        if (state.range(0) == 0)
        {
            clusterer.ClearClusters();
        }
        Hair copy(*Grid(100000));
        clusterer.Apply(copy, profile, nullptr);
        benchmark::DoNotOptimize(copy.GetStrandCount());
    }
}
BENCHMARK(BM_BareHairClusterer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A million look-ups at random coordinates over 100k strands with root coordinates and a per-strand channel.
void BM_StrandChannelTextureLookups(benchmark::State& state)
{
    LoadPlugin();
    static const std::shared_ptr<Hair> hair = []
    {
        std::shared_ptr<Hair> grid = GridHair(100000, 20);
        std::vector<Zantiv::Hirsuvel::Vector3> roots(100000);
        std::vector<float> values(100000);
        for (int s = 0; s < 100000; ++s)
        {
            roots[std::size_t(s)] = Zantiv::Hirsuvel::Vector3(float(s % 317) / 317.0f, float(s / 317) / 317.0f, 0);
            values[std::size_t(s)] = float(s % 7) / 7.0f;
        }
        grid->SetTextureCoordinateChannelCount(1);
        grid->SetTextureCoordinates(0, 0, 100000, roots.data(), IHair::StrandDataType::PerStrand);
        grid->SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
        grid->SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 100000, values.data());
        return grid;
    }();
    Zantiv::Plugins::Hirsuvel::StrandChannelTextureSampler sampler;
    sampler.Prepare(*hair, 0);
    const Zantiv::Plugins::MeshValueSource source(Zantiv::Plugins::MeshValueSource::Type_PerStrand, 0);
    std::mt19937 engine(1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> coordinates(3000000);
    for (float& c : coordinates)
    {
        c = unit(engine);
    }
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (std::size_t i = 0; i < coordinates.size(); i += 3)
        {
            sum += sampler.GetValue(source, coordinates[i], coordinates[i + 1], coordinates[i + 2], nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_StrandChannelTextureLookups)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace StrandStructureNodesBench
