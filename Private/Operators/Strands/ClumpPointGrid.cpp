#include "Private/Operators/Strands/ClumpPointGrid.h"

#include "Private/Lanes/Avx2Lanes.h"
#include "Private/Lanes/Sse2Lanes.h"
#include "Private/Lanes/TargetFunctions.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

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

// Queries of one centre cell searched together, at most, and the place of no point.
constexpr int BatchedQueries = 8;
// Queries ordered by their cells at a time.
constexpr int SortedQueries = 256;
constexpr std::uint32_t NoPlace = 0xFFFFFFFFu;

} // namespace

#if defined(__x86_64__)
namespace Sse2ClumpGridLanes
{
using namespace Sse2Lanes;
#include "Private/Operators/Strands/ClumpPointGridLanes.inc"
} // namespace Sse2ClumpGridLanes

ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace Avx2ClumpGridLanes
{
using namespace Avx2Lanes;
#include "Private/Operators/Strands/ClumpPointGridLanes.inc"
} // namespace Avx2ClumpGridLanes
ZANTIV_END_TARGET_FUNCTIONS
#endif

namespace
{
// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices clumpGridChoices(clumpGridLaneSets);

// SearchQueryRows (ClumpPointGridLanes.inc) in the lanes of the given set: AVX2's where it is chosen, else 128-bit
// lanes (every set gives the same bits); one query at a time off x86-64.
void SearchQueryRowsIn(LaneSet lanes, const Vector3* queries, int count, const Vector3* points,
                       const std::uint32_t* rowBegins, const std::uint32_t* rowEnds, int rowCount,
                       float (&best)[BatchedQueries], float (&second)[BatchedQueries],
                       std::uint32_t (&place)[BatchedQueries])
{
#if defined(__x86_64__)
    if (clumpGridChoices[lanes] == LaneSet::Avx2)
    {
        Avx2ClumpGridLanes::SearchQueryRows(queries, count, points, rowBegins, rowEnds, rowCount, best, second, place);
        return;
    }
    Sse2ClumpGridLanes::SearchQueryRows(queries, count, points, rowBegins, rowEnds, rowCount, best, second, place);
#else
    static_cast<void>(lanes);
    for (int q = 0; q < BatchedQueries; ++q)
    {
        const Vector3& query = queries[q < count ? q : 0];
        best[q] = std::numeric_limits<float>::infinity();
        second[q] = best[q];
        place[q] = NoPlace;
        for (int row = 0; row < rowCount; ++row)
        {
            for (std::uint32_t k = rowBegins[row]; k < rowEnds[row]; ++k)
            {
                const float distance = SearchSquaredDistance(query, points[k]);
                const bool nearer = distance < best[q];
                const float farther = best[q] < distance ? distance : best[q];
                second[q] = farther < second[q] ? farther : second[q];
                best[q] = nearer ? distance : best[q];
                place[q] = nearer ? k : place[q];
            }
        }
    }
#endif
}

// The search gives up (and leaves the query to the tree) past this many cells or points.
constexpr int MaximumSearchedCells = 4096;
constexpr int MaximumSearchedPoints = 16384;

// The filing of the points: chunks of at least this many points, at most this many chunks, and about this many
// buckets of cells.
constexpr std::size_t MinimumFilingChunk = 8192;
constexpr std::size_t MaximumFilingChunks = 64;
constexpr std::size_t FilingBuckets = 1024;

// Points a block of the parallel bounds.
constexpr int BoundsBlock = 8192;

// ParallelFor for the filing's bodies, which cannot throw.
template <typename Body>
void FileInParallel(int begin, int end, Body&& body, int grain = 1)
{
    static_cast<void>(ParallelFor(begin, end, std::forward<Body>(body), grain));
}

// The smallest and largest coordinates of the points (at least one), block by block in parallel.
void FindBounds(Span<const Vector3> span, double (&low)[3], double (&high)[3])
{
    const Vector3* points = span.data();
    const int count = span.size();
    const int blockCount = (count + BoundsBlock - 1) / BoundsBlock;
    std::vector<Vector3> blockLows(static_cast<std::size_t>(blockCount));
    std::vector<Vector3> blockHighs(static_cast<std::size_t>(blockCount));
    FileInParallel(0, blockCount,
                   [&](int firstBlock, int lastBlock)
                   {
                       for (int b = firstBlock; b < lastBlock; ++b)
                       {
                           // Kept apart from the lists until the block is done: their entries share cache lines
                           // between the threads.
                           Vector3 blockLow = points[std::size_t(b) * BoundsBlock];
                           Vector3 blockHigh = blockLow;
                           for (int i = b * BoundsBlock; i < std::min(count, (b + 1) * BoundsBlock); ++i)
                           {
                               for (int k = 0; k < 3; ++k)
                               {
                                   blockLow[k] = std::min(blockLow[k], points[std::size_t(i)][k]);
                                   blockHigh[k] = std::max(blockHigh[k], points[std::size_t(i)][k]);
                               }
                           }
                           blockLows[std::size_t(b)] = blockLow;
                           blockHighs[std::size_t(b)] = blockHigh;
                       }
                   });
    for (int k = 0; k < 3; ++k)
    {
        low[k] = double(points[0][k]);
        high[k] = low[k];
        for (int b = 0; b < blockCount; ++b)
        {
            low[k] = std::min(low[k], double(blockLows[std::size_t(b)][k]));
            high[k] = std::max(high[k], double(blockHighs[std::size_t(b)][k]));
        }
    }
}

// The points of a cell from which they are sorted rather than compared pair by pair.
constexpr std::ptrdiff_t PairwiseComparedPoints = 24;
// Cells whose point counts are looked at together before any of them is searched.
constexpr std::size_t EqualPointsCellGroup = 64;

// Whether two of the points [begin, end) are equal; sorted holds a sorted copy of many.
bool HasEqualPointsIn(const Vector3* begin, const Vector3* end, std::vector<Vector3>& sorted)
{
    if (end - begin <= PairwiseComparedPoints)
    {
        for (const Vector3* a = begin; a < end; ++a)
        {
            for (const Vector3* b = begin; b < a; ++b)
            {
                if (*a == *b)
                {
                    return true;
                }
            }
        }
        return false;
    }
    sorted.assign(begin, end);
    std::sort(sorted.begin(), sorted.end(),
              [](const Vector3& a, const Vector3& b)
              { return a[0] != b[0] ? a[0] < b[0] : (a[1] != b[1] ? a[1] < b[1] : a[2] < b[2]); });
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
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

// How the filing cuts the points and the cells: chunks of at least MinimumFilingChunk points (at most
// MaximumFilingChunks of them), and about FilingBuckets buckets of consecutive cells.
struct ClumpPointGrid::FilingLayout
{
    FilingLayout(std::size_t count, std::size_t cellCount)
        : chunkSize(std::max<std::size_t>(MinimumFilingChunk, (count + MaximumFilingChunks - 1) / MaximumFilingChunks))
        , chunkCount(int((count + chunkSize - 1) / chunkSize))
        , bucketCells(std::max<std::size_t>(1, (cellCount + FilingBuckets - 1) / FilingBuckets))
        , bucketCount(int((cellCount + bucketCells - 1) / bucketCells))
    {
    }

    std::size_t chunkSize;
    int chunkCount;
    std::size_t bucketCells;
    int bucketCount;
};

ClumpPointGrid::ClumpPointGrid(Span<const Vector3> points)
{
    const int count = points.size();
    if (count == 0)
    {
        return;
    }
    double high[3];
    FindBounds(points, low_, high);
    const double extents[3] = {high[0] - low_[0], high[1] - low_[1], high[2] - low_[2]};
    const double target = std::min(std::max(1.0, CellsPerPoint * double(count)), MaximumCells);
    cellSize_ = ChooseCellSize(extents, target);
    inverseCellSize_ = 1.0 / cellSize_;
    for (int k = 0; k < 3; ++k)
    {
        dims_[k] = int(std::max(1.0, std::ceil(extents[k] / cellSize_)));
    }
    // Each point's cell, counted into its chunk's buckets, chunk by chunk in parallel; the points are then filed
    // cell by cell, in point order within a cell.
    const FilingLayout layout(std::size_t(count),
                              std::size_t(dims_[0]) * std::size_t(dims_[1]) * std::size_t(dims_[2]));
    UnsetVector<std::uint32_t> cells = MakeUnsetVector<std::uint32_t>(std::size_t(count));
    std::vector<std::uint32_t> chunkPlaces(std::size_t(layout.chunkCount) * std::size_t(layout.bucketCount), 0u);
    FileInParallel(0, layout.chunkCount,
                   [&](int firstChunk, int lastChunk)
                   {
                       for (int c = firstChunk; c < lastChunk; ++c)
                       {
                           std::uint32_t* row = chunkPlaces.data() + std::size_t(c) * std::size_t(layout.bucketCount);
                           const std::size_t end = std::min(std::size_t(count), std::size_t(c + 1) * layout.chunkSize);
                           for (std::size_t i = std::size_t(c) * layout.chunkSize; i < end; ++i)
                           {
                               const Vector3& point = points.data()[i];
                               const std::uint32_t cell = std::uint32_t(
                                   CellIndex(CellOf(point[0], 0), CellOf(point[1], 1), CellOf(point[2], 2)));
                               cells[i] = cell;
                               ++row[cell / layout.bucketCells];
                           }
                       }
                   });
    FilePoints(points, cells, layout, chunkPlaces);
}

void ClumpPointGrid::FilePoints(Span<const Vector3> points, const UnsetVector<std::uint32_t>& cells,
                                const FilingLayout& layout, std::vector<std::uint32_t>& chunkPlaces)
{
    // A counting sort in two passes, which files the points as one pass in point order would: the points went to
    // buckets of consecutive cells, chunk by chunk of points (each chunk's points in order), then each bucket's
    // points go to their cells.
    const std::size_t count = std::size_t(points.size());
    const std::size_t cellCount = std::size_t(dims_[0]) * std::size_t(dims_[1]) * std::size_t(dims_[2]);
    const std::size_t chunkSize = layout.chunkSize;
    const int chunkCount = layout.chunkCount;
    const std::size_t bucketCells = layout.bucketCells;
    const int bucketCount = layout.bucketCount;
    // Where each chunk's points of a bucket go: buckets in order, chunks in order within a bucket.
    const auto chunkRow = [&](int chunk) { return chunkPlaces.data() + std::size_t(chunk) * std::size_t(bucketCount); };
    std::vector<std::uint32_t> bucketStarts(std::size_t(bucketCount) + 1u, 0u);
    std::uint32_t placed = 0;
    for (int b = 0; b < bucketCount; ++b)
    {
        bucketStarts[std::size_t(b)] = placed;
        for (int c = 0; c < chunkCount; ++c)
        {
            const std::uint32_t chunkPoints = chunkRow(c)[b];
            chunkRow(c)[b] = placed;
            placed += chunkPoints;
        }
    }
    bucketStarts.back() = placed;
    UnsetVector<std::uint32_t> byBucket = MakeUnsetVector<std::uint32_t>(count);
    FileInParallel(0, chunkCount,
                   [&](int firstChunk, int lastChunk)
                   {
                       for (int c = firstChunk; c < lastChunk; ++c)
                       {
                           std::uint32_t* row = chunkRow(c);
                           const std::size_t end = std::min(count, std::size_t(c + 1) * chunkSize);
                           for (std::size_t i = std::size_t(c) * chunkSize; i < end; ++i)
                           {
                               byBucket[row[cells[i] / bucketCells]++] = std::uint32_t(i);
                           }
                       }
                   });
    // Each bucket's cells: counted, started and filled in the order the bucket holds its points, then searched for
    // equal points while they are at hand.
    cellStarts_ = MakeUnsetVector<std::uint32_t>(cellCount + 1u);
    cellStarts_[cellCount] = std::uint32_t(count);
    order_ = MakeUnsetVector<std::uint32_t>(count);
    cellPoints_ = MakeUnsetVector<Vector3>(count);
    std::atomic<bool> equal{false};
    FileInParallel(0, bucketCount,
                   [&](int firstBucket, int lastBucket)
                   {
                       std::vector<Vector3> sorted;
                       for (int b = firstBucket; b < lastBucket; ++b)
                       {
                           const std::size_t firstCell = std::size_t(b) * bucketCells;
                           const std::size_t endCell = std::min(cellCount, firstCell + bucketCells);
                           const std::uint32_t begin = bucketStarts[std::size_t(b)];
                           const std::uint32_t end = bucketStarts[std::size_t(b) + 1u];
                           FileBucket(points, cells, byBucket, firstCell, endCell, begin, end);
                           if (!equal.load(std::memory_order_relaxed) &&
                               HasEqualPointsInCells(firstCell, endCell, end, sorted))
                           {
                               equal.store(true, std::memory_order_relaxed);
                           }
                       }
                   });
    hasEqualPoints_ = equal.load();
}

void ClumpPointGrid::FileBucket(Span<const Vector3> points, const UnsetVector<std::uint32_t>& cells,
                                const UnsetVector<std::uint32_t>& byBucket, std::size_t firstCell, std::size_t endCell,
                                std::uint32_t begin, std::uint32_t end)
{
    std::fill(cellStarts_.data() + firstCell, cellStarts_.data() + endCell, 0u);
    for (std::uint32_t k = begin; k < end; ++k)
    {
        ++cellStarts_[cells[byBucket[k]]];
    }
    std::uint32_t next = begin;
    for (std::size_t cell = firstCell; cell < endCell; ++cell)
    {
        const std::uint32_t cellPoints = cellStarts_[cell];
        cellStarts_[cell] = next;
        next += cellPoints;
    }
    for (std::uint32_t k = begin; k < end; ++k)
    {
        const std::uint32_t i = byBucket[k];
        // The cell's start moves on as it fills, and is put back below.
        const std::uint32_t place = cellStarts_[cells[i]]++;
        order_[place] = i;
        cellPoints_[place] = points.data()[i];
    }
    for (std::size_t cell = endCell; cell-- > firstCell + 1;)
    {
        cellStarts_[cell] = cellStarts_[cell - 1];
    }
    cellStarts_[firstCell] = begin;
}

bool ClumpPointGrid::HasEqualPointsInCells(std::size_t firstCell, std::size_t endCell, std::uint32_t end,
                                           std::vector<Vector3>& sorted) const
{
    // Equal points share a cell: each cell's points are compared pair by pair, or in order of their coordinates
    // when the cell holds many. Most cells hold one point or none: groups of such cells are passed over by their
    // starts alone. The last cell ends where its bucket does (the next bucket's starts may not be in place yet).
    const std::uint32_t* starts = cellStarts_.data();
    const auto cellHasEqualPoints = [&](std::uint32_t begin, std::uint32_t cellEnd) {
        return cellEnd - begin >= 2 &&
               HasEqualPointsIn(cellPoints_.data() + begin, cellPoints_.data() + cellEnd, sorted);
    };
    const std::size_t lastCell = endCell - 1;
    for (std::size_t group = firstCell; group < lastCell; group += EqualPointsCellGroup)
    {
        const std::size_t groupEnd = std::min(lastCell, group + EqualPointsCellGroup);
        // Non-zero when a cell of the group holds two points or more.
        std::uint32_t many = 0;
        for (std::size_t c = group; c < groupEnd; ++c)
        {
            many |= (starts[c + 1] - starts[c]) >> 1;
        }
        for (std::size_t c = group; many != 0 && c < groupEnd; ++c)
        {
            if (cellHasEqualPoints(starts[c], starts[c + 1]))
            {
                return true;
            }
        }
    }
    return cellHasEqualPoints(starts[lastCell], end);
}

bool ClumpPointGrid::HasEqualPoints() const
{
    return hasEqualPoints_;
}

void ClumpPointGrid::GetPoints(std::vector<Vector3>& out) const
{
    out.resize(order_.size());
    FileInParallel(0, int(order_.size()),
                   [&](int first, int last)
                   {
                       for (int k = first; k < last; ++k)
                       {
                           out[order_[std::size_t(k)]] = cellPoints_[std::size_t(k)];
                       }
                   });
}

namespace
{
// Sorts keys (at most SortedQueries) of a cell above a place: the runs of one cell are sorted, each run kept as it
// is, so that queries in runs cost one sorted entry a run.
void SortByCell(std::uint64_t* keys, int count)
{
    std::uint64_t runs[SortedQueries];
    int runEnds[SortedQueries];
    int runCount = 0;
    for (int k = 0; k < count;)
    {
        const std::uint64_t cell = keys[k] >> 32;
        int end = k + 1;
        while (end < count && keys[end] >> 32 == cell)
        {
            ++end;
        }
        runs[runCount++] = (cell << 32) | std::uint32_t(k);
        runEnds[k] = end;
        k = end;
    }
    if (runCount <= 1)
    {
        return;
    }
    std::sort(runs, runs + runCount);
    std::uint64_t sorted[SortedQueries];
    int placed = 0;
    for (int r = 0; r < runCount; ++r)
    {
        const int start = int(std::uint32_t(runs[r]));
        for (int k = start; k < runEnds[start]; ++k)
        {
            sorted[placed++] = keys[k];
        }
    }
    std::copy_n(sorted, count, keys);
}
} // namespace

void ClumpPointGrid::FindClearlyNearestOfEach(const Vector3* queries, int count, int* out, LaneSet lanes) const
{
    // The queries a chunk at a time, in order of their centre cells (of their places for one cell): queries of one
    // cell are searched together, up to BatchedQueries at a time.
    std::uint64_t keys[SortedQueries];
    // Each query's cell on the three axes, by its place in the chunk.
    int cellsOnAxes[SortedQueries][3];
    Vector3 batch[BatchedQueries];
    int answers[BatchedQueries];
    for (int chunk = 0; chunk < count; chunk += SortedQueries)
    {
        const int chunkCount = std::min(SortedQueries, count - chunk);
        int keyCount = 0;
        for (int i = 0; i < chunkCount; ++i)
        {
            const Vector3& query = queries[chunk + i];
            if (order_.size() == 0 || !IsFinitePoint(query))
            {
                out[chunk + i] = -1;
                continue;
            }
            int* onAxes = cellsOnAxes[i];
            for (int axis = 0; axis < 3; ++axis)
            {
                onAxes[axis] = CellOf(query[axis], axis);
            }
            const std::uint32_t cell = std::uint32_t(CellIndex(onAxes[0], onAxes[1], onAxes[2]));
            keys[keyCount++] = (std::uint64_t(cell) << 32) | std::uint32_t(chunk + i);
        }
        SortByCell(keys, keyCount);
        for (int k = 0; k < keyCount;)
        {
            const std::uint32_t cell = std::uint32_t(keys[k] >> 32);
            int end = k + 1;
            while (end < keyCount && end - k < BatchedQueries && std::uint32_t(keys[end] >> 32) == cell)
            {
                ++end;
            }
            // A lone query, or one of a cell too full to be searched with its neighbours, is searched alone.
            if (end - k == 1 || int(cellStarts_[cell + 1u] - cellStarts_[cell]) > MaximumSearchedPoints)
            {
                for (; k < end; ++k)
                {
                    const int i = int(std::uint32_t(keys[k]));
                    out[i] = FindClearlyNearest(queries[i]);
                }
                continue;
            }
            for (int q = k; q < end; ++q)
            {
                batch[q - k] = queries[std::uint32_t(keys[q])];
            }
            const int* first = cellsOnAxes[int(std::uint32_t(keys[k])) - chunk];
            const int centre[3] = {first[0], first[1], first[2]};
            SearchBlockTogether(batch, end - k, centre, answers, lanes);
            for (int q = k; q < end; ++q)
            {
                out[std::uint32_t(keys[q])] = answers[q - k];
            }
            k = end;
        }
    }
}

void ClumpPointGrid::SearchBlockTogether(const Vector3* queries, int count, const int (&centre)[3], int* out,
                                         LaneSet lanes) const
{
    // The cells within one of the centre cell, row by row: each row's points follow each other.
    std::uint32_t rowBegins[9];
    std::uint32_t rowEnds[9];
    int rowCount = 0;
    const int x0 = std::max(centre[0] - 1, 0);
    const int x1 = std::min(centre[0] + 1, dims_[0] - 1);
    for (int z = std::max(centre[2] - 1, 0); z <= std::min(centre[2] + 1, dims_[2] - 1); ++z)
    {
        for (int y = std::max(centre[1] - 1, 0); y <= std::min(centre[1] + 1, dims_[1] - 1); ++y)
        {
            rowBegins[rowCount] = cellStarts_[std::size_t(CellIndex(x0, y, z))];
            rowEnds[rowCount] = cellStarts_[std::size_t(CellIndex(x1, y, z)) + 1u];
            ++rowCount;
        }
    }
    float best[BatchedQueries];
    float second[BatchedQueries];
    std::uint32_t bestPlace[BatchedQueries];
    SearchQueryRowsIn(lanes, queries, count, cellPoints_.data(), rowBegins, rowEnds, rowCount, best, second, bestPlace);
    // What FindClearlyNearest decides after the same cells; a query it would search farther is searched alone.
    const double reachSquared = cellSize_ * cellSize_ * (1.0 - BoundSlack);
    for (int q = 0; q < count; ++q)
    {
        if (bestPlace[q] != NoPlace && reachSquared > MinimumBound &&
            reachSquared > double(best[q]) * (1.0 + ClearMargin))
        {
            out[q] = double(second[q]) > double(best[q]) * (1.0 + ClearMargin) ? int(order_[bestPlace[q]]) : -1;
        }
        else
        {
            out[q] = FindClearlyNearest(queries[q]);
        }
    }
}

int ClumpPointGrid::CellOf(float coordinate, int axis) const
{
    const double t = (double(coordinate) - low_[axis]) * inverseCellSize_;
    if (!(t > 0.0))
    {
        return 0;
    }
    return t >= double(dims_[axis] - 1) ? dims_[axis] - 1 : int(t);
}

int ClumpPointGrid::FindClearlyNearest(const Vector3& query) const
{
    if (order_.size() == 0 || !IsFinitePoint(query))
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
