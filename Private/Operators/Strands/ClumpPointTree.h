// ClumpPointTree: nearest-neighbour searches over a set of three-component points (3D positions or texture
// coordinates) for the clump operator, built once per search pass. Points that are not finite are left out, so
// a strand without a usable root never disturbs the searches of the others. Points given more than once (many
// strands rooted at one spot) are held once, so that a search costs the same however many strands share a spot.
// A search for the nearest point goes to a grid of the points first and to a k-d tree when the grid cannot tell the
// nearest clearly or for several nearest points, made on first use (a pass that needs no such search makes none).
#pragma once

#include "NativeTools/Span.h"
#include "Private/Hair/HairRecords.h"
#include "Private/Hair/UnsetVector.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/Operators/Strands/ClumpPointGrid.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class ClumpPointTree
{
public:
    // Copies the points; indices returned by the searches are positions in this list.
    explicit ClumpPointTree(Span<const Vector3> points);
    explicit ClumpPointTree(const std::vector<Vector3>& points)
        : ClumpPointTree(MakeSpan(points))
    {
    }
    template <typename Allocator>
    explicit ClumpPointTree(const std::vector<Vector3, Allocator>& points)
        : ClumpPointTree(MakeSpan(points))
    {
    }
    ~ClumpPointTree();
    ClumpPointTree(const ClumpPointTree&) = delete;
    ClumpPointTree& operator=(const ClumpPointTree&) = delete;

    // No finite point was given.
    bool IsEmpty() const;

    // The index of the nearest point, the lowest of the indices given that point; -1 when the tree is empty or
    // the query is not finite.
    int FindNearest(const Vector3& query) const;

    // Up to count indices, nearest first, the indices of one point in increasing order (fewer when the tree holds
    // fewer points); empty when the query is not finite. Allocates nothing once out has room for count indices,
    // unless count is above 32. Searches may run from several threads at once.
    void FindNearest(const Vector3& query, int count, std::vector<int>& out) const;

    // FindNearest(query) of every query, into out (sized to the queries), searched in parallel ranges; queries
    // that follow each other near one spot are searched together. False when a range threw (reported; its
    // answers are then -1).
    bool FindNearestOfEach(Span<const Vector3> queries, std::vector<int>& out) const;
    // The same into out, which has room for one answer a query: every answer is written there, and nothing else is
    // allocated.
    bool FindNearestOfEach(Span<const Vector3> queries, int* out) const;
    bool FindNearestOfEach(const std::vector<Vector3>& queries, std::vector<int>& out) const
    {
        return FindNearestOfEach(MakeSpan(queries), out);
    }
    template <typename Allocator>
    bool FindNearestOfEach(const std::vector<Vector3, Allocator>& queries, std::vector<int>& out) const
    {
        return FindNearestOfEach(MakeSpan(queries), out);
    }

    // FindNearest(query) for the query points[index] of the list the tree was made from: found without a search
    // when no two of its distinct points can be at a zero distance from each other (no coordinate is non-zero and
    // below 2^-40 in magnitude), by the search otherwise; -1 for an index outside the list or a point left out.
    int FindNearestToOwnPoint(int index) const;

private:
    // The index lists from each point's distinct number (-1: left out): in parallel when no finite point is given
    // twice (false, nothing done, otherwise), or in one pass.
    bool PlaceDistinctSources(const std::vector<int>& numbers);
    void PlaceSources(const std::vector<int>& numbers);

    // How many distinct finite points there are.
    std::size_t pointCount_ = 0;
    // Whether every given point is finite and given once: each is then its own distinct point, the grid holds them
    // all, and the lists below are left empty.
    bool eachGivenOnce_ = false;
    // The distinct finite points, in the order they first occur; made by the first search of the tree when every
    // point is given once.
    mutable std::vector<Vector3> points_;
    // The indices given each distinct point, in increasing order: those of points_[i] are
    // sourceIndices_[sourceOffsets_[i], sourceOffsets_[i + 1]).
    std::vector<int> sourceOffsets_;
    std::vector<int> sourceIndices_;
    // Each given point's distinct number (-1: left out).
    std::vector<int> numbers_;
    // The nearest distinct point's number by the grid, or by the tree when the grid gives none; -1 for an empty
    // tree. The query must be finite.
    int FindNearestNumber(const Vector3& query) const;
    // The lowest index given the distinct point of a number.
    int FirstSource(int number) const;
    const PointSearchTree& Tree() const;

    // Whether every point is its own only nearest point (see FindNearestToOwnPoint).
    bool ownPointsNearest_ = false;
    std::unique_ptr<ClumpPointGrid> grid_;
    // Made by the first search that needs it.
    mutable std::once_flag treeOnce_;
    mutable std::unique_ptr<PointSearchTree> tree_;
};

class IHair;

// A strand's object-space root point, the search point of the clump trees; not a number in every component when
// the strand has no points or they cannot be read, so that the trees leave it out.
Vector3 ReadRootPoint(const IHair& hair, int strand);

// Every strand's root point (ReadRootPoint), read in parallel into out, sized to the strands (its new points are
// written by the reading alone). False when a range of strands threw (reported; its points are left as they were).
bool ReadRootPoints(const IHair& hair, UnsetVector<Vector3>& out);

} // namespace Hirsuvel
} // namespace Zantiv
