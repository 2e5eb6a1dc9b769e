#include "Private/Operators/Generators/GuideCircleGrid.h"

#include "Private/Lanes/Sse2Lanes.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// Cells are half as wide as the largest radius: a query then compares about two thirds of the guides that cells as
// wide as the radius hold, while a guide is filed in a few dozen cells (in parallel). There are at most this many
// cells per guide (and a few thousand at least); wider cells when the circles are small against the queries' box.
constexpr double CellsPerRadius = 2.0;
constexpr double CellsPerGuide = 64.0;
constexpr double MinimumCells = 4096.0;

// A circle is filed in the cells that a circle this much wider meets, grown by a millionth of a cell, so that a
// guide whose squared distance to a query, summed in floats, is below its squared radius is always filed in the
// query's cell, however the floats and the cell coordinates round.
constexpr double FilingWidening = 1.0 + 1e-5;
constexpr double CellSlack = 1e-6;

// The share of the squared radius inside the edge where a tree's search may take or leave a guide.
constexpr float EdgeBand = 1e-4f;

} // namespace

GuideCircleGrid::GuideCircleGrid(const std::vector<Vector3>& guides, const std::vector<float>& radii,
                                 const std::vector<Vector3>& queries)
{
    const float largestRadius = LargestRadius(radii);
    largestRadiusSquared_ = largestRadius * largestRadius;
    double high[3];
    BoxQueries(queries, high);
    ChooseCells(high, largestRadius, guides.size());
    FileGuides(guides, radii);
}

GuideCircleGrid::GuideCircleGrid(const std::vector<Vector3>& guides, const std::vector<float>& radii,
                                 const Vector3& low, const Vector3& high)
{
    const float largestRadius = LargestRadius(radii);
    largestRadiusSquared_ = largestRadius * largestRadius;
    double boxHigh[3];
    for (int k = 0; k < 3; ++k)
    {
        low_[k] = double(low[k]);
        boxHigh[k] = double(high[k]);
    }
    ChooseCells(boxHigh, largestRadius, guides.size());
    FileGuides(guides, radii);
}

GuideCircleGrid::GuideCircleGrid(const std::vector<Vector3>& guides, const std::vector<Vector3>& queries, float radius)
    : GuideCircleGrid(guides, std::vector<float>(guides.size(), radius), queries)
{
}

float GuideCircleGrid::LargestRadius(const std::vector<float>& radii)
{
    float largestRadius = 0.0f;
    for (float radius : radii)
    {
        largestRadius = std::max(largestRadius, radius);
    }
    return largestRadius;
}

void GuideCircleGrid::BoxQueries(const std::vector<Vector3>& queries, double (&high)[3])
{
    for (int k = 0; k < 3; ++k)
    {
        low_[k] = queries.empty() ? 0.0 : double(queries.front()[k]);
        high[k] = low_[k];
    }
    // The box of each block of queries, then of the blocks: the same box in any order.
    std::mutex boxMutex;
    static_cast<void>(ParallelFor(
        0, int(queries.size()),
        [&](int first, int last)
        {
            float blockLow[3];
            float blockHigh[3];
            for (int k = 0; k < 3; ++k)
            {
                blockLow[k] = queries[std::size_t(first)][k];
                blockHigh[k] = blockLow[k];
            }
            for (int q = first; q < last; ++q)
            {
                for (int k = 0; k < 3; ++k)
                {
                    blockLow[k] = std::min(blockLow[k], queries[std::size_t(q)][k]);
                    blockHigh[k] = std::max(blockHigh[k], queries[std::size_t(q)][k]);
                }
            }
            std::lock_guard<std::mutex> guard(boxMutex);
            for (int k = 0; k < 3; ++k)
            {
                low_[k] = std::min(low_[k], double(blockLow[k]));
                high[k] = std::max(high[k], double(blockHigh[k]));
            }
        },
        4096));
}

void GuideCircleGrid::ChooseCells(const double (&high)[3], float largestRadius, std::size_t guideCount)
{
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
    inverseCellSize_ = 1.0 / cellSize_;
}

// Every guide with a circle in each cell its widened circle meets: the cells listed guide by guide (blocks of guides
// in parallel, joined in guide order), counted by cell, then filed in guide order.
void GuideCircleGrid::FileGuides(const std::vector<Vector3>& guides, const std::vector<float>& radii)
{
    circles_.resize(guides.size());
    cellStarts_.assign(std::size_t(dims_[0]) * std::size_t(dims_[1]) * std::size_t(dims_[2]) + 1u, 0u);
    std::vector<ReachedCells> blocks = ListReachedCells(guides, radii);
    for (const ReachedCells& block : blocks)
    {
        for (std::uint32_t cell : block.cells)
        {
            ++cellStarts_[cell + 1u];
        }
    }
    for (std::size_t c = 1; c < cellStarts_.size(); ++c)
    {
        largestCellCount_ = std::max(largestCellCount_, std::size_t(cellStarts_[c]));
        cellStarts_[c] += cellStarts_[c - 1];
    }
    guideIndices_.resize(cellStarts_.back());
    // Zero padding after the last cell: a group of filed guides reaching past it reads these, and the lanes past a
    // cell's end are never counted.
    const std::size_t padded = guideIndices_.size() + std::size_t(FiledGroup);
    filedX_.assign(padded, 0.0f);
    filedY_.assign(padded, 0.0f);
    filedZ_.assign(padded, 0.0f);
    filedRadiiSquared_.assign(padded, 0.0f);
    std::vector<std::uint32_t> next(cellStarts_.begin(), cellStarts_.end() - 1);
    for (const ReachedCells& block : blocks)
    {
        std::size_t k = 0;
        for (std::size_t g = block.first; g < block.last; ++g)
        {
            const Circle& circle = circles_[g];
            for (const std::size_t end = block.ends[g - block.first]; k < end; ++k)
            {
                const std::uint32_t place = next[block.cells[k]]++;
                guideIndices_[place] = std::uint32_t(g);
                filedX_[place] = circle.point[0];
                filedY_[place] = circle.point[1];
                filedZ_[place] = circle.point[2];
                filedRadiiSquared_[place] = circle.radiusSquared;
            }
        }
    }
}

std::vector<GuideCircleGrid::ReachedCells> GuideCircleGrid::ListReachedCells(const std::vector<Vector3>& guides,
                                                                             const std::vector<float>& radii)
{
    std::vector<ReachedCells> blocks;
    std::mutex blocksMutex;
    // Plain records and the allocation's bad_alloc, which the loop reports as a failure and the join then lacks a
    // block for: raised here instead of filing a guide short.
    const bool listed = ParallelFor(
        0, int(guides.size()),
        [&](int first, int last)
        {
            ReachedCells block;
            block.first = std::size_t(first);
            block.last = std::size_t(last);
            block.ends.resize(std::size_t(last - first));
            for (int g = first; g < last; ++g)
            {
                circles_[std::size_t(g)] =
                    Circle{guides[std::size_t(g)], radii[std::size_t(g)] * radii[std::size_t(g)]};
                if (radii[std::size_t(g)] > 0.0f)
                {
                    VisitReachedCells(guides[std::size_t(g)], radii[std::size_t(g)],
                                      [&](std::size_t cell) { block.cells.push_back(std::uint32_t(cell)); });
                }
                block.ends[std::size_t(g - first)] = block.cells.size();
            }
            std::lock_guard<std::mutex> guard(blocksMutex);
            blocks.push_back(std::move(block));
        },
        16);
    if (!listed)
    {
        throw std::bad_alloc();
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const ReachedCells& a, const ReachedCells& b) { return a.first < b.first; });
    return blocks;
}

template <typename Visit>
void GuideCircleGrid::VisitReachedCells(const Vector3& guide, float radius, Visit&& visit) const
{
    // In cell units, where cell i spans [i, i + 1) (the border cells reach on outwards).
    double centre[3];
    int first[3];
    int last[3];
    const double reach = double(radius) * FilingWidening * inverseCellSize_ + CellSlack;
    for (int k = 0; k < 3; ++k)
    {
        centre[k] = CellCoordinate(double(guide[k]), k);
        first[k] = CellOfCoordinate(centre[k] - reach, k);
        last[k] = CellOfCoordinate(centre[k] + reach, k);
    }
    // The squared gap between the centre and cell i along an axis.
    const auto gap = [&](int k, int i)
    {
        const double below = i == 0 ? centre[k] : double(i) - CellSlack;
        const double above = i == dims_[k] - 1 ? centre[k] : double(i + 1) + CellSlack;
        const double distance = centre[k] < below ? below - centre[k] : (centre[k] > above ? centre[k] - above : 0.0);
        return distance * distance;
    };
    const double reachSquared = reach * reach;
    for (int z = first[2]; z <= last[2]; ++z)
    {
        const double gapZ = gap(2, z);
        for (int y = first[1]; y <= last[1]; ++y)
        {
            const double gapYZ = gapZ + gap(1, y);
            const std::size_t row = std::size_t(z * dims_[1] + y) * std::size_t(dims_[0]);
            for (int x = first[0]; x <= last[0]; ++x)
            {
                if (gapYZ + gap(0, x) <= reachSquared)
                {
                    visit(row + std::size_t(x));
                }
            }
        }
    }
}

double GuideCircleGrid::CellCoordinate(double coordinate, int axis) const
{
    return (coordinate - low_[axis]) * inverseCellSize_;
}

int GuideCircleGrid::CellOfCoordinate(double t, int axis) const
{
    if (!(t > 0.0))
    {
        return 0;
    }
    return t >= double(dims_[axis] - 1) ? dims_[axis] - 1 : int(t);
}

int GuideCircleGrid::CellOf(double coordinate, int axis) const
{
    return CellOfCoordinate(CellCoordinate(coordinate, axis), axis);
}

bool GuideCircleGrid::FindWithinRadius(const Vector3& query,
                                       std::vector<std::pair<std::uint32_t, float>>& matches) const
{
    if (matches.size() < largestCellCount_)
    {
        matches.resize(largestCellCount_);
    }
    const int found = FindWithinRadius(query, matches.data());
    matches.resize(std::size_t(std::max(found, 0)));
    return found >= 0;
}

int GuideCircleGrid::FindWithinRadius(const Vector3& query, std::pair<std::uint32_t, float>* matches) const
{
    const std::size_t cell =
        (std::size_t(CellOf(double(query[2]), 2)) * std::size_t(dims_[1]) + std::size_t(CellOf(double(query[1]), 1))) *
            std::size_t(dims_[0]) +
        std::size_t(CellOf(double(query[0]), 0));
    const float edge = largestRadiusSquared_ * (1.0f - EdgeBand);
    const std::uint32_t begin = cellStarts_[cell];
    const std::uint32_t end = cellStarts_[cell + 1u];
#if defined(__x86_64__)
    return FindInCellLanes(query, begin, end, edge, matches);
#else
    return FindInCell(query, begin, end, edge, matches);
#endif
}

int GuideCircleGrid::FindInCell(const Vector3& query, std::uint32_t begin, std::uint32_t end, float edge,
                                std::pair<std::uint32_t, float>* matches) const
{
    // Every guide of the cell written, the count moved on past those whose circle holds the query.
    int found = 0;
    bool clear = true;
    for (std::uint32_t k = begin; k < end; ++k)
    {
        const std::uint32_t guide = guideIndices_[k];
        const Circle& circle = circles_[guide];
        const float distance = SearchSquaredDistance(query, circle.point);
        const bool inside = distance < circle.radiusSquared;
        matches[found] = std::make_pair(guide, distance);
        found += inside ? 1 : 0;
        clear = clear && !(inside && distance >= edge);
    }
    return clear ? found : -1;
}

#if defined(__x86_64__)
int GuideCircleGrid::FindInCellLanes(const Vector3& query, std::uint32_t begin, std::uint32_t end, float edge,
                                     std::pair<std::uint32_t, float>* matches) const
{
    using namespace Sse2Lanes;
    static_assert(floatLanes == FiledGroup, "a group of filed guides fills the lanes");
    // The distances summed as SearchSquaredDistance sums them: the axes in order, each product rounded on its own.
    const Floats x = Splat(query[0]);
    const Floats y = Splat(query[1]);
    const Floats z = Splat(query[2]);
    const Floats edges = Splat(edge);
    int found = 0;
    for (std::uint32_t k = begin; k < end; k += std::uint32_t(floatLanes))
    {
        const Floats dx = x - LoadFloats(filedX_.data() + k);
        const Floats dy = y - LoadFloats(filedY_.data() + k);
        const Floats dz = z - LoadFloats(filedZ_.data() + k);
        const Floats distances = dx * dx + dy * dy + dz * dz;
        const FloatMask inside = distances < LoadFloats(filedRadiiSquared_.data() + k);
        const int inCell = end - k >= std::uint32_t(floatLanes) ? (1 << floatLanes) - 1 : (1 << (end - k)) - 1;
        int bits = MaskBits(inside) & inCell;
        if ((MaskBits(inside & (distances >= edges)) & inCell) != 0)
        {
            return -1;
        }
        if (bits == 0)
        {
            continue;
        }
        float lanes[floatLanes];
        StoreFloats(lanes, distances);
        for (; bits != 0; bits &= bits - 1)
        {
            const int lane = __builtin_ctz(unsigned(bits));
            matches[found++] = std::make_pair(guideIndices_[k + std::uint32_t(lane)], lanes[lane]);
        }
    }
    return found;
}
#endif

} // namespace Hirsuvel
} // namespace Zantiv
