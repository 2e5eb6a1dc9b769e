// Benchmarks of the strand operators: points per second of length, gravity, curl, change width, rotate strands,
// frizz and clumping on a hair of 100k strands of 16 points, and evaluations per second of the gradient noise on
// one thread.
#include "Private/CurveDiagramData.h"
#include "Private/Hair/CommonHairSA.h"
#include "Private/NoiseGenerator.h"
#include "Private/Operators/Strands/Clumper.h"
#include "Private/Operators/Strands/Curler.h"
#include "Private/Operators/Strands/Frizzer.h"
#include "Private/Operators/Strands/Gravity.h"
#include "Private/Operators/Strands/Lengthener.h"
#include "Private/Operators/Strands/StrandRotator.h"
#include "Private/Operators/Strands/WidthChanger.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace StrandOperatorsBench
{

using namespace Zantiv::Hirsuvel;

namespace
{
class BenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

constexpr int StrandCount = 100000;
constexpr int PointsPerStrand = 16;

// Strands on a 1000 x 1000 square of roots spaced 1 apart in x-z (a 316 x 317 grid), growing along +Y with a
// slight bend, ids on, one texture channel, stored in strand space with identity transforms.
const BenchHair& GetSourceHair()
{
    static const std::unique_ptr<BenchHair> hair = []()
    {
        auto result = std::make_unique<BenchHair>();
        result->SetUsesStrandTopology(true);
        result->SetHasStrandToObjectTransforms(true);
        result->SetUsesStrandIds(true);
        result->SetStrandCount(StrandCount);
        result->SetVertexCount(StrandCount * PointsPerStrand);
        result->SetTextureCoordinateChannelCount(1);
        std::vector<StrandTopology> topologies(static_cast<std::size_t>(StrandCount));
        std::vector<StrandTransform> transforms(static_cast<std::size_t>(StrandCount), StrandTransform::Identity());
        std::vector<unsigned> ids(static_cast<std::size_t>(StrandCount));
        std::vector<Vector3> coordinates(static_cast<std::size_t>(StrandCount));
        std::vector<Vector3> points(static_cast<std::size_t>(StrandCount) * PointsPerStrand);
        for (int s = 0; s < StrandCount; ++s)
        {
            topologies[std::size_t(s)] = StrandTopology{s * PointsPerStrand, PointsPerStrand};
            ids[std::size_t(s)] = unsigned(s) * 7u + 3u;
            const float x = float(s % 316);
            const float z = float(s / 316);
            coordinates[std::size_t(s)] = Vector3(x / 316.0f, z / 317.0f, 0.0f);
            for (int p = 0; p < PointsPerStrand; ++p)
            {
                points[std::size_t(s * PointsPerStrand + p)] =
                    Vector3(x + 0.02f * float(p * p), 0.5f * float(p), z + 0.1f * std::sin(float(p)));
            }
        }
        result->SetStrandTopologies(0, StrandCount, topologies.data());
        result->SetStrandToObjectTransforms(0, StrandCount, transforms.data());
        result->SetStrandIds(0, StrandCount, ids.data());
        result->SetTextureCoordinates(0, 0, StrandCount, coordinates.data(), IHair::StrandDataType::PerStrand);
        result->SetVertices(0, int(points.size()), points.data(), CoordinateSpace_Strand);
        return result;
    }();
    return *hair;
}

// Runs apply on a fresh copy of the source hair per iteration (the copy shares the arrays; the operator's first
// write clones the vertices, as in a node). Items are points.
template <typename Apply>
void RunOperator(benchmark::State& state, Apply apply)
{
    const BenchHair& source = GetSourceHair();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto hair = std::make_unique<BenchHair>();
        hair->CopyFrom(source, true, true, true, true, true);
        state.ResumeTiming();
        apply(*hair);
        benchmark::ClobberMemory();
        state.PauseTiming();
        hair.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount) * PointsPerStrand);
}

void BM_Length(benchmark::State& state)
{
    RunOperator(state,
                [](IHair& hair)
                {
                    Lengthener lengthener;
                    lengthener.SetFloat(Lengthener::Parameter_Value, 0.8f);
                    lengthener.SetFloat(Lengthener::Parameter_Randomize, 0.3f);
                    lengthener.Apply(hair, nullptr);
                });
}
BENCHMARK(BM_Length)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Gravity(benchmark::State& state)
{
    const CurveDiagramData curve;
    RunOperator(state,
                [&](IHair& hair)
                {
                    Gravity gravity(hair, &curve);
                    gravity.SetFloat(Gravity::Parameter_Force, 0.7f);
                    gravity.Apply(nullptr);
                });
}
BENCHMARK(BM_Gravity)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Curl(benchmark::State& state)
{
    const CurveDiagramData curve;
    RunOperator(state,
                [&](IHair& hair)
                {
                    Curler curler;
                    curler.SetRestrictToFlagged(false);
                    curler.SetMagnitudeCurve(&curve);
                    curler.Apply(hair);
                });
}
BENCHMARK(BM_Curl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChangeWidth(benchmark::State& state)
{
    const CurveDiagramData curve;
    RunOperator(state,
                [&](IHair& hair)
                {
                    WidthChanger changer;
                    changer.SetFloat(WidthChanger::Parameter_Randomize, 0.5f);
                    changer.SetWidthCurve(&curve);
                    changer.Apply(hair, nullptr);
                });
}
BENCHMARK(BM_ChangeWidth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RotateStrands(benchmark::State& state)
{
    RunOperator(state,
                [](IHair& hair)
                {
                    StrandRotator rotator;
                    rotator.SetFloat(StrandRotator::Parameter_GlobalAngle, 0.3f);
                    rotator.SetFloat(StrandRotator::Parameter_GlobalChaos, 0.5f);
                    rotator.SetBool(StrandRotator::Parameter_OrientBasedOnStrandShape, true);
                    rotator.Apply(hair, nullptr);
                });
}
BENCHMARK(BM_RotateStrands)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frizz(benchmark::State& state)
{
    const CurveDiagramData curve;
    RunOperator(state,
                [&](IHair& hair)
                {
                    Frizzer frizzer(hair, &curve);
                    frizzer.SetFloat(Frizzer::Parameter_Amount, 0.2f);
                    frizzer.Apply(nullptr);
                });
}
BENCHMARK(BM_Frizz)->Unit(benchmark::kMillisecond)->UseRealTime();

// Loads clumpCount clumps at strands spread over the hair, every strand a root, all in object space, and matches
// the roots to their nearest clumps as making the clumps does.
void LoadClumps(Clumper& clumper, const IHair& hair, int clumpCount)
{
    std::vector<int> faces;
    std::vector<Vector3> points;
    for (int s = 0; s < StrandCount; ++s)
    {
        Vector3 root;
        hair.GetStrandPoints(s, 0, 1, &root, CoordinateSpace_Object);
        faces.push_back(-2);
        points.push_back(root);
    }
    std::vector<int> clumpFaces;
    std::vector<Vector3> clumpPoints;
    for (int k = 0; k < clumpCount; ++k)
    {
        const int strand = int((std::uint64_t(k) * 2654435761u) % StrandCount);
        clumpFaces.push_back(-2);
        clumpPoints.push_back(points[std::size_t(strand)]);
    }
    const std::vector<int> unassigned(points.size(), -1);
    clumper.SetIntArray(Clumper::Parameter_ClumpFaceIndices, Zantiv::Span<const int>(clumpFaces.data(), clumpCount));
    clumper.SetVector3Array(Clumper::Parameter_ClumpBarycentricCoordinates,
                            Zantiv::Span<const Vector3>(clumpPoints.data(), clumpCount));
    clumper.SetIntArray(Clumper::Parameter_RootFaceIndices, Zantiv::Span<const int>(faces.data(), StrandCount));
    clumper.SetVector3Array(Clumper::Parameter_RootBarycentricCoordinates,
                            Zantiv::Span<const Vector3>(points.data(), StrandCount));
    clumper.SetIntArray(Clumper::Parameter_RootClosestClumpIndices,
                        Zantiv::Span<const int>(unassigned.data(), StrandCount));
    clumper.LoadClumpsFromParameters();
    clumper.UpdateGuideClumpClosestClumpIndices(hair, 0, nullptr, nullptr);
}

// 2000 clumps at random strands, all roots in the sample; the mapping is kept between evaluations as hosts keep
// it, so an evaluation builds the stems and clumps every strand.
void BM_Clump(benchmark::State& state)
{
    const BenchHair& source = GetSourceHair();
    Clumper clumper;
    LoadClumps(clumper, source, 2000);
    const CurveDiagramData amount;
    CurveDiagramData twist;
    twist.SetConstant(1.0f);
    clumper.SetAmountCurve(&amount);
    clumper.SetTwistCurve(&twist);
    clumper.SetFloat(Clumper::Parameter_Twist, 0.5f);
    Clumper::TargetHairContext context;
    RunOperator(state, [&](IHair& hair) { clumper.Apply(hair, nullptr, nullptr, context, nullptr); });
}
BENCHMARK(BM_Clump)->Unit(benchmark::kMillisecond)->UseRealTime();

// The source hair with its strands moved onto spots roots of the grid (strand s onto the root of strand
// s % spots x 317): many strands rooted at each of a few points.
std::unique_ptr<BenchHair> StackedHair(int spots)
{
    auto hair = std::make_unique<BenchHair>();
    hair->CopyFrom(GetSourceHair(), true, true, true, true, true);
    std::vector<StrandTransform> transforms(std::size_t(StrandCount), StrandTransform::Identity());
    for (int s = 0; s < StrandCount; ++s)
    {
        const int spot = (s % spots) * 317;
        transforms[std::size_t(s)].setColumn(3,
                                             Vector3(float(spot % 316 - s % 316), 0.0f, float(spot / 316 - s / 316)));
    }
    hair->SetStrandToObjectTransforms(0, StrandCount, transforms.data());
    return hair;
}

// The first evaluation after 500 new clumps, which matches every strand to its clump, on the source hair
// (spots 0) or with its strands stacked on a few spots: a hair with many strands at one point.
void BM_ClumpFirstApply(benchmark::State& state)
{
    const int spots = int(state.range(0));
    const std::unique_ptr<BenchHair> stacked = spots > 0 ? StackedHair(spots) : nullptr;
    const BenchHair& source = spots > 0 ? *stacked : GetSourceHair();
    Clumper clumper;
    LoadClumps(clumper, source, 500);
    Clumper::TargetHairContext context;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto hair = std::make_unique<BenchHair>();
        hair->CopyFrom(source, true, true, true, true, true);
        context = Clumper::TargetHairContext();
        state.ResumeTiming();
        clumper.Apply(*hair, nullptr, nullptr, context, nullptr);
        benchmark::ClobberMemory();
    }
    std::vector<bool> used(std::size_t(clumper.GetClumpCount()), false);
    for (const std::pair<int, int>& entry : context.targetHairClumpIndices_)
    {
        if (entry.first >= 0)
        {
            used[std::size_t(entry.first)] = true;
        }
    }
    state.counters["clumpsUsed"] = double(std::count(used.begin(), used.end(), true));
}
BENCHMARK(BM_ClumpFirstApply)->Arg(0)->Arg(10)->Arg(1)->ArgName("spots")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Noise1D(benchmark::State& state)
{
    const NoiseGenerator<double>& noise = NoiseGenerator<double>::GetInstance();
    constexpr int Evaluations = 1 << 16;
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int i = 0; i < Evaluations; ++i)
        {
            sum += noise.GetValue(double(i) * 0.0137 + 17.25);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Evaluations);
}
BENCHMARK(BM_Noise1D);

void BM_Noise2D(benchmark::State& state)
{
    const NoiseGenerator<float>& noise = NoiseGenerator<float>::GetInstance();
    constexpr int Evaluations = 1 << 16;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < Evaluations; ++i)
        {
            sum += noise.GetValue(float(i & 255) * 0.37f, float(i >> 8) * 0.21f);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Evaluations);
}
BENCHMARK(BM_Noise2D);

} // namespace

} // namespace StrandOperatorsBench
