// Bounding-box tree over a triangle mesh: the closest point of the mesh to a query point, and its triangle, found
// by descending a heap-ordered tree of axis-aligned boxes.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Zantiv::Geometry
{

/// Vertex positions and one index triple (A, B, C) per triangle.
struct IndexedTriangles
{
    std::vector<Vector3> vertices;
    std::vector<std::array<std::uint64_t, 3>> faces;
};

/// Built once by median splits on the triangles' centroids, each range split across the longest side of its
/// centroids' box; every node has its triangles' axis-aligned box and the sphere around that box. Queries descend
/// the child with the nearer sphere centre first and prune subtrees whose box lies beyond a search bound that is
/// set slightly below each distance found, so the answer is the nearest triangle up to a relative tolerance of
/// about one percent or 0.001 units, whichever is tighter: the distance returned is at most
/// max(e / 0.990099, e + 0.001) for the exact nearest distance e. Where several triangles lie within that
/// tolerance of the nearest, the one found first answers.
///
/// Immutable after construction: any number of threads may query one tree. The mesh must stay alive and unchanged
/// while the tree exists.
class AabbTree
{
public:
    struct Node
    {
        Vector3 center;
        float radius;
        /// The triangle of a leaf; all bits set for internal nodes and slots the build never reaches.
        std::uint64_t face;
    };

    static constexpr std::uint64_t NoFace = ~std::uint64_t(0);

    /// Builds the tree over a mesh with at least one triangle; the caller refuses empty meshes before building.
    /// Vertex indices must lie inside the mesh's vertices.
    explicit AabbTree(const IndexedTriangles& mesh);

    /// The Euclidean distance from point to the closest point found, written with its triangle to closestPoint
    /// and faceIndex. When no triangle yields a point (only degenerate triangles, or a NaN query) the result is
    /// +infinity and both outputs are left as they were.
    float FindClosestPoint(const Vector3& point, Vector3& closestPoint, std::uint64_t& faceIndex) const;

    /// The closest point of one triangle to p under the tree's triangle rule: the projection onto the plane when
    /// p lies inside every edge, otherwise the nearest of the closest points on the edges whose outside p lies on.
    /// A triangle with a zero normal gives a non-finite point.
    static Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);

    /// The nodes in heap order with their spheres, derived from the boxes on the first call (queries do not need
    /// them); safe to call from several threads.
    const std::vector<Node>& nodes() const;
    const IndexedTriangles& mesh() const { return *mesh_; }

private:
    /// What a query reads of a node: its box and, for a leaf, where its triangle lies in leafTriangles_ (all bits
    /// set for internal nodes).
    struct SearchNode
    {
        Vector3 low;
        Vector3 high;
        std::uint64_t leaf;
    };
    /// A leaf's triangle with its corners copied, so that a query reads one record per leaf; leaves that lie
    /// side by side in the tree lie side by side here.
    struct LeafTriangle
    {
        Vector3 a;
        Vector3 b;
        Vector3 c;
        std::uint64_t face;
    };
    /// The two children of one node, sharing a cache line: a descent reads one line per level.
    struct alignas(64) ChildPair
    {
        SearchNode child[2];
    };
    struct BuildInput;
    class ClosestPointSearch;

    void Build(std::size_t node, std::size_t begin, std::size_t end, BuildInput& input);
    void BuildLeaf(std::size_t node, std::size_t slot, std::uint64_t face);
    SearchNode& SearchSlot(std::size_t node);
    const SearchNode& SearchSlot(std::size_t node) const;

    const IndexedTriangles* mesh_;
    mutable std::once_flag nodesOnce_;
    mutable std::vector<Node> nodes_;
    /// The boxes of the nodes in the same heap order: the root apart, the children of node i in pairs[i].
    SearchNode root_;
    std::vector<ChildPair> pairs_;
    std::vector<LeafTriangle> leafTriangles_;
};

} // namespace Zantiv::Geometry
