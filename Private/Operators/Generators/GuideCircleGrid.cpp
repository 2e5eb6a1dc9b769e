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
// The grid has at most this many cells per guide (and a few thousand at least); wider cells than the radius when
// the circles are small against the queries' box.
constexpr double CellsPerGuide = 8.0;
constexpr double MinimumCells = 4096.0;

// Cells are this much wider than the radius, so that two points nearer than the radius on an axis always fall in
// the same or neighbouring cells, however the cell of each is rounded.
constexpr double CellWidening = 1.0 + 1e-6;

// The share of the squared radius inside the edge where a tree's search may take or leave a guide.
constexpr float EdgeBand = 1e-4f;

} // namespace

GuideCircleGrid::GuideCircleGrid(const std::vector<Vector3>& guides, const std::vector<Vector3>& queries, float radius)
    : radiusSquared_(radius * radius)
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
        low_[k] -= double(radius);
        extents[k] = high[k] + double(radius) - low_[k];
    }
    // Cells of the radius, widened until there are not too many of them.
    const double maximumCells = std::max(MinimumCells, CellsPerGuide * double(guides.size()));
    cellSize_ = double(radius) * CellWidening;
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
    // The guides counted by cell, then filed in guide order.
    std::vector<std::uint32_t> cells(guides.size());
    cellStarts_.assign(std::size_t(dims_[0]) * std::size_t(dims_[1]) * std::size_t(dims_[2]) + 1u, 0u);
    for (std::size_t g = 0; g < guides.size(); ++g)
    {
        const Vector3& guide = guides[g];
        cells[g] =
            std::uint32_t((CellOf(guide[2], 2) * dims_[1] + CellOf(guide[1], 1)) * dims_[0] + CellOf(guide[0], 0));
        ++cellStarts_[std::size_t(cells[g]) + 1u];
    }
    for (std::size_t c = 1; c < cellStarts_.size(); ++c)
    {
        cellStarts_[c] += cellStarts_[c - 1];
    }
    guides_.resize(guides.size());
    indices_.resize(guides.size());
    std::vector<std::uint32_t> next(cellStarts_.begin(), cellStarts_.end() - 1);
    for (std::size_t g = 0; g < guides.size(); ++g)
    {
        const std::uint32_t place = next[std::size_t(cells[g])]++;
        guides_[std::size_t(place)] = guides[g];
        indices_[std::size_t(place)] = std::uint32_t(g);
    }
}

int GuideCircleGrid::CellOf(float coordinate, int axis) const
{
    const double t = (double(coordinate) - low_[axis]) / cellSize_;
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
    const int x = CellOf(query[0], 0);
    const int y = CellOf(query[1], 1);
    const int z = CellOf(query[2], 2);
    const int x0 = std::max(x - 1, 0);
    const int x1 = std::min(x + 1, dims_[0] - 1);
    const float edge = radiusSquared_ * (1.0f - EdgeBand);
    bool clear = true;
    for (int cz = std::max(z - 1, 0); cz <= std::min(z + 1, dims_[2] - 1); ++cz)
    {
        for (int cy = std::max(y - 1, 0); cy <= std::min(y + 1, dims_[1] - 1); ++cy)
        {
            // The cells of a row follow each other: their guides are one run.
            const std::size_t row = std::size_t(cz * dims_[1] + cy) * std::size_t(dims_[0]);
            const std::uint32_t end = cellStarts_[row + std::size_t(x1) + 1u];
            for (std::uint32_t k = cellStarts_[row + std::size_t(x0)]; k < end; ++k)
            {
                const float distance = SearchSquaredDistance(query, guides_[k]);
                if (distance < radiusSquared_)
                {
                    matches.emplace_back(indices_[k], distance);
                    clear = clear && !(distance >= edge);
                }
            }
        }
    }
    return clear;
}

} // namespace Hirsuvel
} // namespace Zantiv
