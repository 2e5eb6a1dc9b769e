// NURBS fits and strand smoothing per second, and profile-curve evaluations per second.
#include "BenchMeshes.h"

#include "Geometry/Native/Interpolation.h"
#include "Geometry/Native/LineStrip.h"
#include "Geometry/Native/NurbsCurve.h"

#include <benchmark/benchmark.h>

namespace CurveBench
{

namespace
{

using namespace Zantiv;

// Times curve fitting, strand smoothing and key-curve evaluation, each in its own benchmark.
// Inputs are built before the timing loop. The two strand benchmarks step k through 256 strands
// and wrap around, so the result averages over many shapes instead of one. The benchmark argument
// sets the points per strand, or the interpolation mode for key curves.
void BM_NurbsFit(benchmark::State& state)
{
    const int pointCount = static_cast<int>(state.range(0));
    const auto strands = Bench::Strands(256, pointCount);
    // Integer arithmetic gives 6, 18 and 60 control points for the registered 10, 30 and 100
    // points. The floor of 4 takes effect only for strands of 6 points or fewer, where 6 * 6 / 10
    // is 3.
    const int controlPoints = std::max(4, pointCount * 6 / 10);
    std::size_t k = 0;
    for (auto _ : state)
    {
        Geometry::NurbsCurve<3, float> curve;
        benchmark::DoNotOptimize(curve.leastSquares(strands[k], 3, controlPoints));
        k = (k + 1) % strands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NurbsFit)->Arg(10)->Arg(30)->Arg(100);

void BM_SmoothWithNurbs(benchmark::State& state)
{
    const auto strands = Bench::Strands(256, static_cast<int>(state.range(0)));
    std::size_t k = 0;
    for (auto _ : state)
    {
        // A fresh copy leaves the strand as generated, so later passes over the set start from the
        // same input. The copy is part of the measured time.
        std::vector<Geometry::Vector3> points = strands[k];
        Geometry::LineStrip<3, float>::SmoothWithNurbs(points, 0.4f);
        benchmark::DoNotOptimize(points.data());
        k = (k + 1) % strands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmoothWithNurbs)->Arg(30);

void BM_ProfileCurveEvaluation(benchmark::State& state)
{
    const auto interpolation = static_cast<int>(state.range(0));
    const std::vector<Geometry::ProfileCurveKey> keys = {{0.0f, 0.2f, 0, interpolation},
                                                         {0.25f, 0.9f, 1, interpolation},
                                                         {0.5f, 0.4f, 2, interpolation},
                                                         {0.8f, 0.7f, 3, interpolation},
                                                         {1.0f, 0.1f, 4, interpolation}};
    float x = 0.0f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Geometry::EvaluateAsProfileCurve(keys, x));
        // The small step takes roughly 1368 evaluations to cross the curve, so all four key
        // intervals are visited. Subtracting 1 keeps the overshoot instead of restarting at
        // exactly 0.
        x += 0.000731f;
        if (x > 1.0f)
        {
            x -= 1.0f;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileCurveEvaluation)
    ->Arg(Geometry::ProfileCurveInterpolation_Linear)
    ->Arg(Geometry::ProfileCurveInterpolation_Smooth)
    ->Arg(Geometry::ProfileCurveInterpolation_Spline);

} // namespace

} // namespace CurveBench
