// Signed-distance throughput on a closed torus of about 100k triangles: record preparation, batched queries and
// one-point queries as the strand loops make them (also from several threads at once).
#include "Geometry/SignedDistance/SignedDistanceTree.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace SignedDistanceBench
{

namespace
{

using Zantiv::Geometry::SignedDistanceTree;

constexpr double kPi = 3.14159265358979323846;
constexpr int kMajorSegments = 224;
constexpr int kMinorSegments = 224;

void FillTorus(SignedDistanceTree& tree)
{
    const double majorRadius = 1.0;
    const double minorRadius = 0.35;
    tree.V.resize(kMajorSegments * kMinorSegments, 3);
    for (int i = 0; i < kMajorSegments; ++i)
    {
        const double u = 2.0 * kPi * i / kMajorSegments;
        for (int j = 0; j < kMinorSegments; ++j)
        {
            const double v = 2.0 * kPi * j / kMinorSegments;
            const double w = majorRadius + minorRadius * std::cos(v);
            tree.V.row(i * kMinorSegments + j) << w * std::cos(u), w * std::sin(u), minorRadius * std::sin(v);
        }
    }
    auto at = [](int i, int j) { return (i % kMajorSegments) * kMinorSegments + (j % kMinorSegments); };
    tree.F.resize(2 * kMajorSegments * kMinorSegments, 3);
    int f = 0;
    for (int i = 0; i < kMajorSegments; ++i)
    {
        for (int j = 0; j < kMinorSegments; ++j)
        {
            tree.F.row(f++) << at(i, j), at(i + 1, j), at(i + 1, j + 1);
            tree.F.row(f++) << at(i, j), at(i + 1, j + 1), at(i, j + 1);
        }
    }
}

const SignedDistanceTree& PreparedTorus()
{
    static const std::unique_ptr<SignedDistanceTree> tree = []()
    {
        auto record = std::make_unique<SignedDistanceTree>();
        FillTorus(*record);
        record->Prepare();
        return record;
    }();
    return *tree;
}

// Points spread through the torus's box (kind 0), within a few hundredths of its surface (kind 1), or half of each
// (kind 2).
Eigen::MatrixX3d QueryPoints(int count, int kind)
{
    const SignedDistanceTree& tree = PreparedTorus();
    std::mt19937 random(1);
    std::uniform_real_distribution<double> inBox(-1.5, 1.5);
    std::uniform_int_distribution<int> vertex(0, static_cast<int>(tree.V.rows()) - 1);
    std::normal_distribution<double> jitter(0.0, 0.03);
    Eigen::MatrixX3d points(count, 3);
    for (int i = 0; i < count; ++i)
    {
        if (kind == 0 || (kind == 2 && i % 2 == 0))
        {
            points.row(i) << inBox(random), inBox(random), 0.5 * inBox(random);
        }
        else
        {
            points.row(i) =
                tree.V.row(vertex(random)) + Eigen::RowVector3d(jitter(random), jitter(random), jitter(random));
        }
    }
    return points;
}

void BM_PrepareTorus100k(benchmark::State& state)
{
    SignedDistanceTree filled;
    FillTorus(filled);
    for (auto _ : state)
    {
        SignedDistanceTree tree;
        tree.V = filled.V;
        tree.F = filled.F;
        tree.Prepare();
        benchmark::DoNotOptimize(tree.edgeSlotMap.data());
    }
    state.counters["faces"] = static_cast<double>(filled.F.rows());
}
BENCHMARK(BM_PrepareTorus100k)->Unit(benchmark::kMillisecond);

void BM_BatchQueriesTorus100k(benchmark::State& state)
{
    const SignedDistanceTree& tree = PreparedTorus();
    const Eigen::MatrixX3d points = QueryPoints(4096, static_cast<int>(state.range(0)));
    Eigen::VectorXd S;
    Eigen::VectorXi I;
    Eigen::MatrixX3d C;
    Eigen::MatrixX3d N;
    for (auto _ : state)
    {
        tree.SignedDistance(points, S, I, C, N);
        benchmark::DoNotOptimize(S.data());
    }
    state.SetItemsProcessed(state.iterations() * points.rows());
}
BENCHMARK(BM_BatchQueriesTorus100k)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SinglePointQueriesTorus100k(benchmark::State& state)
{
    const SignedDistanceTree& tree = PreparedTorus();
    static const Eigen::MatrixX3d points = QueryPoints(4096, 2);
    Eigen::VectorXd S;
    Eigen::VectorXi I;
    Eigen::MatrixX3d C;
    Eigen::MatrixX3d N;
    Eigen::Index next = state.thread_index();
    for (auto _ : state)
    {
        tree.SignedDistance(points.row(next), S, I, C, N);
        benchmark::DoNotOptimize(S.data());
        next = (next + 1) % points.rows();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SinglePointQueriesTorus100k)->Threads(1)->Threads(4)->UseRealTime();

} // namespace

} // namespace SignedDistanceBench
