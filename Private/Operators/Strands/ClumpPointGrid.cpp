#include "Private/Operators/Strands/ClumpPointGrid.h"

#include "Private/Mesh/PointSearchTree.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Cells per point the grid aims for, at most: sparse enough that a query meets a few points per cell on points
// spread over a surface, dense enough that it finds its nearest within the first rings.
constexpr double CellsPerPoint = 4.0;
constexpr double MaximumCells = double(1u << 24);

// How much farther than the nearest point every other one must be (relative to the squared distance) for the
// nearest to be clear. A k-d tree prunes its search by box distances summed and updated in floats, whose rounding
// stays far below this share, so it meets the clear nearest before any box that could hide another answer.
constexpr double ClearMargin = 1e-3;

// The rounding allowed on the distance bound of the cells not yet searched.
constexpr double BoundSlack = 1e-6;

// The smallest squared distance bound the search stops at: below it a sum of squares in floats may have lost its
// smaller terms to underflow.
constexpr double MinimumBound = 1e-30;

// The search gives up (and leaves the query to the tree) past this many cells or points.
constexpr int MaximumSearchedCells = 4096;
constexpr int MaximumSearchedPoints = 16384;

double CellCount(const double (&extents)[3], double cellSize)
{
    double count = 1.0;
    for (double extent : extents)
    {
        count *= std::max(1.0, std::ceil(extent / cellSize));
    }
    return count;
}

// The smallest cell size (to a relative 1e-9) whose grid over the extents has at most target cells.
double ChooseCellSize(const double (&extents)[3], double target)
{
    const double largest = std::max({extents[0], extents[1], extents[2]});
    if (!(largest > 0.0))
    {
        return 1.0;
    }
    double fine = largest / target;
    double coarse = largest;
    while (coarse - fine > coarse * 1e-9)
    {
        const double middle = 0.5 * (fine + coarse);
        (CellCount(extents, middle) <= target ? coarse : fine) = middle;
    }
    return coarse;
}
} // namespace

ClumpPointGrid::ClumpPointGrid(const std::vector<Vector3>& points)
{
    const int count = int(points.size());
    if (count == 0)
    {
        return;
    }
    double high[3];
    for (int k = 0; k < 3; ++k)
    {
        low_[k] = double(points[0][k]);
        high[k] = low_[k];
    }
    for (const Vector3& point : points)
    {
        for (int k = 0; k < 3; ++k)
        {
            low_[k] = std::min(low_[k], double(point[k]));
            high[k] = std::max(high[k], double(point[k]));
        }
    }
    const double extents[3] = {high[0] - low_[0], high[1] - low_[1], high[2] - low_[2]};
    const double target = std::min(std::max(1.0, CellsPerPoint * double(count)), MaximumCells);
    cellSize_ = ChooseCellSize(extents, target);
    for (int k = 0; k < 3; ++k)
    {
        dims_[k] = int(std::max(1.0, std::ceil(extents[k] / cellSize_)));
    }
    // Each point's cell in parallel; the cells are then counted and filled in point order.
    std::vector<std::uint32_t> cells(std::size_t(count), 0u);
    static_cast<void>(ParallelFor(0, count,
                                  [&](int first, int last)
                                  {
                                      for (int i = first; i < last; ++i)
                                      {
                                          const Vector3& point = points[std::size_t(i)];
                                          cells[std::size_t(i)] = std::uint32_t(
                                              CellIndex(CellOf(point[0], 0), CellOf(point[1], 1), CellOf(point[2], 2)));
                                      }
                                  }));
    cellStarts_.assign(std::size_t(dims_[0]) * std::size_t(dims_[1]) * std::size_t(dims_[2]) + 1u, 0u);
    for (std::uint32_t cell : cells)
    {
        ++cellStarts_[std::size_t(cell) + 1u];
    }
    for (std::size_t c = 1; c < cellStarts_.size(); ++c)
    {
        cellStarts_[c] += cellStarts_[c - 1];
    }
    order_.resize(std::size_t(count));
    cellPoints_.resize(std::size_t(count));
    std::vector<std::uint32_t> next(cellStarts_.begin(), cellStarts_.end() - 1);
    for (int i = 0; i < count; ++i)
    {
        const std::uint32_t place = next[std::size_t(cells[std::size_t(i)])]++;
        order_[std::size_t(place)] = std::uint32_t(i);
        cellPoints_[std::size_t(place)] = points[std::size_t(i)];
    }
}

int ClumpPointGrid::CellOf(float coordinate, int axis) const
{
    const double t = (double(coordinate) - low_[axis]) / cellSize_;
    if (!(t > 0.0))
    {
        return 0;
    }
    return t >= double(dims_[axis] - 1) ? dims_[axis] - 1 : int(t);
}

int ClumpPointGrid::FindClearlyNearest(const Vector3& query) const
{
    if (order_.empty() || !IsFinitePoint(query))
    {
        return -1;
    }
    const int centre[3] = {CellOf(query[0], 0), CellOf(query[1], 1), CellOf(query[2], 2)};
    int lastRing = 0;
    for (int k = 0; k < 3; ++k)
    {
        lastRing = std::max({lastRing, centre[k], dims_[k] - 1 - centre[k]});
    }
    float best = std::numeric_limits<float>::infinity();
    float second = best;
    std::uint32_t bestPlace = 0;
    bool found = false;
    int searchedCells = 0;
    int searchedPoints = 0;
    // The cells x0 to x1 of a row, whose points follow each other.
    const auto searchRun = [&](int x0, int x1, int y, int z)
    {
        const std::uint32_t begin = cellStarts_[std::size_t(CellIndex(x0, y, z))];
        const std::uint32_t end = cellStarts_[std::size_t(CellIndex(x1, y, z)) + 1u];
        for (std::uint32_t k = begin; k < end; ++k)
        {
            const float distance = SearchSquaredDistance(query, cellPoints_[k]);
            if (distance < best)
            {
                second = best;
                best = distance;
                bestPlace = k;
                found = true;
            }
            else if (distance < second)
            {
                second = distance;
            }
        }
        searchedCells += x1 - x0 + 1;
        searchedPoints += int(end - begin);
    };
    for (int ring = 0; ring <= lastRing; ++ring)
    {
        // The cells at a Chebyshev distance of ring from the centre cell, within the grid: whole slabs at the
        // first and last z, whole rows at the first and last y of the others, two cells in every other row.
        const int z0 = std::max(centre[2] - ring, 0);
        const int z1 = std::min(centre[2] + ring, dims_[2] - 1);
        const int y0 = std::max(centre[1] - ring, 0);
        const int y1 = std::min(centre[1] + ring, dims_[1] - 1);
        const int x0 = std::max(centre[0] - ring, 0);
        const int x1 = std::min(centre[0] + ring, dims_[0] - 1);
        for (int z = z0; z <= z1; ++z)
        {
            const bool wholeSlab = std::abs(z - centre[2]) == ring;
            for (int y = y0; y <= y1; ++y)
            {
                if (wholeSlab || std::abs(y - centre[1]) == ring)
                {
                    searchRun(x0, x1, y, z);
                    continue;
                }
                if (centre[0] - ring >= 0)
                {
                    searchRun(centre[0] - ring, centre[0] - ring, y, z);
                }
                if (centre[0] + ring < dims_[0])
                {
                    searchRun(centre[0] + ring, centre[0] + ring, y, z);
                }
            }
        }
        // Every point not searched yet lies at least ring cells away, and its squared distance summed in floats
        // is as far when it is well above the floats' smallest normal values.
        const double reach = double(ring) * cellSize_;
        const double reachSquared = reach * reach * (1.0 - BoundSlack);
        if (found && reachSquared > MinimumBound && reachSquared > double(best) * (1.0 + ClearMargin))
        {
            break;
        }
        if (searchedCells > MaximumSearchedCells || searchedPoints > MaximumSearchedPoints)
        {
            return -1;
        }
    }
    if (!found || !(double(second) > double(best) * (1.0 + ClearMargin)))
    {
        return -1;
    }
    return int(order_[bestPlace]);
}

} // namespace Hirsuvel
} // namespace Zantiv
