// ClumpPointGrid: a uniform grid of cells over a set of distinct finite points, which finds the nearest point of a
// query when it is clearly the nearest: every other point lies farther by a margin that no rounding of a k-d tree's
// search can bridge, so that the tree would find that same point. Other queries are left to the tree.
#pragma once

#include "NativeTools/Span.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/Lanes/LaneSet.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// The lane sets in which the grid searches the queries of one cell together.
constexpr unsigned clumpGridLaneSets = LaneSetBit(LaneSet::Sse2) | LaneSetBit(LaneSet::Avx2);

class ClumpPointGrid
{
public:
    /// Files the points (copied), which must be finite. Throws only what allocation throws.
    explicit ClumpPointGrid(Span<const Vector3> points);
    explicit ClumpPointGrid(const std::vector<Vector3>& points)
        : ClumpPointGrid(MakeSpan(points))
    {
    }

    /// Whether two of the points are equal (positive and negative zero alike); near such points no answer is
    /// clear, so that a grid for searches is made of distinct points. Found as the points are filed.
    bool HasEqualPoints() const;
    /// The points, in the order they were given, into out. Copied in parallel.
    void GetPoints(std::vector<Vector3>& out) const;

    /// The position of the point nearest to query when every other point's squared distance exceeds the nearest's
    /// by more than a thousandth of it (and is not zero); -1 when no point is that clearly the nearest, when the
    /// grid is empty, the query is not finite, or the search would visit more cells than a few thousand.
    int FindClearlyNearest(const Vector3& query) const;
    /// FindClearlyNearest of each of count queries, into out: the same answers, the points near consecutive queries
    /// that share a cell read once for them all (queries in the order of their places on a surface come so), in the
    /// lanes of the given set (clumpGridLaneSets; by default the widest that runs here), each giving the same answers.
    void FindClearlyNearestOfEach(const Vector3* queries, int count, int* out, LaneSet lanes = widestLaneSet) const;

private:
    struct FilingLayout;
    // Files the points by their cells (cells[i] for points[i], counted per chunk and bucket in chunkPlaces):
    // cellStarts_, order_, cellPoints_ and hasEqualPoints_.
    void FilePoints(Span<const Vector3> points, const UnsetVector<std::uint32_t>& cells, const FilingLayout& layout,
                    std::vector<std::uint32_t>& chunkPlaces);
    // Files the points [begin, end) of byBucket, those of the cells [firstCell, endCell).
    void FileBucket(Span<const Vector3> points, const UnsetVector<std::uint32_t>& cells,
                    const UnsetVector<std::uint32_t>& byBucket, std::size_t firstCell, std::size_t endCell,
                    std::uint32_t begin, std::uint32_t end);
    // Whether two filed points of the cells [firstCell, endCell), whose last ends at end, are equal.
    bool HasEqualPointsInCells(std::size_t firstCell, std::size_t endCell, std::uint32_t end,
                               std::vector<Vector3>& sorted) const;
    // The queries (at most eight, all finite) of one centre cell, searched in the cells within one of it
    // together; a query that needs more cells is searched alone.
    void SearchBlockTogether(const Vector3* queries, int count, const int (&centre)[3], int* out, LaneSet lanes) const;
    // The cell of a coordinate on an axis, clamped to the grid.
    int CellOf(float coordinate, int axis) const;
    int CellIndex(int x, int y, int z) const { return (z * dims_[1] + y) * dims_[0] + x; }

    double low_[3] = {0.0, 0.0, 0.0};
    double cellSize_ = 1.0;
    // What a coordinate's distance from the low corner is multiplied by to give its cell.
    double inverseCellSize_ = 1.0;
    int dims_[3] = {1, 1, 1};
    // The points of cell c are cellPoints_[cellStarts_[c], cellStarts_[c + 1]), at the positions order_ gives.
    // Made by the filing, which writes every entry, so that allocating them writes nothing; a grid made again over
    // as many points takes the blocks the last one left, their pages mapped.
    UnsetVector<std::uint32_t> cellStarts_;
    UnsetVector<Vector3> cellPoints_;
    UnsetVector<std::uint32_t> order_;
    bool hasEqualPoints_ = false;
};

} // namespace Hirsuvel
} // namespace Zantiv
