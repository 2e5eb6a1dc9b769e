// Benchmarks of the strand operators: points per second of length, gravity, curl, change width, rotate strands,
// frizz and clumping on a hair of 100k strands of 16 points, and evaluations per second of the gradient noise on
// one thread.
#include "Private/CommonHairSA.h"
#include "Private/CurveDiagramData.h"
#include "Private/NoiseGenerator.h"
#include "Private/Operators/Clumper.h"
#include "Private/Operators/Curler.h"
#include "Private/Operators/Frizzer.h"
#include "Private/Operators/Gravity.h"
#include "Private/Operators/Lengthener.h"
#include "Private/Operators/StrandRotator.h"
#include "Private/Operators/WidthChanger.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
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

// 2000 clumps at random strands, all roots in the sample; the mapping is kept between evaluations as hosts keep
// it, so an evaluation builds the stems and clumps every strand.
void BM_Clump(benchmark::State& state)
{
    const BenchHair& source = GetSourceHair();
    Clumper clumper;
    {
        std::vector<int> faces;
        std::vector<Vector3> points;
        for (int s = 0; s < StrandCount; ++s)
        {
            Vector3 root;
            source.GetStrandPoints(s, 0, 1, &root, CoordinateSpace_Object);
            faces.push_back(-2);
            points.push_back(root);
        }
        std::vector<int> clumpFaces;
        std::vector<Vector3> clumpPoints;
        for (int k = 0; k < 2000; ++k)
        {
            const int strand = int((std::uint64_t(k) * 2654435761u) % StrandCount);
            clumpFaces.push_back(-2);
            clumpPoints.push_back(points[std::size_t(strand)]);
        }
        const std::vector<int> unassigned(points.size(), -1);
        clumper.SetIntArray(Clumper::Parameter_ClumpFaceIndices, Zantiv::Span<const int>(clumpFaces.data(), 2000));
        clumper.SetVector3Array(Clumper::Parameter_ClumpBarycentricCoordinates,
                                Zantiv::Span<const Vector3>(clumpPoints.data(), 2000));
        clumper.SetIntArray(Clumper::Parameter_RootFaceIndices, Zantiv::Span<const int>(faces.data(), StrandCount));
        clumper.SetVector3Array(Clumper::Parameter_RootBarycentricCoordinates,
                                Zantiv::Span<const Vector3>(points.data(), StrandCount));
        clumper.SetIntArray(Clumper::Parameter_RootClosestClumpIndices,
                            Zantiv::Span<const int>(unassigned.data(), StrandCount));
        clumper.LoadClumpsFromParameters();
        clumper.UpdateGuideClumpClosestClumpIndices(source, 0, nullptr, nullptr);
    }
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
