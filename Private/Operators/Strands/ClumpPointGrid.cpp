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

// The squared distance as the tree's metric sums it: the axes in order, in floats.
float SquaredDistance(const Vector3& a, const Vector3& b)
{
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        const float difference = a[k] - b[k];
        sum += difference * difference;
    }
    return sum;
}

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
    : points_(points)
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
    std::vector<std::uint32_t> next(cellStarts_.begin(), cellStarts_.end() - 1);
    for (int i = 0; i < count; ++i)
    {
        order_[std::size_t(next[std::size_t(cells[std::size_t(i)])]++)] = std::uint32_t(i);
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
    int bestIndex = -1;
    int searchedCells = 0;
    int searchedPoints = 0;
    const auto searchCell = [&](int x, int y, int z)
    {
        const std::size_t cell = std::size_t(CellIndex(x, y, z));
        const std::uint32_t end = cellStarts_[cell + 1];
        for (std::uint32_t k = cellStarts_[cell]; k < end; ++k)
        {
            const int index = int(order_[k]);
            const float distance = SquaredDistance(query, points_[std::size_t(index)]);
            if (distance < best)
            {
                second = best;
                best = distance;
                bestIndex = index;
            }
            else if (distance < second)
            {
                second = distance;
            }
        }
        ++searchedCells;
        searchedPoints += int(end - cellStarts_[cell]);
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
                    for (int x = x0; x <= x1; ++x)
                    {
                        searchCell(x, y, z);
                    }
                    continue;
                }
                if (centre[0] - ring >= 0)
                {
                    searchCell(centre[0] - ring, y, z);
                }
                if (ring > 0 && centre[0] + ring < dims_[0])
                {
                    searchCell(centre[0] + ring, y, z);
                }
            }
        }
        // Every point not searched yet lies at least ring cells away, and its squared distance summed in floats
        // is as far when it is well above the floats' smallest normal values.
        const double reach = double(ring) * cellSize_;
        const double reachSquared = reach * reach * (1.0 - BoundSlack);
        if (bestIndex >= 0 && reachSquared > MinimumBound && reachSquared > double(best) * (1.0 + ClearMargin))
        {
            break;
        }
        if (searchedCells > MaximumSearchedCells || searchedPoints > MaximumSearchedPoints)
        {
            return -1;
        }
    }
    if (bestIndex < 0 || !(double(second) > double(best) * (1.0 + ClearMargin)))
    {
        return -1;
    }
    return bestIndex;
}

} // namespace Hirsuvel
} // namespace Zantiv
