// GuideCircleGrid: the guides of the circle guide weights filed in a uniform grid, each guide in every cell its own
// circle reaches, so that the guides whose circle holds a root are found in the root's cell alone.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class GuideCircleGrid
{
public:
    /// Files the guides (copied), each with its circle of radii[g] (a guide without a positive radius holds no
    /// query), in cells over the box of the queries to come grown by the largest radius; circles reaching outside
    /// it go to the cells at its border. radii holds one radius per guide, finite and at least 0, and one of them
    /// is positive; the points and queries are finite. Throws only what allocation throws.
    GuideCircleGrid(const std::vector<Vector3>& guides, const std::vector<float>& radii,
                    const std::vector<Vector3>& queries);

    /// The same with cells over the box from low to high grown by the largest radius, for queries mostly inside it.
    GuideCircleGrid(const std::vector<Vector3>& guides, const std::vector<float>& radii, const Vector3& low,
                    const Vector3& high);

    /// The same with one radius, positive and finite, for every guide.
    GuideCircleGrid(const std::vector<Vector3>& guides, const std::vector<Vector3>& queries, float radius);

    /// Replaces matches with every guide whose squared distance to query (summed over the axes in order, in floats)
    /// is below the square of its radius in floats, as (guide, squared distance) pairs in no particular order: of the
    /// guides a k-d tree's radius search by the largest radius finds, those whose own circle holds the query. False,
    /// matches unspecified, when one of them lies within a ten-thousandth (of the squared largest radius) inside
    /// that search's edge, where the tree's rounding may take or leave it.
    bool FindWithinRadius(const Vector3& query, std::vector<std::pair<std::uint32_t, float>>& matches) const;

    /// The same into matches, which holds at least GetLargestCellCount pairs: the number of matches written first,
    /// or -1 where the search above gives false.
    int FindWithinRadius(const Vector3& query, std::pair<std::uint32_t, float>* matches) const;

    /// The most guides filed in one cell.
    std::size_t GetLargestCellCount() const { return largestCellCount_; }

private:
    // A guide as the searches read it: its point and its squared radius.
    struct Circle
    {
        Vector3 point;
        float radiusSquared;
    };

    // The cells a block of guides [first, last) reaches, guide by guide: guide g's end at ends[g - first].
    struct ReachedCells
    {
        std::size_t first = 0;
        std::size_t last = 0;
        std::vector<std::uint32_t> cells;
        std::vector<std::size_t> ends;
    };

    static float LargestRadius(const std::vector<float>& radii);
    // The box of the queries into low_ and high.
    void BoxQueries(const std::vector<Vector3>& queries, double (&high)[3]);
    // Cells over the box from low_ to high grown by the largest radius.
    void ChooseCells(const double (&high)[3], float largestRadius, std::size_t guideCount);
    void FileGuides(const std::vector<Vector3>& guides, const std::vector<float>& radii);
    // The blocks of reached cells of every guide, in guide order; also sets the guides' circles.
    std::vector<ReachedCells> ListReachedCells(const std::vector<Vector3>& guides, const std::vector<float>& radii);
    // Calls visit(cell) for each cell the guide's widened circle meets.
    template <typename Visit>
    void VisitReachedCells(const Vector3& guide, float radius, Visit&& visit) const;
    // A coordinate along the axis in cell units, and the cell of such a coordinate (the border cells take the
    // coordinates beyond them).
    double CellCoordinate(double coordinate, int axis) const;
    int CellOfCoordinate(double t, int axis) const;
    int CellOf(double coordinate, int axis) const;
    // The search of FindWithinRadius over the filed guides [begin, end) of one cell, edge the squared distance from
    // which a match lies in the edge band: one guide at a time, and four at a time in 128-bit lanes (the same
    // matches in the same order).
    int FindInCell(const Vector3& query, std::uint32_t begin, std::uint32_t end, float edge,
                   std::pair<std::uint32_t, float>* matches) const;
    int FindInCellLanes(const Vector3& query, std::uint32_t begin, std::uint32_t end, float edge,
                        std::pair<std::uint32_t, float>* matches) const;

    // Filed guides compared at a time.
    static constexpr int FiledGroup = 4;

    float largestRadiusSquared_ = 0.0f;
    double low_[3] = {0.0, 0.0, 0.0};
    double cellSize_ = 1.0;
    double inverseCellSize_ = 1.0;
    int dims_[3] = {1, 1, 1};
    std::vector<Circle> circles_;
    // The guides of cell c are guideIndices_[cellStarts_[c], cellStarts_[c + 1]), in guide order.
    std::vector<std::uint32_t> cellStarts_;
    std::vector<std::uint32_t> guideIndices_;
    // The circle of each filed guide beside its index, one array per coordinate and the squared radii, so that a
    // query compares a cell's guides four at a time; padded after the last cell for whole groups of four.
    std::vector<float> filedX_;
    std::vector<float> filedY_;
    std::vector<float> filedZ_;
    std::vector<float> filedRadiiSquared_;
    std::size_t largestCellCount_ = 0;
};

} // namespace Hirsuvel
} // namespace Zantiv
