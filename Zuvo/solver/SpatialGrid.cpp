#include "Zuvo/solver/SpatialGrid.h"

#include "Zuvo/solver/SolverParallelism.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace Zantiv
{
namespace Zuvo
{

namespace SpatialGridDetail
{

// Cell coordinates are clamped to 21 bits each so that a key packs into 64 bits; far-away spheres then share the
// outermost cells, which costs tests but loses no pair.
constexpr std::int64_t CellLimit = (std::int64_t(1) << 20) - 1;
constexpr std::size_t SearchBlock = 256;

using Cell = std::array<std::int64_t, 3>;

bool Usable(const BoundingSphere& sphere)
{
    return sphere.centre.allFinite() && std::isfinite(sphere.radius) && sphere.radius >= 0.0f;
}

Cell CellOf(const PBD::Vector3& centre, float cellSize)
{
    Cell cell;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double coordinate = std::floor(double(centre[axis]) / double(cellSize));
        cell[axis] = static_cast<std::int64_t>(std::clamp(coordinate, double(-CellLimit), double(CellLimit)));
    }
    return cell;
}

std::uint64_t KeyOf(const Cell& cell)
{
    std::uint64_t key = 0;
    for (const std::int64_t coordinate : cell)
    {
        key = key << 21 | (static_cast<std::uint64_t>(coordinate + CellLimit) & 0x1FFFFFu);
    }
    return key;
}

// The distinct keys of a cell and its 26 neighbours (clamping can make neighbours coincide).
std::vector<std::uint64_t> NeighbourKeys(const Cell& cell)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(27);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
    {
        for (std::int64_t dy = -1; dy <= 1; ++dy)
        {
            for (std::int64_t dz = -1; dz <= 1; ++dz)
            {
                const Cell neighbour = {std::clamp(cell[0] + dx, -CellLimit, CellLimit),
                                        std::clamp(cell[1] + dy, -CellLimit, CellLimit),
                                        std::clamp(cell[2] + dz, -CellLimit, CellLimit)};
                keys.push_back(KeyOf(neighbour));
            }
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The spheres of each cell: indices sorted by cell key, and each key's range in that order.
struct Grid
{
    float cellSize = 1.0f;
    std::vector<Cell> cells;
    std::vector<std::uint32_t> order;
    std::unordered_map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> ranges;
};

Grid BuildGrid(const std::vector<BoundingSphere>& spheres)
{
    Grid grid;
    float largest = 0.0f;
    for (const BoundingSphere& sphere : spheres)
    {
        if (Usable(sphere))
        {
            largest = std::max(largest, sphere.radius);
        }
    }
    // Two overlapping spheres lie at most 2 * largest apart, so they sit in neighbouring cells.
    grid.cellSize = std::max(2.0f * largest, 1e-6f);
    grid.cells.resize(spheres.size());
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
    for (std::uint32_t i = 0; i < spheres.size(); ++i)
    {
        if (Usable(spheres[i]))
        {
            grid.cells[i] = CellOf(spheres[i].centre, grid.cellSize);
            keyed.emplace_back(KeyOf(grid.cells[i]), i);
        }
    }
    std::sort(keyed.begin(), keyed.end());
    grid.order.reserve(keyed.size());
    for (std::uint32_t position = 0; position < keyed.size(); ++position)
    {
        auto& range = grid.ranges.try_emplace(keyed[position].first, position, position).first->second;
        range.second = position + 1;
        grid.order.push_back(keyed[position].second);
    }
    return grid;
}

bool Overlap(const BoundingSphere& a, const BoundingSphere& b)
{
    const float reach = a.radius + b.radius;
    return (a.centre - b.centre).squaredNorm() <= reach * reach;
}

// The partners j > i of sphere i, ascending.
void FindPartners(const std::vector<BoundingSphere>& spheres, const Grid& grid, std::uint32_t i,
                  std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs)
{
    const std::size_t first = pairs.size();
    for (const std::uint64_t key : NeighbourKeys(grid.cells[i]))
    {
        const auto found = grid.ranges.find(key);
        if (found == grid.ranges.end())
        {
            continue;
        }
        for (std::uint32_t position = found->second.first; position < found->second.second; ++position)
        {
            const std::uint32_t j = grid.order[position];
            if (j > i && Overlap(spheres[i], spheres[j]))
            {
                pairs.emplace_back(i, j);
            }
        }
    }
    std::sort(pairs.begin() + static_cast<std::ptrdiff_t>(first), pairs.end());
}

} // namespace SpatialGridDetail

using namespace SpatialGridDetail;

std::vector<std::pair<std::uint32_t, std::uint32_t>> FindOverlappingSpheres(const std::vector<BoundingSphere>& spheres)
{
    const Grid grid = BuildGrid(spheres);
    const std::size_t blockCount = (spheres.size() + SearchBlock - 1) / SearchBlock;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> blockPairs(blockCount);
    const auto searchBlocks = [&](std::size_t firstBlock, std::size_t endBlock)
    {
        for (std::size_t block = firstBlock; block < endBlock; ++block)
        {
            const std::size_t end = std::min(spheres.size(), (block + 1) * SearchBlock);
            for (std::size_t i = block * SearchBlock; i < end; ++i)
            {
                if (Usable(spheres[i]))
                {
                    FindPartners(spheres, grid, static_cast<std::uint32_t>(i), blockPairs[block]);
                }
            }
        }
    };
    if (IsParallelEnabled() && blockCount > 1)
    {
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, blockCount, 1),
            [&](const tbb::blocked_range<std::size_t>& range) { searchBlocks(range.begin(), range.end()); },
            tbb::auto_partitioner());
    }
    else
    {
        searchBlocks(0, blockCount);
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (const auto& block : blockPairs)
    {
        pairs.insert(pairs.end(), block.begin(), block.end());
    }
    return pairs;
}

} // namespace Zuvo
} // namespace Zantiv
