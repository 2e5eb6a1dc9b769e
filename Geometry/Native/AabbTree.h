// Bounding-box tree over a triangle mesh: the closest point of the mesh to a query point, and its triangle, found
// by descending a tree of axis-aligned boxes.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <array>
#include <cstdint>
#include <limits>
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
/// centroids' box; every node has its triangles' axis-aligned box. Two levels of splits are stored as one node
/// holding up to four children's boxes side by side, and ranges of at most eight triangles are stored whole, their
/// corners side by side. Queries first follow the children of nearest box centre down to a bucket, then visit the
/// subtrees left aside and prune those whose box lies beyond a search bound that is set slightly below each
/// distance found, so the answer is the nearest triangle up to a relative tolerance of about one percent or 0.001
/// units, whichever is tighter: the distance returned is at most max(e / 0.990099, e + 0.001) for the exact nearest
/// distance e. Where several triangles lie within that tolerance of the nearest, the one found first answers.
/// Searching for several points at once gives each point the answer it has alone.
///
/// Immutable after construction: any number of threads may query one tree. The tree keeps what it needs of the mesh
/// (the triangles' corners and vertex indices), so the mesh may change or go once the tree is built.
class AabbTree
{
public:
    /// One node of the binary tree of splits, in heap order, with the sphere around its box.
    struct Node
    {
        Vector3 center;
        float radius;
        /// The triangle of a leaf; all bits set for internal nodes and slots the build never reaches.
        std::uint64_t face;
    };

    static constexpr std::uint64_t NoFace = ~std::uint64_t(0);

    /// Once a triangle at distance d is found, the search takes only triangles nearer than
    /// min(BoundScale * d, max(d - BoundMargin, 0)): the tolerance of its answers.
    static constexpr float BoundScale = 0.990099f;
    static constexpr float BoundMargin = 0.001f;

    /// What FindClosestTriangle reports: the closest point found, its triangle, and that triangle's corners and
    /// vertex indices as the tree holds them, so that callers need not look the triangle up in the mesh again.
    struct ClosestTriangle
    {
        float distance = std::numeric_limits<float>::infinity();
        Vector3 point;
        std::uint64_t face = NoFace;
        std::array<Vector3, 3> corners;
        std::array<std::uint64_t, 3> vertices{};
    };

    /// What a caller knows of a point before searching for it: every triangle but face lies at least distance from
    /// the point by the tree's distances (the triangle rule's). A search told it ends as soon as it holds face with
    /// a bound within that distance, since no other triangle could then replace face: the answer is the one the
    /// whole search gives. The default, or a distance that is not positive, tells nothing.
    struct OthersBeyond
    {
        std::uint64_t face = NoFace;
        float distance = 0.0f;
    };

    /// How many triangles of a bucket the search estimates at once: as many as the processor's registers hold, or
    /// four (so that tests can compare the two). Either gives the same answers.
    enum class EstimateWidth
    {
        Widest,
        Four,
    };

    /// Builds the tree over a mesh with at least one triangle; the caller refuses empty meshes before building.
    /// Vertex indices must lie inside the mesh's vertices. The mesh is read during construction only.
    explicit AabbTree(const IndexedTriangles& mesh, EstimateWidth width = EstimateWidth::Widest);

    /// The Euclidean distance from point to the closest point found, written with its triangle to closestPoint
    /// and faceIndex. When no triangle yields a point (only degenerate triangles, or a NaN query) the result is
    /// +infinity and both outputs are left as they were.
    float FindClosestPoint(const Vector3& point, Vector3& closestPoint, std::uint64_t& faceIndex) const;
    /// The same search, reporting the triangle found with its corners and vertex indices. When no triangle yields
    /// a point the distance is +infinity and the face NoFace.
    ClosestTriangle FindClosestTriangle(const Vector3& point) const;
    /// FindClosestTriangle for each of count points, answers[i] for points[i]: the same answers, the searches of
    /// a few points run side by side so that their waits for memory overlap. The arrays must not overlap.
    void FindClosestTriangles(const Vector3* points, std::size_t count, ClosestTriangle* answers) const;
    /// The same, told others[i] for points[i]: the same answers, the searches ended where others[i] shows that
    /// nothing is left to find. A bound that is not a true one gives wrong answers.
    void FindClosestTriangles(const Vector3* points, std::size_t count, const OthersBeyond* others,
                              ClosestTriangle* answers) const;

    /// The closest point of one triangle to p under the tree's triangle rule: the projection onto the plane when
    /// p lies inside every edge, otherwise the nearest of the closest points on the edges whose outside p lies on.
    /// A triangle with a zero normal gives a non-finite point.
    static Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);

    /// The binary tree of splits in heap order down to single triangles (the children of node i are 2i + 1 and
    /// 2i + 2) with the spheres of its boxes, built on the first call (queries do not need it); safe to call from
    /// several threads.
    const std::vector<Node>& nodes() const;

private:
    /// Up to four children: their boxes lane by lane (low[k][lane] is coordinate k of child lane's low corner),
    /// the boxes' centres ((low + high) * 0.5, so that a query need not form them on its way down) and what each
    /// child is: a node index, a Bucket reference, or NoChild (whose box is NaN, so that no query enters it).
    struct alignas(64) QuadNode
    {
        float low[3][4];
        float high[3][4];
        float centre[3][4];
        std::uint64_t child[4];
    };
    /// Four triangles of a bucket, lane by lane: corner[v][k][lane] is coordinate k of corner v (A, B, C) of the
    /// triangle in lane. Unused lanes have NaN corners and no face.
    struct alignas(64) TriangleGroup
    {
        float corner[3][3][4];
        std::uint64_t face[4];
    };
    struct Box
    {
        Vector3 low;
        Vector3 high;
    };
    struct BuildInput;
    class ClosestPointSearch;

    /// A child reference to a bucket: the bit, the index of its first triangle group times two, plus one when it
    /// has a second group.
    static constexpr std::uint64_t Bucket = std::uint64_t(1) << 63;
    static constexpr std::uint64_t NoChild = ~std::uint64_t(0);
    static constexpr std::size_t BucketSize = 8;
    /// How many searches FindClosestTriangles runs side by side (more gained nothing on a mesh of 100k triangles).
    static constexpr std::size_t SearchBatch = 4;

    /// Where a subtree's records go: its first quad node and its first triangle group (a subtree's quads and groups
    /// follow one another in depth-first order, and how many it holds follows from its triangle count alone).
    struct Slots
    {
        std::size_t quad = 0;
        std::size_t group = 0;
    };
    /// Subtrees of more triangles than this build their children's subtrees in parallel.
    static constexpr std::size_t ParallelBuildSize = 512;
    static Slots SubtreeSize(std::size_t count, bool isRoot);
    static int ChildCounts(std::size_t count, std::size_t (&counts)[4]);
    std::uint64_t BuildChild(std::size_t begin, std::size_t end, BuildInput& input, Box& box, Slots slots);
    std::uint64_t BuildBucket(std::size_t begin, std::size_t end, const BuildInput& input, Box& box, Slots slots);
    std::size_t BuildQuad(std::size_t begin, std::size_t end, BuildInput& input, Box& box, Slots slots);
    static Box FaceBox(const IndexedTriangles& mesh, std::uint64_t face);
    IndexedTriangles CornerTriangles() const;
    Box BuildHeapNode(std::size_t node, std::size_t begin, std::size_t end, BuildInput& input) const;
    void RunSearches(const Vector3* points, std::size_t count, const OthersBeyond* others,
                     ClosestTriangle* answers) const;

    /// The vertex indices of every face, for the answers.
    std::vector<std::array<std::uint64_t, 3>> faces_;
    mutable std::once_flag nodesOnce_;
    mutable std::vector<Node> nodes_;
    /// The root is quads_[0]; every node's children follow it.
    std::vector<QuadNode> quads_;
    /// The buckets' triangles, in the order of the buckets in the tree.
    std::vector<TriangleGroup> groups_;
    /// Whether queries estimate a bucket's eight triangles at once (the processor has 256-bit registers).
    bool wideEstimates_ = false;
};

} // namespace Zantiv::Geometry
