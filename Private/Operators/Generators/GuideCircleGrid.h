// GuideCircleGrid: the guides of the circle guide weights filed in a uniform grid of cells at least as wide as the
// largest circle, so that the guides within that circle of a root are found in the 27 cells around the root's.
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
    /// Files the guides (copied) in cells over the box of the queries to come, grown by the radius; guides outside
    /// it go to the cells at its border. The radius must be positive and finite, the points and queries finite.
    /// Throws only what allocation throws.
    GuideCircleGrid(const std::vector<Vector3>& guides, const std::vector<Vector3>& queries, float radius);

    /// Replaces matches with every guide whose squared distance to query (summed over the axes in order, in floats)
    /// is below the radius squared in floats, as (guide, squared distance) pairs in no particular order: the guides
    /// a k-d tree's radius search finds. False, matches unspecified, when a guide lies within a ten-thousandth
    /// (of the squared radius) inside the circle's edge, where the tree's rounding may take or leave it.
    bool FindWithinRadius(const Vector3& query, std::vector<std::pair<std::uint32_t, float>>& matches) const;

private:
    int CellOf(float coordinate, int axis) const;

    float radiusSquared_;
    double low_[3] = {0.0, 0.0, 0.0};
    double cellSize_ = 1.0;
    int dims_[3] = {1, 1, 1};
    // The guides of cell c are guides_[cellStarts_[c], cellStarts_[c + 1]), numbered by indices_.
    std::vector<std::uint32_t> cellStarts_;
    std::vector<Vector3> guides_;
    std::vector<std::uint32_t> indices_;
};

} // namespace Hirsuvel
} // namespace Zantiv
