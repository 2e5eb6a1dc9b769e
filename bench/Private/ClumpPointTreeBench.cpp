// Benchmarks of the clump operator's nearest-point searches on the scene of the groom stack: 100,000 strand roots at
// random on a sphere of radius 1 and 1,000 clump centres spread evenly over it. ClumpPointTreeBuild makes the tree of
// the strand roots and looks up each root's own nearest (what attaching the strands to new clumps does);
// ClumpPointTreeSearch finds each strand root's nearest clump centre one by one, ClumpPointTreeSearchOfEach all of
// them in one call, the roots in the order of a generator over a mesh (what giving the roots to new clumps does).
// Argument 0 is the thread count. The label is a sum of the answers, the same on any thread count.
#include "Private/Operators/Strands/ClumpPointTree.h"
#include "Private/ParallelFor.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ClumpPointTreeBench
{

using namespace Zantiv::Hirsuvel;

namespace
{

const std::vector<Vector3>& StrandRoots()
{
    static const std::vector<Vector3> roots = []()
    {
        std::mt19937 random(7u);
        std::normal_distribution<float> normal(0.0f, 1.0f);
        std::vector<Vector3> points;
        points.reserve(100000);
        while (points.size() < 100000)
        {
            const Vector3 p(normal(random), normal(random), normal(random));
            if (p.lengthSquared() > 1e-6f)
            {
                points.push_back(p.Normalized());
            }
        }
        return points;
    }();
    return roots;
}

// The strand roots in the order a generator over a mesh gives them: patch by patch of the sphere (64 x 32 by
// longitude and latitude), the patches in a shuffled order.
const std::vector<Vector3>& StrandRootsByPatch()
{
    static const std::vector<Vector3> roots = []()
    {
        constexpr double pi = 3.14159265358979323846;
        std::vector<int> patchOrder(64 * 32);
        for (std::size_t p = 0; p < patchOrder.size(); ++p)
        {
            patchOrder[p] = int(p);
        }
        std::mt19937 random(9u);
        std::shuffle(patchOrder.begin(), patchOrder.end(), random);
        const auto rank = [&](const Vector3& point)
        {
            const int longitude =
                std::min(63, int((std::atan2(double(point[2]), double(point[0])) + pi) / (2.0 * pi) * 64.0));
            const int latitude = std::min(31, int(std::acos(std::clamp(double(point[1]), -1.0, 1.0)) / pi * 32.0));
            return patchOrder[std::size_t(longitude * 32 + latitude)];
        };
        std::vector<Vector3> points = StrandRoots();
        std::stable_sort(points.begin(), points.end(),
                         [&](const Vector3& a, const Vector3& b) { return rank(a) < rank(b); });
        return points;
    }();
    return roots;
}

// Clump centres on a spiral that spreads them evenly over the sphere.
const std::vector<Vector3>& ClumpCentres()
{
    static const std::vector<Vector3> centres = []()
    {
        constexpr int count = 1000;
        const double golden = 3.14159265358979323846 * (3.0 - std::sqrt(5.0));
        std::vector<Vector3> points;
        for (int i = 0; i < count; ++i)
        {
            const double y = 1.0 - 2.0 * (double(i) + 0.5) / double(count);
            const double radius = std::sqrt(1.0 - y * y);
            const double angle = golden * double(i);
            points.emplace_back(float(radius * std::cos(angle)), float(y), float(radius * std::sin(angle)));
        }
        return points;
    }();
    return centres;
}

// The nearest point of each query, searched in parallel.
std::vector<int> FindEach(const ClumpPointTree& tree, const std::vector<Vector3>& queries)
{
    std::vector<int> found(queries.size(), -1);
    static_cast<void>(Zantiv::ParallelFor(0, int(queries.size()),
                                          [&](int first, int last)
                                          {
                                              for (int q = first; q < last; ++q)
                                              {
                                                  found[std::size_t(q)] = tree.FindNearest(queries[std::size_t(q)]);
                                              }
                                          }));
    return found;
}

std::string SumLabel(const std::vector<int>& found)
{
    std::int64_t sum = 0;
    for (int index : found)
    {
        sum += index;
    }
    return "answers " + std::to_string(sum);
}

void ClumpPointTreeBuild(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    const std::vector<Vector3>& roots = StrandRoots();
    std::vector<int> found;
    for (auto _ : state)
    {
        const ClumpPointTree tree(roots);
        found.assign(roots.size(), -1);
        static_cast<void>(Zantiv::ParallelFor(0, int(roots.size()),
                                              [&](int first, int last)
                                              {
                                                  for (int s = first; s < last; ++s)
                                                  {
                                                      found[std::size_t(s)] = tree.FindNearestToOwnPoint(s);
                                                  }
                                              }));
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(std::int64_t(roots.size()) * state.iterations());
    state.SetLabel(SumLabel(found));
}

void ClumpPointTreeSearch(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    const ClumpPointTree tree(ClumpCentres());
    std::vector<int> found;
    for (auto _ : state)
    {
        found = FindEach(tree, StrandRoots());
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(std::int64_t(StrandRoots().size()) * state.iterations());
    state.SetLabel(SumLabel(found));
}

// ClumpPointTreeSearch with the roots in patch order searched as one list, as giving the roots to new clumps
// searches them.
void ClumpPointTreeSearchOfEach(benchmark::State& state)
{
    tbb::global_control threads(tbb::global_control::max_allowed_parallelism, std::size_t(state.range(0)));
    const ClumpPointTree tree(ClumpCentres());
    const std::vector<Vector3>& roots = StrandRootsByPatch();
    std::vector<int> found;
    for (auto _ : state)
    {
        static_cast<void>(tree.FindNearestOfEach(roots, found));
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(std::int64_t(roots.size()) * state.iterations());
    state.SetLabel(SumLabel(found));
}

} // namespace

BENCHMARK(ClumpPointTreeBuild)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClumpPointTreeSearch)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClumpPointTreeSearchOfEach)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace ClumpPointTreeBench
