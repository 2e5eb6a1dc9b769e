// Plug evaluation through a chain of 1,000 nodes: dirtying from the head and pulling the tail, reading a clean
// tail, and dirty propagation alone.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <maya/MDGModifier.h>
#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

namespace ChainBench
{

namespace
{
constexpr int kChainLength = 1000;

struct Chain
{
    MPlug head;
    MPlug tail;
};

Chain BuildChain()
{
    static bool loaded = false;
    if (!loaded)
    {
        MGlobal::executeCommand(MString("loadPlugin \"") + MAYA_BENCH_PLUGIN + "\"");
        loaded = true;
    }
    MFileIO::newFile(true);
    MDGModifier modifier;
    std::vector<MObject> nodes;
    for (int i = 0; i < kChainLength; ++i)
        nodes.push_back(modifier.createNode("benchStep"));
    modifier.doIt();
    MDGModifier wiring;
    for (int i = 1; i < kChainLength; ++i)
        wiring.connect(MFnDependencyNode(nodes[i - 1]).findPlug("output", true),
                       MFnDependencyNode(nodes[i]).findPlug("input", true));
    wiring.doIt();
    Chain chain;
    chain.head = MFnDependencyNode(nodes.front()).findPlug("input", true);
    chain.tail = MFnDependencyNode(nodes.back()).findPlug("output", true);
    return chain;
}

void BM_DirtyAndPullThroughChain(benchmark::State& state)
{
    Chain chain = BuildChain();
    double value = 0.0;
    for (auto _ : state)
    {
        chain.head.setDouble(value);
        double tail = chain.tail.asDouble();
        benchmark::DoNotOptimize(tail);
        value += 1.0;
    }
    if (chain.tail.asDouble() != value - 1.0 + kChainLength)
        state.SkipWithError("the chain computed a wrong value");
    state.SetItemsProcessed(state.iterations() * kChainLength);
}
BENCHMARK(BM_DirtyAndPullThroughChain)->Unit(benchmark::kMicrosecond);

void BM_ReadCleanTail(benchmark::State& state)
{
    Chain chain = BuildChain();
    chain.tail.asDouble();
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.tail.asDouble());
}
BENCHMARK(BM_ReadCleanTail);

void BM_DirtyPropagationOnly(benchmark::State& state)
{
    Chain chain = BuildChain();
    double value = 0.0;
    for (auto _ : state)
    {
        // Pull once so that the next change propagates through clean plugs again.
        state.PauseTiming();
        chain.tail.asDouble();
        state.ResumeTiming();
        chain.head.setDouble(value += 1.0);
    }
    state.SetItemsProcessed(state.iterations() * kChainLength);
}
BENCHMARK(BM_DirtyPropagationOnly)->Unit(benchmark::kMicrosecond);
} // namespace

} // namespace ChainBench
