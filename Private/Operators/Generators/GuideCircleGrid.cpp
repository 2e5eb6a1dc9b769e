#include "Private/Operators/Generators/GuideCircleGrid.h"

#include "Private/Mesh/PointSearchTree.h"

#include <algorithm>
#include <cmath>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Cells are half the largest radius wide, so that a root's cell holds few guides whose circle misses it, while
// there are at most this many cells per guide (and a few thousand at least); wider cells when the circles are small
// against the queries' box.
constexpr double CellsPerRadius = 2.0;
constexpr double CellsPerGuide = 64.0;
constexpr double MinimumCells = 4096.0;

// A circle is filed over a box this much wider than its radius, so that a guide whose squared distance to a query,
// summed in floats, is below its squared radius always lies in the box around the query, however the floats round.
constexpr double FilingWidening = 1.0 + 1e-5;

// The share of the squared radius inside the edge where a tree's search may take or leave a guide.
constexpr float EdgeBand = 1e-4f;

} // namespace

GuideCircleGrid::GuideCircleGrid(const std::vector<Vector3>& guides, const std::vector<float>& radii,
                                 const std::vector<Vector3>& queries)
{
    float largestRadius = 0.0f;
    for (float radius : radii)
    {
        largestRadius = std::max(largestRadius, radius);
    }
    largestRadiusSquared_ = largestRadius * largestRadius;
    ChooseCells(queries, largestRadius, guides.size());
    FileGuides(guides, radii);
}

GuideCircleGrid::GuideCircleGrid(const std::vector<Vector3>& guides, const std::vector<Vector3>& queries, float radius)
    : GuideCircleGrid(guides, std::vector<float>(guides.size(), radius), queries)
{
}

// Cells over the queries' box grown by the largest radius.
void GuideCircleGrid::ChooseCells(const std::vector<Vector3>& queries, float largestRadius, std::size_t guideCount)
{
    double high[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k)
    {
        low_[k] = queries.empty() ? 0.0 : double(queries.front()[k]);
        high[k] = low_[k];
    }
    for (const Vector3& query : queries)
    {
        for (int k = 0; k < 3; ++k)
        {
            low_[k] = std::min(low_[k], double(query[k]));
            high[k] = std::max(high[k], double(query[k]));
        }
    }
    double extents[3];
    for (int k = 0; k < 3; ++k)
    {
        low_[k] -= double(largestRadius);
        extents[k] = high[k] + double(largestRadius) - low_[k];
    }
    const double maximumCells = std::max(MinimumCells, CellsPerGuide * double(guideCount));
    cellSize_ = double(largestRadius) / CellsPerRadius;
    const auto cellCount = [&]
    {
        double count = 1.0;
        for (double extent : extents)
        {
            count *= std::max(1.0, std::ceil(extent / cellSize_));
        }
        return count;
    };
    while (cellCount() > maximumCells)
    {
        cellSize_ *= 1.25;
    }
    for (int k = 0; k < 3; ++k)
    {
        dims_[k] = int(std::max(1.0, std::ceil(extents[k] / cellSize_)));
    }
}

// Every guide with a circle in each cell its widened box meets: counted by cell, then filed in guide order.
void GuideCircleGrid::FileGuides(const std::vector<Vector3>& guides, const std::vector<float>& radii)
{
    circles_.resize(guides.size());
    std::vector<int> boxes(guides.size() * 6u, 0);
    cellStarts_.assign(std::size_t(dims_[0]) * std::size_t(dims_[1]) * std::size_t(dims_[2]) + 1u, 0u);
    const auto forEachCell = [&](std::size_t g, auto&& visit)
    {
        const int* box = &boxes[6u * g];
        for (int z = box[2]; z <= box[5]; ++z)
        {
            for (int y = box[1]; y <= box[4]; ++y)
            {
                const std::size_t row = std::size_t(z * dims_[1] + y) * std::size_t(dims_[0]);
                for (int x = box[0]; x <= box[3]; ++x)
                {
                    visit(row + std::size_t(x));
                }
            }
        }
    };
    for (std::size_t g = 0; g < guides.size(); ++g)
    {
        const float radius = radii[g];
        circles_[g] = Circle{guides[g], radius * radius};
        if (!(radius > 0.0f))
        {
            continue;
        }
        const double reach = double(radius) * FilingWidening;
        int* box = &boxes[6u * g];
        for (int k = 0; k < 3; ++k)
        {
            box[k] = CellOf(double(guides[g][k]) - reach, k);
            box[k + 3] = CellOf(double(guides[g][k]) + reach, k);
        }
        forEachCell(g, [&](std::size_t cell) { ++cellStarts_[cell + 1u]; });
    }
    for (std::size_t c = 1; c < cellStarts_.size(); ++c)
    {
        cellStarts_[c] += cellStarts_[c - 1];
    }
    guideIndices_.resize(cellStarts_.back());
    std::vector<std::uint32_t> next(cellStarts_.begin(), cellStarts_.end() - 1);
    for (std::size_t g = 0; g < guides.size(); ++g)
    {
        if (radii[g] > 0.0f)
        {
            forEachCell(g, [&](std::size_t cell) { guideIndices_[next[cell]++] = std::uint32_t(g); });
        }
    }
}

int GuideCircleGrid::CellOf(double coordinate, int axis) const
{
    const double t = (coordinate - low_[axis]) / cellSize_;
    if (!(t > 0.0))
    {
        return 0;
    }
    return t >= double(dims_[axis] - 1) ? dims_[axis] - 1 : int(t);
}

bool GuideCircleGrid::FindWithinRadius(const Vector3& query,
                                       std::vector<std::pair<std::uint32_t, float>>& matches) const
{
    matches.clear();
    const std::size_t cell =
        (std::size_t(CellOf(double(query[2]), 2)) * std::size_t(dims_[1]) + std::size_t(CellOf(double(query[1]), 1))) *
            std::size_t(dims_[0]) +
        std::size_t(CellOf(double(query[0]), 0));
    const float edge = largestRadiusSquared_ * (1.0f - EdgeBand);
    bool clear = true;
    const std::uint32_t end = cellStarts_[cell + 1u];
    for (std::uint32_t k = cellStarts_[cell]; k < end; ++k)
    {
        const std::uint32_t guide = guideIndices_[k];
        const Circle& circle = circles_[guide];
        const float distance = SearchSquaredDistance(query, circle.point);
        if (distance < circle.radiusSquared)
        {
            matches.emplace_back(guide, distance);
            clear = clear && !(distance >= edge);
        }
    }
    return clear;
}

} // namespace Hirsuvel
} // namespace Zantiv
