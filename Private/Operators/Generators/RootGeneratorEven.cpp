// The even root distribution of RootGenerator: four times as many random candidates as roots, thinned by weighted
// sample elimination.
#include "NativeTools/Assert.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Operators/Generators/RootGenerator.h"
#include "Private/Operators/Generators/WeightedSampleEliminator.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// Distribution values below this count as this when they set a candidate's neighbourhood scale (1 / sqrt(value)),
// so that a candidate accepted at value 0 gets a large but finite neighbourhood.
constexpr float MinimumScaleValue = 0.01f;

// The candidates' list indices in order of strand id (the order of a serial run).
std::vector<std::pair<std::uint32_t, int>> OrderEvenCandidatesById(const RootGenerator::RootList& candidates)
{
    const int n = int(candidates.size());
    std::vector<std::pair<std::uint32_t, int>> sorted(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        sorted[std::size_t(i)] = {candidates[std::size_t(i)].strandId, i};
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Each candidate's surface point and neighbourhood scale (1 / sqrt of its distribution value), in id order. False
// when a range threw (reported).
bool PlaceEvenCandidates(const IPolygonMeshSA& mesh, const RootGenerator::RootList& candidates,
                         const std::vector<std::pair<std::uint32_t, int>>& sorted, std::vector<Vector3>& positions,
                         std::vector<float>& scales)
{
    const int n = int(sorted.size());
    positions.resize(static_cast<std::size_t>(n));
    scales.resize(static_cast<std::size_t>(n));
    // Asked once on this thread before the parallel loop reads the triangles.
    mesh.GetTriangleCount();
    return ParallelFor(
        0, n,
        [&](int first, int last)
        {
            for (int i = first; i < last; ++i)
            {
                const RootGenerator::GeneratedRoot& candidate = candidates[std::size_t(sorted[std::size_t(i)].second)];
                positions[std::size_t(i)] = GetSurfacePoint(mesh, candidate.surfacePosition.faceIndex,
                                                            candidate.surfacePosition.barycentricCoordinate);
                const float value = candidate.distributionValue;
                scales[std::size_t(i)] = 1.0f / std::sqrt(value >= MinimumScaleValue ? value : MinimumScaleValue);
            }
        });
}

// Weighted sample elimination of the placed candidates down to target of them (their indices in id order, into
// selected); the largest distance follows the mean area per root of the candidate pass. False when it fails.
bool EliminateEvenCandidates(const std::vector<Vector3>& positions, const std::vector<float>& scales,
                             const RootGenerator::RandomGenerationStatistics& statistics, int target,
                             std::vector<int>& selected)
{
    const int n = int(positions.size());
    WeightedSampleEliminator eliminator;
    eliminator.uniformRadiusScale = scales.empty() ? 1.0f : scales[0];
    if (std::any_of(scales.begin(), scales.end(), [&](float s) { return s != scales[0]; }))
    {
        eliminator.radiusScales = scales;
    }
    const float area = statistics.totalArea > 0.0f ? statistics.totalArea : 1.0f;
    const float rootTotal = float(std::max<long long>(statistics.rootCount, 1));
    const float dMax = 3.0f * std::sqrt((area / rootTotal) / (2.0f * std::sqrt(3.0f)));
    const float dMin = eliminator.GetWeightLimitDistance(n, target, dMax);
    selected.assign(static_cast<std::size_t>(target), 0);
    return eliminator.Eliminate(positions.data(), n, selected.data(), target, dMax, dMin);
}

// Appends the selected candidates to roots; false, appending nothing, when a range threw (reported).
bool AppendEvenSelection(const RootGenerator::RootList& candidates,
                         const std::vector<std::pair<std::uint32_t, int>>& sorted, const std::vector<int>& selected,
                         RootGenerator::RootList& roots)
{
    const std::size_t start = roots.size();
    const int target = int(selected.size());
    roots.grow_by(std::size_t(target));
    const bool copied =
        ParallelFor(0, target,
                    [&](int first, int last)
                    {
                        for (int i = first; i < last; ++i)
                        {
                            roots[start + std::size_t(i)] =
                                candidates[std::size_t(sorted[std::size_t(selected[std::size_t(i)])].second)];
                        }
                    });
    if (!copied)
    {
        roots.resize(start);
    }
    return copied;
}

// The roots from start on in order of id, then numbered by their list index.
void RenumberEvenRoots(RootGenerator::RootList& roots, std::size_t start)
{
    std::sort(roots.begin() + std::ptrdiff_t(start), roots.end(),
              [](const RootGenerator::GeneratedRoot& a, const RootGenerator::GeneratedRoot& b)
              { return a.strandId < b.strandId; });
    for (std::size_t i = start; i < roots.size(); ++i)
    {
        roots[i].strandId = std::uint32_t(i);
    }
}

} // namespace

void RootGenerator::DrawEvenCandidates(RootList& candidates, RandomGenerationStatistics& statistics)
{
    const std::uint32_t savedCount = rootCount_;
    const RootGenerationMethod savedMethod = generationMethod_;
    const float fourfold = std::roundf(4.0f * float(rootCount_));
    rootCount_ = fourfold >= 4294967040.0f ? 4294967040u : std::uint32_t(fourfold);
    generationMethod_ = RandomArea;
    // As many as the faces can take, at most.
    candidates.reserve(std::size_t(GetRootCountBound(RandomArea)));
    GenRootsRandom(candidates, &statistics);
    generationMethod_ = savedMethod;
    rootCount_ = savedCount;
}

bool RootGenerator::GenRootsEven(RootList& roots)
{
    if (!ZANTIV_CHECK(distributionMesh_ != nullptr))
    {
        return true;
    }
    RootList candidates;
    RandomGenerationStatistics statistics;
    DrawEvenCandidates(candidates, statistics);
    const int n = int(candidates.size());
    const int target = int(std::roundf(float(n) * 0.25f));
    const std::vector<std::pair<std::uint32_t, int>> sorted = OrderEvenCandidatesById(candidates);
    if (target >= n)
    {
        for (int i = 0; i < n; ++i)
        {
            roots.push_back(candidates[std::size_t(i)]);
        }
        return true;
    }

    std::vector<Vector3> positions;
    std::vector<float> scales;
    std::vector<int> selected;
    const std::size_t start = roots.size();
    if (!PlaceEvenCandidates(*distributionMesh_, candidates, sorted, positions, scales) ||
        !EliminateEvenCandidates(positions, scales, statistics, target, selected) ||
        !AppendEvenSelection(candidates, sorted, selected, roots))
    {
        return false;
    }
    if (forceSequentialStrandIds_)
    {
        RenumberEvenRoots(roots, start);
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
