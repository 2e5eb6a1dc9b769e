// A tree of axis-aligned boxes over the triangles of a mesh held as dense matrices (V: N × 3 vertex positions,
// F: M × 3 vertex indices), two children to every inner node, answering the smallest squared distance from a point
// to the triangles together with the triangle that attains it and the closest point on it. Each split cuts a
// node's triangles at the median of their barycentres along the longest axis of its box, using ranks computed once
// for the whole mesh.
#pragma once

#include <Eigen/Core>
#include <Eigen/Geometry>

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Geometry
{

/// One node of the triangle tree; the root is held by value by its owner and every node below it is a separate
/// allocation owned by its parent. After a build a node is a leaf (a face, no children), an inner node (face −1,
/// both children) or, for a build over no faces, empty (face −1, no children, empty box).
///
/// A built tree is only read: any number of threads may query it at once. Building and clearing must not overlap
/// a query.
class TriangleBoxTree
{
public:
    TriangleBoxTree();
    ~TriangleBoxTree();
    TriangleBoxTree(const TriangleBoxTree&) = delete;
    TriangleBoxTree& operator=(const TriangleBoxTree&) = delete;

    /// Clears the node and builds the tree over all faces of F.
    ///
    /// Failure: throws std::out_of_range when an entry of F names no row of V, std::bad_alloc when a node or the
    /// rank matrix cannot be allocated (the nodes built so far stay attached and are freed with the tree).
    void Build(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F);

    /// Clears the node and builds it over the listed faces, splitting by `ranks` (M × 3: entry (e, k) is the
    /// position of face e when all faces are ordered by the k-th coordinate of their barycentres; the ranks of the
    /// listed faces must be distinct along each axis). With no vertices, no faces or no listed face the node stays
    /// empty.
    ///
    /// Failure: throws std::out_of_range when an entry of F names no row of V or a listed face no row of F,
    /// std::invalid_argument when ranks does not have one row per face, std::bad_alloc as Build.
    void BuildFromRanks(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::MatrixX3i& ranks,
                        const Eigen::VectorXi& faces);

    /// Empties the node (face −1, empty box) and frees its subtrees. Does not fail.
    void Clear();

    /// The smallest squared distance from p to the faces below the node, searched within the bound `up`: returns
    /// `low` at once when low > up; otherwise, when a face below the node is strictly closer than `up`, sets `face`
    /// and `closest` to the first such face reached and its closest point and returns its squared distance, else
    /// returns `up` with `face` and `closest` unchanged. V and F must be those the tree was built from. A point
    /// with a not-a-number coordinate finds no face. Does not fail.
    double SquaredDistance(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::RowVector3d& p,
                           double low, double up, int& face, Eigen::RowVector3d& closest) const;

    /// Squared distance from p to face f of V and F, with the closest point of the face. f must name a row of F.
    /// Does not fail.
    static double FaceSquaredDistance(const Eigen::RowVector3d& p, const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F,
                                      int f, Eigen::RowVector3d& closest);
    /// The same for the face of corners a, b and c. Does not fail.
    static double FaceSquaredDistance(const Eigen::RowVector3d& p, const Eigen::RowVector3d& a,
                                      const Eigen::RowVector3d& b, const Eigen::RowVector3d& c,
                                      Eigen::RowVector3d& closest);

    /// Each face's place below the node as the turns from it to the face's leaf: bit k of paths[f] is set when the
    /// way to face f turns right at depth k. paths must hold an entry for every face of F; the entries of faces
    /// not below the node are left alone. False (entries partly written) when the tree is more than 64 levels
    /// deep. Does not fail otherwise.
    bool GetLeafPaths(std::vector<std::uint64_t>& paths) const;

    /// Whether SquaredDistance from p reaches the face whose path is a before the one whose path is b (two
    /// different leaves below the node, paths from GetLeafPaths): at the node where their ways part, the child the
    /// search visits first. Where both are within its bound the search keeps the one it reaches first. Does not
    /// fail.
    bool ReachesBefore(std::uint64_t a, std::uint64_t b, const Eigen::RowVector3d& p) const;

    const TriangleBoxTree* GetLeft() const { return left_.get(); }
    const TriangleBoxTree* GetRight() const { return right_.get(); }
    const Eigen::AlignedBox3d& GetBox() const { return box_; }
    /// The face of a leaf; −1 for an inner or empty node.
    int GetFace() const { return face_; }

private:
    bool CollectLeafPaths(std::vector<std::uint64_t>& paths, std::uint64_t path, int depth) const;
    void BuildNode(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::MatrixX3i& ranks,
                   const int* faces, int faceCount);

    std::unique_ptr<TriangleBoxTree> left_;
    std::unique_ptr<TriangleBoxTree> right_;
    Eigen::AlignedBox3d box_;
    int face_ = -1;
};

/// The point of the triangle a, b, c closest to p, found region by region (corners, edges, then the interior). A
/// triangle whose first two corners coincide never yields its a–b edge region. A flat or nearly flat triangle
/// (squared sine of its angle at a below 1e-8) that reaches the interior step answers with the closest point of its
/// edges, or with the interior formula's point when that lies on the triangle and is closer, so finite input always
/// gives a finite point of the triangle. Does not fail.
Eigen::RowVector3d FindClosestPointOnTriangle(const Eigen::RowVector3d& p, const Eigen::RowVector3d& a,
                                              const Eigen::RowVector3d& b, const Eigen::RowVector3d& c);

/// The barycentre of every face: (0 + V(F(i,0)) + V(F(i,1)) + V(F(i,2))) / 3, summed in that order. Result: M × 3.
///
/// Failure: throws std::out_of_range when an entry of F names no row of V, std::bad_alloc when the output cannot be
/// allocated.
void GetFaceBarycentres(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, Eigen::MatrixX3d& barycentres);

} // namespace Zantiv::Geometry
