// The whole groom stack on the scene the peer measures: a sphere of radius 1 (64 x 32), 1,000 evenly spaced guides
// of 17 points and length 0.5, 100,000 strands rooted at random by area, interpolated with the default guide
// weights (circle area, affine), then clumped to their guides by 0.3 ramped from root to tip, curled into a helix
// of magnitude 0.02 with 4 turns and frizzed by 0.02 without outliers. A pass re-evaluates the stack after a
// parameter change, as a host does; the roots, their guide dependencies and the clumps are made once, and a first
// evaluation before the timed passes attaches the strands to their clumps. Argument 0
// is the thread count. Counters: each stage's share of a pass in milliseconds, output points, the process's peak
// resident memory per output point and the same above what the process held before the stack was made (its code and
// libraries, which grow with the other benchmarks linked into this program); run the benchmark alone for meaningful
// memory figures. Also minor page faults per pass. The
// label is a digest of the output points, the same on any thread count and unchanged by work that only makes the stack
// faster.
#include "Private/CurveDiagramData.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/HairPointDigest.h"
#include "Private/Operators/Generators/GuidesFromMeshGenerator.h"
#include "Private/Operators/Generators/HairFromGuidesGenerator.h"
#include "Private/Operators/Strands/Clumper.h"
#include "Private/Operators/Strands/Curler.h"
#include "Private/Operators/Strands/Frizzer.h"
#include "Tests/Private/TestMeshes.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace GroomStackBench
{

using namespace Zantiv::Hirsuvel;

namespace
{

class BenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

InMemoryPolygonMeshSA& Sphere()
{
    static InMemoryPolygonMeshSA mesh = HairTestSupport::MakeSphereMesh(1.0f, 32, 64);
    return mesh;
}

BenchHair& Guides()
{
    static BenchHair guides;
    static bool made = false;
    if (!made)
    {
        GuidesFromMeshGenerator generator(&guides);
        generator.SetDistributionMesh(&Sphere());
        generator.SetGenerationMethod(RootGenerator::Even);
        generator.SetRootCount(1000);
        generator.SetInt(GuidesFromMeshGenerator::Parameter_PointCount, 17);
        generator.SetFloat(GuidesFromMeshGenerator::Parameter_Length, 0.5f);
        generator.GenRoots();
        generator.UpdateState();
        made = true;
    }
    return guides;
}

double PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

// The process's resident memory now (not its peak).
double ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
        {
            resident = 0;
        }
        std::fclose(file);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// What the process held before the stack was made: its code and libraries, including those only other benchmarks of
// this program use. Taken once, before the first stack.
double BaselineResidentBytes()
{
    static const double baseline = ResidentBytes();
    return baseline;
}

// Minor page faults of the process so far: each is a page touched for the first time, which a pass that reuses its
// memory avoids.
double MinorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt);
}

// The stack's objects, kept between passes as a host keeps its nodes.
struct Stack
{
    BenchHair roots;
    BenchHair output;
    HairFromGuidesGenerator interpolation;
    Clumper clumper;
    Clumper::TargetHairContext clumpContext;
    CurveDiagramData clumpRamp;
    Curler curler;
    std::unique_ptr<Frizzer> frizzer;

    // Sets the stack up as the host makes its nodes; nothing is evaluated yet.
    Stack()
    {
        output.SetUsesStrandTopology(true);
        output.SetHasSurfaceDependency(true);
        output.SetHasStrandToObjectTransforms(true);
        interpolation.SetDistributionMesh(&Sphere());
        interpolation.SetHairObjects(&Guides(), &output, &roots);
        interpolation.SetGenerationMethod(RootGenerator::RandomArea);
        interpolation.SetRootCount(100000);
        interpolation.SetRandomSeed(11);

        clumpRamp.SetDefaultKnots(true);
        clumper.SetFloat(Clumper::Parameter_Amount, 0.3f);
        clumper.SetAmountCurve(&clumpRamp);

        curler.SetInt(Curler::Parameter_Waveform, int(Curler::WaveformType::Helix));
        curler.SetFloat(Curler::Parameter_Magnitude, 0.02f);
        curler.SetFloat(Curler::Parameter_Phase, 4.0f);
        curler.SetFloat(Curler::Parameter_NoiseAmount, 0.0f);
        curler.SetRestrictToFlagged(false);

        frizzer = std::make_unique<Frizzer>(output, nullptr);
        frizzer->SetFloat(Frizzer::Parameter_Amount, 0.02f);
        frizzer->SetFloat(Frizzer::Parameter_OutlierPercent, 0.0f);
    }

    // The first evaluation, as when the host makes the nodes or the scalp or the strand count changes: the roots
    // and their guide weights, the interpolation, the clumps made from the guides and the strands attached to them,
    // then curl and frizz. Adds each stage's milliseconds to stages (roots and weights, interpolation, clumps made
    // and applied, curl, frizz).
    void FirstEvaluation(double (&stages)[5])
    {
        const auto t0 = std::chrono::steady_clock::now();
        interpolation.GenRoots(false);
        const auto t1 = std::chrono::steady_clock::now();
        interpolation.UpdateState();
        const auto t2 = std::chrono::steady_clock::now();
        clumper.GenerateClumpsFromGuides(output, &Guides(), nullptr, &Sphere());
        clumper.Apply(output, &Guides(), nullptr, clumpContext, &Sphere());
        const auto t3 = std::chrono::steady_clock::now();
        curler.Apply(output);
        const auto t4 = std::chrono::steady_clock::now();
        frizzer->Apply(&Sphere());
        const auto t5 = std::chrono::steady_clock::now();
        const std::chrono::steady_clock::time_point times[6] = {t0, t1, t2, t3, t4, t5};
        for (int k = 0; k < 5; ++k)
        {
            stages[k] += std::chrono::duration<double, std::milli>(times[k + 1] - times[k]).count();
        }
    }
};

Stack& GetStack()
{
    BaselineResidentBytes();
    static Stack stack;
    static bool evaluated = false;
    if (!evaluated)
    {
        double stages[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
        stack.FirstEvaluation(stages);
        evaluated = true;
    }
    return stack;
}

// One pass of the stack after the parameter change; adds each stage's milliseconds to stages. Kept out of line so
// that a profiler can collect this function alone (callgrind --toggle-collect='*RunPass*').
[[gnu::noinline]] void RunPass(Stack& stack, int pass, double (&stages)[4])
{
    // The parameter change that makes the host evaluate again.
    stack.clumper.SetFloat(Clumper::Parameter_Amount, 0.3f + 0.01f * float(pass % 5));
    const auto t0 = std::chrono::steady_clock::now();
    stack.interpolation.UpdateState();
    const auto t1 = std::chrono::steady_clock::now();
    stack.clumper.Apply(stack.output, &Guides(), nullptr, stack.clumpContext, &Sphere());
    const auto t2 = std::chrono::steady_clock::now();
    stack.curler.Apply(stack.output);
    const auto t3 = std::chrono::steady_clock::now();
    stack.frizzer->Apply(&Sphere());
    const auto t4 = std::chrono::steady_clock::now();
    stages[0] += std::chrono::duration<double, std::milli>(t1 - t0).count();
    stages[1] += std::chrono::duration<double, std::milli>(t2 - t1).count();
    stages[2] += std::chrono::duration<double, std::milli>(t3 - t2).count();
    stages[3] += std::chrono::duration<double, std::milli>(t4 - t3).count();
}

// A digest of the output points in object space after the first pass of the parameter cycle, so that a change made
// for speed can show that it left every point bit for bit where it was.
std::string OutputDigest(Stack& stack)
{
    double stages[4] = {0.0, 0.0, 0.0, 0.0};
    RunPass(stack, 0, stages);
    // Read in blocks, so that the digest adds nothing to the peak memory the next run reports.
    const std::optional<std::uint64_t> digest = HairPointDigest(stack.output, CoordinateSpace_Object);
    if (!digest)
    {
        return "output unreadable";
    }
    return fmt::format("output {:016x}", *digest);
}

// A 64-bit FNV-1a hash of the roots' surface positions and guide entries (offsets, guides and weights), bit for bit.
std::uint64_t RootsDigest(const IHair& roots)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&hash](const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
        {
            hash = (hash ^ bytes[i]) * 0x100000001b3ull;
        }
    };
    const int count = roots.GetStrandCount();
    if (count <= 0)
    {
        return hash;
    }
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(count));
    if (roots.GetSurfaceDependencies(0, count, positions.data()))
    {
        add(positions.data(), positions.size() * sizeof(MeshSurfacePosition));
    }
    int pairCount = 0;
    if (!roots.GetStrandData(IHair::StrandDataKind_GuideEntryCount, 0, count, &pairCount) || pairCount < 0)
    {
        return hash;
    }
    std::vector<int> offsets(static_cast<std::size_t>(count), 0);
    std::vector<GuideDependency2> pairs(static_cast<std::size_t>(pairCount));
    GuideDependencyEntriesOutput entries{offsets.data(), unsigned(pairCount), pairs.data()};
    if (roots.GetStrandData(IHair::StrandDataKind_GuideEntries, 0, count, &entries))
    {
        add(offsets.data(), offsets.size() * sizeof(int));
        add(pairs.data(), pairs.size() * sizeof(GuideDependency2));
    }
    return hash;
}

void GroomStack(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    Stack& stack = GetStack();
    double stages[4] = {0.0, 0.0, 0.0, 0.0};
    int pass = 0;
    const double faultsBefore = MinorPageFaults();
    for (auto _ : state)
    {
        RunPass(stack, pass++, stages);
    }
    const double faults = MinorPageFaults() - faultsBefore;
    const double passes = double(state.iterations());
    const double points = double(stack.output.GetVertexCount());
    state.counters["interpolate_ms"] = stages[0] / passes;
    state.counters["clump_ms"] = stages[1] / passes;
    state.counters["curl_ms"] = stages[2] / passes;
    state.counters["frizz_ms"] = stages[3] / passes;
    state.counters["page_faults"] = faults / passes;
    state.counters["points"] = points;
    state.counters["peak_bytes_per_point"] = PeakResidentBytes() / points;
    state.counters["stack_peak_bytes_per_point"] = (PeakResidentBytes() - BaselineResidentBytes()) / points;
    state.SetItemsProcessed(std::int64_t(points) * state.iterations());
    state.SetLabel(OutputDigest(stack));
}

// The first evaluation of a new stack, made anew each time (the previous one freed first): the roots and their
// guide weights, the interpolation, the clumps with the strands' attachment, curl and frizz. Argument 0 is the thread
// count. Counters as GroomStack's, by stage; the label is a digest of the output points.
void GroomStackFirstEvaluation(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    Guides();
    BaselineResidentBytes();
    double stages[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    double faults = 0.0;
    std::unique_ptr<Stack> stack;
    for (auto _ : state)
    {
        state.PauseTiming();
        stack.reset();
        stack = std::make_unique<Stack>();
        const double faultsBefore = MinorPageFaults();
        state.ResumeTiming();
        stack->FirstEvaluation(stages);
        faults += MinorPageFaults() - faultsBefore;
    }
    const double passes = double(state.iterations());
    state.counters["page_faults"] = faults / passes;
    const double points = double(stack->output.GetVertexCount());
    state.counters["roots_ms"] = stages[0] / passes;
    state.counters["interpolate_ms"] = stages[1] / passes;
    state.counters["clump_ms"] = stages[2] / passes;
    state.counters["curl_ms"] = stages[3] / passes;
    state.counters["frizz_ms"] = stages[4] / passes;
    state.counters["points"] = points;
    state.counters["peak_bytes_per_point"] = PeakResidentBytes() / points;
    state.counters["stack_peak_bytes_per_point"] = (PeakResidentBytes() - BaselineResidentBytes()) / points;
    state.SetItemsProcessed(std::int64_t(points) * state.iterations());
    const std::optional<std::uint64_t> digest = HairPointDigest(stack->output, CoordinateSpace_Object);
    state.SetLabel(digest ? fmt::format("output {:016x}", *digest) : std::string("output unreadable"));
}

// The roots stage of the first evaluation alone, on a new stack each time: the roots placed on the sphere and their
// guide weights. Argument 0 is the thread count. Counters: roots kept; the label is a digest of the roots' surface
// positions and guide entries.
void GroomStackRoots(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    Guides();
    std::unique_ptr<Stack> stack;
    for (auto _ : state)
    {
        state.PauseTiming();
        stack.reset();
        stack = std::make_unique<Stack>();
        state.ResumeTiming();
        stack->interpolation.GenRoots(false);
    }
    const int roots = stack->roots.GetStrandCount();
    state.counters["roots"] = double(roots);
    state.SetItemsProcessed(std::int64_t(roots) * state.iterations());
    state.SetLabel(fmt::format("roots {:016x}", RootsDigest(stack->roots)));
}

} // namespace

BENCHMARK(GroomStack)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GroomStackFirstEvaluation)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GroomStackRoots)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace GroomStackBench
