// Strand data values per second: the strand data generator writing one per-vertex value for every point of 20000
// strands of 16 points, by expression and by the built-in methods, and the bare expression evaluation.
#include "Private/Hair/CommonHairSA.h"
#include "Private/HvSeExpr.h"
#include "Private/Operators/Strands/GuideDataGenerator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace StrandDataBench
{

namespace
{

using namespace Zantiv::Hirsuvel;
using G = GuideDataGenerator;

class BenchHair final : public CommonHairSA
{
public:
    HairBaseSA* CreateNew() const override { return new BenchHair(); }
};

constexpr int StrandCount = 20000;
constexpr int PointCount = 16;

// Wavy strands on a grid, with one per-vertex channel to write into.
void FillHair(IHair& hair)
{
    hair.SetUsesStrandTopology(false);
    hair.SetGlobalStrandPointCount(PointCount);
    hair.SetVertexCount(StrandCount * PointCount);
    std::vector<Vector3> points(std::size_t(StrandCount) * PointCount);
    for (int s = 0; s < StrandCount; ++s)
    {
        const float x = float(s % 200) * 0.1f;
        const float z = float(s / 200) * 0.1f;
        for (int p = 0; p < PointCount; ++p)
        {
            points[std::size_t(s) * PointCount + std::size_t(p)] =
                Vector3(x + 0.05f * std::sin(float(p)), float(p) * 0.2f, z);
        }
    }
    hair.SetVertices(0, int(points.size()), points.data(), hair.GetCoordinateSpace());
    hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
}

void Generate(benchmark::State& state, int method, const wchar_t* expression)
{
    BenchHair hair;
    FillHair(hair);
    G generator;
    generator.SetInt(G::Parameter_GenerationMethod, method);
    generator.SetInt(G::Parameter_TargetData, G::TargetDataType_ExistingStrandDataChannel);
    generator.targetChannel_ = {StrandChannelType_PerVertex, 0};
    generator.SetString(G::Parameter_SeExprValue, expression);
    bool changed = false;
    for (auto _ : state)
    {
        generator.DoEvaluate(hair, changed, StrandTransform::Identity(), 1.0f);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount) * PointCount);
}

void BM_StrandDataExpression(benchmark::State& state)
{
    Generate(state, G::GenerationMethod_SeExpr, L"noise(P * 0.5) + point * 0.1 + sin(frame)");
}
BENCHMARK(BM_StrandDataExpression)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StrandDataSimpleExpression(benchmark::State& state)
{
    Generate(state, G::GenerationMethod_SeExpr, L"index");
}
BENCHMARK(BM_StrandDataSimpleExpression)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StrandDataRandom(benchmark::State& state)
{
    Generate(state, G::GenerationMethod_Random, L"");
}
BENCHMARK(BM_StrandDataRandom)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StrandDataObjectPosition(benchmark::State& state)
{
    Generate(state, G::GenerationMethod_ObjectSpacePosition, L"");
}
BENCHMARK(BM_StrandDataObjectPosition)->Unit(benchmark::kMillisecond)->UseRealTime();

// The expression alone: binding and evaluation, without remapping and writing.
void BM_ExpressionEvaluation(benchmark::State& state)
{
    BenchHair hair;
    FillHair(hair);
    std::vector<double> output;
    for (auto _ : state)
    {
        HvSeExpr expression("noise(P * 0.5) + point * 0.1 + sin(frame)");
        expression.BindVariables(hair, 1, false, {});
        expression.SetFrame(1.0);
        benchmark::DoNotOptimize(expression.EvaluateAll(output));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(StrandCount) * PointCount);
}
BENCHMARK(BM_ExpressionEvaluation)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace StrandDataBench
