// The near-vertex grid: vertex rings from the kept triangles laid out as one block per vertex, a grid of about one
// cell per vertex, each cell seeded with the nearest vertex inside it and the empty ones filled from their
// neighbours by sweeps along each axis.
#include "Geometry/SignedDistance/NearVertexGrid.h"

#include "Geometry/SignedDistance/HugePageArrays.h"
#include "NativeTools/ParallelFor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace Zantiv::Geometry
{

namespace
{

// Embree leaves out triangles with a coordinate of this magnitude or more; the grid keeps well below it.
constexpr float kLargestCoordinate = 1e18f;
// The most cells a grid has, whatever the vertex count.
constexpr double kMostCells = double(1 << 22);
constexpr std::uint32_t kNoVertex = std::numeric_limits<std::uint32_t>::max();
// Words of a block before its neighbours, and per neighbour.
constexpr std::size_t kBlockHead = 5;
constexpr std::size_t kNeighbourWords = 4;

bool HasFiniteCoordinates(const float point[3])
{
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

std::uint32_t FloatWord(float value)
{
    std::uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

float WordFloat(std::uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// Asks for the cache lines of the first 129 bytes or more of a block (most or all of one of six neighbours and six
// triangles, 140 bytes), which then arrive together instead of one after another as the scan reaches them.
void PrefetchBlock(const std::uint32_t* block)
{
    const char* bytes = reinterpret_cast<const char*>(block);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
}

float SquaredDistance(const float point[3], const std::uint32_t* position)
{
    const float dx = point[0] - WordFloat(position[0]);
    const float dy = point[1] - WordFloat(position[1]);
    const float dz = point[2] - WordFloat(position[2]);
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// The steps of construction, with what they share.
struct NearVertexGrid::Build
{
    NearVertexGrid& grid;
    const float* positions;
    std::size_t vertexCount;
    /// Vertex v's triangles are triangles[triangleStart[v] .. triangleStart[v + 1]), its neighbours (through them,
    /// without repeats) ring[ringStart[v] .. ringStart[v + 1]).
    std::vector<std::uint32_t> triangleStart;
    std::vector<std::uint32_t> triangles;
    std::vector<std::uint32_t> ringStart;
    std::vector<std::uint32_t> ring;

    bool HasTriangles(std::size_t vertex) const { return triangleStart[vertex + 1] != triangleStart[vertex]; }

    bool IsKeptCorner(std::uint32_t vertex) const
    {
        if (vertex >= vertexCount)
        {
            return false;
        }
        const float* p = positions + 3 * std::size_t(vertex);
        return std::fabs(p[0]) < kLargestCoordinate && std::fabs(p[1]) < kLargestCoordinate &&
               std::fabs(p[2]) < kLargestCoordinate;
    }

    // The triangles the grid names, by index.
    std::vector<std::uint32_t> KeptTriangles(const std::uint32_t* corners, std::size_t triangleCount,
                                             const std::vector<unsigned char>* measurable) const
    {
        std::vector<std::uint32_t> kept;
        for (std::size_t t = 0; t < triangleCount; ++t)
        {
            const std::uint32_t* c = corners + 3 * t;
            if ((measurable == nullptr || (*measurable)[t] != 0) && c[0] != c[1] && c[1] != c[2] && c[0] != c[2] &&
                IsKeptCorner(c[0]) && IsKeptCorner(c[1]) && IsKeptCorner(c[2]))
            {
                kept.push_back(std::uint32_t(t));
            }
        }
        return kept;
    }

    // Each vertex's triangles and neighbours.
    void Rings(const std::uint32_t* corners, const std::vector<std::uint32_t>& kept)
    {
        std::vector<std::uint32_t> next(vertexCount + 1, 0);
        for (const std::uint32_t t : kept)
        {
            for (int k = 0; k < 3; ++k)
            {
                ++next[corners[3 * std::size_t(t) + std::size_t(k)] + 1];
            }
        }
        for (std::size_t v = 0; v < vertexCount; ++v)
        {
            next[v + 1] += next[v];
        }
        triangleStart = next;
        triangles.resize(kept.size() * 3);
        ring.resize(kept.size() * 6);
        for (const std::uint32_t t : kept)
        {
            const std::uint32_t* c = corners + 3 * std::size_t(t);
            for (int k = 0; k < 3; ++k)
            {
                const std::uint32_t slot = next[c[k]]++;
                triangles[slot] = t;
                ring[2 * std::size_t(slot)] = c[(k + 1) % 3];
                ring[2 * std::size_t(slot) + 1] = c[(k + 2) % 3];
            }
        }
        // Neighbours without repeats, in the order their triangles list them, compacted in place: seen[u] is the
        // last vertex whose ring took u.
        std::vector<std::uint32_t> seen(vertexCount, kNoVertex);
        ringStart.assign(vertexCount + 1, 0);
        std::size_t written = 0;
        for (std::size_t v = 0; v < vertexCount; ++v)
        {
            for (std::size_t k = 2 * std::size_t(triangleStart[v]); k < 2 * std::size_t(triangleStart[v + 1]); ++k)
            {
                const std::uint32_t u = ring[k];
                if (seen[u] != std::uint32_t(v))
                {
                    seen[u] = std::uint32_t(v);
                    ring[written++] = u;
                }
            }
            ringStart[v + 1] = std::uint32_t(written);
        }
        ring.resize(written);
    }

    // The blocks of the vertices with triangles (see blocks_); each vertex's block offset in blockOf. False when
    // the blocks would be too many words to address.
    bool Blocks(std::vector<std::uint32_t>& blockOf)
    {
        std::size_t words = 0;
        blockOf.assign(vertexCount, kNoVertex);
        for (std::size_t v = 0; v < vertexCount; ++v)
        {
            if (HasTriangles(v))
            {
                blockOf[v] = std::uint32_t(words);
                words += kBlockHead + kNeighbourWords * (ringStart[v + 1] - ringStart[v]) +
                         (triangleStart[v + 1] - triangleStart[v]);
                if (words >= std::size_t(kNoVertex))
                {
                    return false;
                }
            }
        }
        HugePageVector<std::uint32_t>& blocks = grid.blocks_;
        ResizeOnHugePages(blocks, words);
        return ParallelFor(
            0, int(vertexCount),
            [&](int first, int last)
            {
                for (int v = first; v < last; ++v)
                {
                    if (HasTriangles(std::size_t(v)))
                    {
                        FillBlock(std::size_t(v), blockOf, &blocks[blockOf[std::size_t(v)]]);
                    }
                }
            },
            1024);
    }

    void FillBlock(std::size_t v, const std::vector<std::uint32_t>& blockOf, std::uint32_t* block) const
    {
        for (int k = 0; k < 3; ++k)
        {
            block[k] = FloatWord(positions[3 * v + std::size_t(k)]);
        }
        block[3] = ringStart[v + 1] - ringStart[v];
        block[4] = triangleStart[v + 1] - triangleStart[v];
        std::uint32_t* at = block + kBlockHead;
        for (std::uint32_t k = ringStart[v]; k < ringStart[v + 1]; ++k, at += kNeighbourWords)
        {
            for (int c = 0; c < 3; ++c)
            {
                at[c] = FloatWord(positions[3 * std::size_t(ring[k]) + std::size_t(c)]);
            }
            at[3] = blockOf[ring[k]];
        }
        std::copy(triangles.begin() + std::ptrdiff_t(triangleStart[v]),
                  triangles.begin() + std::ptrdiff_t(triangleStart[v + 1]), at);
    }

    // Origin, cell size and dimensions over the vertices that have triangles.
    void Layout()
    {
        double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::infinity()};
        double hi[3] = {-lo[0], -lo[1], -lo[2]};
        std::size_t held = 0;
        for (std::size_t v = 0; v < vertexCount; ++v)
        {
            if (!HasTriangles(v))
            {
                continue;
            }
            ++held;
            for (int k = 0; k < 3; ++k)
            {
                lo[k] = std::min(lo[k], double(positions[3 * v + std::size_t(k)]));
                hi[k] = std::max(hi[k], double(positions[3 * v + std::size_t(k)]));
            }
        }
        const double cell = CellSize(lo, hi, std::min(double(held), kMostCells));
        grid.inverseCell_ = float(1.0 / cell);
        for (int k = 0; k < 3; ++k)
        {
            grid.origin_[k] = float(lo[k]);
            const double cells = std::ceil((hi[k] - double(grid.origin_[k])) * double(grid.inverseCell_));
            grid.dims_[k] = std::size_t(std::clamp(cells, 1.0, kMostCells));
        }
    }

    // An edge length giving about target cells over the box: axes shorter than a cell get one cell.
    static double CellSize(const double lo[3], const double hi[3], double target)
    {
        bool flat[3] = {false, false, false};
        double cell = 1.0;
        for (bool changed = true; changed;)
        {
            changed = false;
            double volume = 1.0;
            int axes = 0;
            for (int k = 0; k < 3; ++k)
            {
                if (!flat[k] && hi[k] > lo[k])
                {
                    volume *= hi[k] - lo[k];
                    ++axes;
                }
            }
            if (axes == 0)
            {
                return 1.0;
            }
            cell = std::pow(volume / target, 1.0 / axes);
            for (int k = 0; k < 3; ++k)
            {
                if (!flat[k] && hi[k] > lo[k] && hi[k] - lo[k] < cell)
                {
                    flat[k] = changed = true;
                }
            }
        }
        // Cells must stay positive and finite in single precision, so that every coordinate maps to one.
        const double smallest = double(std::numeric_limits<float>::min()) * 4.0;
        const double largest = double(std::numeric_limits<float>::max()) / 4.0;
        return std::isfinite(cell) ? std::clamp(cell, smallest, largest) : 1.0;
    }

    // The centre of every cell along each axis.
    void Centres(std::vector<double> (&centres)[3]) const
    {
        const double cell = 1.0 / double(grid.inverseCell_);
        for (int k = 0; k < 3; ++k)
        {
            centres[k].resize(grid.dims_[k]);
            for (std::size_t i = 0; i < grid.dims_[k]; ++i)
            {
                centres[k][i] = double(grid.origin_[k]) + (double(i) + 0.5) * cell;
            }
        }
    }

    double CentreDistance(std::uint32_t vertex, const std::vector<double> (&centres)[3],
                          const std::array<std::size_t, 3>& index) const
    {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            const double d = double(positions[3 * std::size_t(vertex) + std::size_t(k)]) - centres[k][index[k]];
            sum += d * d;
        }
        return sum;
    }

    // Each cell's nearest vertex inside it (the lowest index among equals), then the empty cells filled: sweeps
    // forwards and backwards along each axis hand a cell its neighbour's vertex when that one is nearer to its
    // centre. Empty when a parallel loop failed.
    std::vector<std::uint32_t> Seeds() const
    {
        const std::size_t cells = grid.dims_[0] * grid.dims_[1] * grid.dims_[2];
        std::vector<std::uint32_t> seeds(cells, kNoVertex);
        std::vector<double> best(cells, std::numeric_limits<double>::infinity());
        std::vector<double> centres[3];
        Centres(centres);
        for (std::size_t v = 0; v < vertexCount; ++v)
        {
            if (HasTriangles(v))
            {
                const std::size_t cell = grid.CellOf(positions + 3 * v);
                const double d = CentreDistance(std::uint32_t(v), centres, Index(cell));
                if (d < best[cell])
                {
                    best[cell] = d;
                    seeds[cell] = std::uint32_t(v);
                }
            }
        }
        for (int axis = 0; axis < 3; ++axis)
        {
            if (!Sweep(seeds, best, centres, axis))
            {
                seeds.clear();
            }
        }
        return seeds;
    }

    std::array<std::size_t, 3> Index(std::size_t cell) const
    {
        return {cell % grid.dims_[0], (cell / grid.dims_[0]) % grid.dims_[1], cell / (grid.dims_[0] * grid.dims_[1])};
    }

    // The sweeps along one axis, forwards and then backwards along every line of cells, lines in parallel: each
    // cell offers its vertex to the next along the line, which takes it when it is nearer to its centre. False
    // when the parallel loop failed.
    bool Sweep(std::vector<std::uint32_t>& seeds, std::vector<double>& best, const std::vector<double> (&centres)[3],
               int axis) const
    {
        const std::size_t* dims = grid.dims_;
        const std::size_t strides[3] = {1, dims[0], dims[0] * dims[1]};
        // The other two axes, the first of them the faster along a line's start.
        const int across[2] = {axis == 0 ? 1 : 0, axis == 2 ? 1 : 2};
        const std::size_t lines = dims[across[0]] * dims[across[1]];
        const std::size_t length = dims[axis];
        const std::size_t stride = strides[axis];
        const auto sweepLines = [&](int first, int last)
        {
            for (int line = first; line < last; ++line)
            {
                std::array<std::size_t, 3> index;
                index[std::size_t(across[0])] = std::size_t(line) % dims[across[0]];
                index[std::size_t(across[1])] = std::size_t(line) / dims[across[0]];
                index[std::size_t(axis)] = 0;
                const std::size_t start = index[std::size_t(across[0])] * strides[across[0]] +
                                          index[std::size_t(across[1])] * strides[across[1]];
                for (std::size_t i = 1; i < length; ++i)
                {
                    index[std::size_t(axis)] = i;
                    Offer(seeds, best, centres, index, start + (i - 1) * stride, start + i * stride);
                }
                for (std::size_t i = length - 1; i-- > 0;)
                {
                    index[std::size_t(axis)] = i;
                    Offer(seeds, best, centres, index, start + (i + 1) * stride, start + i * stride);
                }
            }
        };
        return ParallelFor(0, int(lines), sweepLines, std::max(1, int(4096 / std::max<std::size_t>(length, 1))));
    }

    // Cell to (at index) takes the vertex of cell from when that one is nearer to its centre.
    void Offer(std::vector<std::uint32_t>& seeds, std::vector<double>& best, const std::vector<double> (&centres)[3],
               const std::array<std::size_t, 3>& index, std::size_t from, std::size_t to) const
    {
        const std::uint32_t offered = seeds[from];
        if (offered == kNoVertex || offered == seeds[to])
        {
            return;
        }
        const double d = CentreDistance(offered, centres, index);
        if (d < best[to])
        {
            best[to] = d;
            seeds[to] = offered;
        }
    }
};

NearVertexGrid::NearVertexGrid(const float* positions, std::size_t vertexCount, const std::uint32_t* corners,
                               std::size_t triangleCount, const std::vector<unsigned char>* measurable)
{
    Build build{*this, positions, vertexCount, {}, {}, {}, {}};
    const std::vector<std::uint32_t> kept = build.KeptTriangles(corners, triangleCount, measurable);
    if (kept.empty() || vertexCount >= std::size_t(std::numeric_limits<int>::max()))
    {
        return;
    }
    build.Rings(corners, kept);
    std::vector<std::uint32_t> blockOf;
    if (!build.Blocks(blockOf))
    {
        blocks_.clear();
        return;
    }
    build.Layout();
    const std::vector<std::uint32_t> seeds = build.Seeds();
    if (seeds.empty())
    {
        blocks_.clear();
        return;
    }
    cellBlocks_.resize(seeds.size());
    for (std::size_t c = 0; c < seeds.size(); ++c)
    {
        cellBlocks_[c] = blockOf[seeds[c]];
    }
}

std::size_t NearVertexGrid::CellOf(const float point[3]) const
{
    std::size_t index[3];
    for (int k = 0; k < 3; ++k)
    {
        const float at = (point[k] - origin_[k]) * inverseCell_;
        // NaN and points below the grid take cell 0.
        index[k] = at >= 1.0f ? std::min(std::size_t(std::min(at, 1e18f)), dims_[k] - 1) : 0;
    }
    return index[0] + dims_[0] * (index[1] + dims_[1] * index[2]);
}

NearVertexGrid::Triangles NearVertexGrid::TrianglesNear(const float point[3]) const
{
    if (cellBlocks_.empty() || !HasFiniteCoordinates(point))
    {
        return {};
    }
    const std::uint32_t* block = &blocks_[cellBlocks_[CellOf(point)]];
    PrefetchBlock(block);
    float distance = SquaredDistance(point, block);
    for (int step = 0; step < MaxSteps; ++step)
    {
        const std::uint32_t* nearest = block;
        const std::uint32_t* neighbour = block + kBlockHead;
        for (std::uint32_t k = 0; k < block[3]; ++k, neighbour += kNeighbourWords)
        {
            const float d = SquaredDistance(point, neighbour);
            if (d < distance)
            {
                distance = d;
                nearest = &blocks_[neighbour[3]];
                // Likely the next step's block: its fetch overlaps the rest of the scan.
                PrefetchBlock(nearest);
            }
        }
        if (nearest == block)
        {
            break;
        }
        block = nearest;
    }
    const std::uint32_t* first = block + kBlockHead + kNeighbourWords * block[3];
    return {first, first + block[4]};
}

std::size_t NearVertexGrid::GetMemoryBytes() const
{
    return sizeof(*this) + sizeof(std::uint32_t) * (cellBlocks_.capacity() + blocks_.capacity());
}

} // namespace Zantiv::Geometry
