// PointSearchTree: nearest-neighbour and fixed-radius searches over a list of three-component points (3D positions
// or texture coordinates), through a k-d tree built once over the list.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// Reads the points in place: the list must outlive the tree and stay unchanged while it is used. Built once, then
/// read-only: searches may run from several threads at once. A query that is not finite finds arbitrary points;
/// callers that may meet one check it first (IsFinitePoint).
class PointSearchTree
{
public:
    /// Builds the tree over points, which it reads in place: they must outlive the tree, unchanged. An empty list
    /// gives a tree whose searches find nothing. Throws only what allocation throws.
    explicit PointSearchTree(const std::vector<Vector3>& points);
    ~PointSearchTree();
    PointSearchTree(const PointSearchTree&) = delete;
    PointSearchTree& operator=(const PointSearchTree&) = delete;

    /// The number of points the tree was built over.
    int GetPointCount() const;

    /// Up to count points nearest to query, nearest first (on equal distances the one the search meets first):
    /// their positions in the list go to indices and their squared distances to distancesSquared, which must hold
    /// count entries each. Returns how many were found: fewer than count only when the tree holds fewer points, 0
    /// for an empty tree or a count of 0 or less.
    int FindNearest(const Vector3& query, int count, int* indices, float* distancesSquared) const;

    /// True only when fewer than count points lie at a squared distance below radiusSquared from query, told from
    /// the boxes of the tree's nodes (so false also when the leaves that reach the ball hold count points or
    /// more). The boxes are gathered on the first call; calls may run from several threads at once.
    bool HasFewerWithin(const Vector3& query, float radiusSquared, int count) const;

    /// Where the tree keeps a point: the first position of its leaf and its own position in the order the leaves
    /// list their points. Searches meet the points of one leaf in the order of their positions.
    struct LeafPlace
    {
        std::uint32_t leaf;
        std::uint32_t position;
    };
    /// The place of every point of the list, in list order.
    std::vector<LeafPlace> GetLeafPlaces() const;

    /// The position in the list of the point nearest to query, its squared distance to distanceSquared when that
    /// is given; -1 (distanceSquared untouched) for an empty tree.
    int FindNearest(const Vector3& query, float* distanceSquared = nullptr) const;

    /// Replaces matches with every point whose squared distance to query is strictly below radiusSquared, as
    /// (position in the list, squared distance) pairs in the order the search meets them: sorted by distance with
    /// a stable sort they come in FindNearest's order, so the nearest of them are FindNearest's answers.
    void FindWithinRadius(const Vector3& query, float radiusSquared,
                          std::vector<std::pair<std::uint32_t, float>>& matches) const;

private:
    struct Index;
    /// A node of the tree with the box of its points and their number, in depth-first order: an inner node's first
    /// child follows it, second names its second child (0 for a leaf).
    struct CountNode
    {
        float low[3];
        float high[3];
        std::uint32_t count;
        std::uint32_t second;
    };
    const std::vector<CountNode>& GetCountNodes() const;
    // Appends the node (a tree node) and its subtree; returns its position.
    std::uint32_t AddCountNode(const void* node) const;

    std::unique_ptr<Index> index_;
};

/// Whether all three components are finite. Inline: the clump searches ask it of every query.
inline bool IsFinitePoint(const Vector3& point)
{
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

/// The squared distance as the tree's searches sum it: the axes in order, in floats. Other searches that must agree
/// with the tree's bit for bit measure with it.
inline float SearchSquaredDistance(const Vector3& a, const Vector3& b)
{
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        const float difference = a[k] - b[k];
        sum += difference * difference;
    }
    return sum;
}

} // namespace Zantiv::Hirsuvel
