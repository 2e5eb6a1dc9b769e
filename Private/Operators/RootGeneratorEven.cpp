// The even root distribution of RootGenerator: four times as many random candidates as roots, thinned by weighted
// sample elimination.
#include "NativeTools/Assert.h"
#include "Private/IPolygonMeshSA.h"
#include "Private/Operators/RootGenerator.h"
#include "Private/Operators/WeightedSampleEliminator.h"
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

} // namespace

bool RootGenerator::GenRootsEven(RootList& roots)
{
    if (!ZANTIV_CHECK(distributionMesh_ != nullptr))
    {
        return true;
    }
    const IPolygonMeshSA& mesh = *distributionMesh_;

    // Candidate pass: random by surface area, four candidates per root.
    RootList candidates;
    RandomGenerationStatistics statistics;
    {
        const std::uint32_t savedCount = rootCount_;
        const RootGenerationMethod savedMethod = generationMethod_;
        const float fourfold = std::roundf(4.0f * float(rootCount_));
        rootCount_ = fourfold >= 4294967040.0f ? 4294967040u : std::uint32_t(fourfold);
        generationMethod_ = RandomArea;
        candidates.reserve(rootCount_);
        GenRootsRandom(candidates, &statistics);
        generationMethod_ = savedMethod;
        rootCount_ = savedCount;
    }
    const int n = int(candidates.size());
    const int target = int(std::roundf(float(n) * 0.25f));

    std::vector<std::pair<std::uint32_t, int>> sorted(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        sorted[std::size_t(i)] = {candidates[std::size_t(i)].strandId, i};
    }
    std::sort(sorted.begin(), sorted.end());

    if (target >= n)
    {
        for (int i = 0; i < n; ++i)
        {
            roots.push_back(candidates[std::size_t(i)]);
        }
        return true;
    }

    std::vector<Vector3> positions(static_cast<std::size_t>(n));
    std::vector<float> scales(static_cast<std::size_t>(n));
    mesh.GetTriangleCount();
    const bool placed = ParallelFor(
        0, n,
        [&](int first, int last)
        {
            for (int i = first; i < last; ++i)
            {
                const GeneratedRoot& candidate = candidates[std::size_t(sorted[std::size_t(i)].second)];
                positions[std::size_t(i)] = GetSurfacePoint(mesh, candidate.surfacePosition.faceIndex,
                                                            candidate.surfacePosition.barycentricCoordinate);
                const float value = candidate.distributionValue;
                scales[std::size_t(i)] = 1.0f / std::sqrt(value >= MinimumScaleValue ? value : MinimumScaleValue);
            }
        });
    if (!placed)
    {
        return false;
    }

    WeightedSampleEliminator eliminator;
    eliminator.uniformRadiusScale = scales.empty() ? 1.0f : scales[0];
    if (std::any_of(scales.begin(), scales.end(), [&](float s) { return s != scales[0]; }))
    {
        eliminator.radiusScales = scales;
    }
    const float area = statistics.totalArea > 0.0f ? statistics.totalArea : 1.0f;
    const float rootTotal = float(std::max(statistics.rootCount, 1));
    const float dMax = 3.0f * std::sqrt((area / rootTotal) / (2.0f * std::sqrt(3.0f)));
    const float dMin = eliminator.GetWeightLimitDistance(n, target, dMax);

    std::vector<int> selected(static_cast<std::size_t>(target), 0);
    if (!eliminator.Eliminate(positions.data(), n, selected.data(), target, dMax, dMin))
    {
        return false;
    }

    const std::size_t start = roots.size();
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
        return false;
    }

    if (forceSequentialStrandIds_)
    {
        std::sort(roots.begin() + std::ptrdiff_t(start), roots.end(),
                  [](const GeneratedRoot& a, const GeneratedRoot& b) { return a.strandId < b.strandId; });
        for (std::size_t i = start; i < roots.size(); ++i)
        {
            roots[i].strandId = std::uint32_t(i);
        }
    }
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
