// What proves, for a point near a mesh, that AabbTree's closest-triangle search would answer with a given
// triangle, without searching: a uniform grid lists for each cell every triangle that comes within reach of it, and
// gives how far from a point every triangle but one lies at least. A later point near the first, with that
// triangle much nearer than the others' distance, has the same answer whatever order the tree visits them in. A
// point no search has answered yet gets the nearest triangle its cell lists, which the same proof may settle.
#pragma once

#include "Geometry/Native/AabbTree.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace Zantiv::Geometry
{

/// Immutable after construction: any number of threads may query one grid.
///
/// Why the answer is the tree's: the tree takes a triangle only when its distance lies below the bound set by the
/// last one it took (AabbTree::BoundScale, BoundMargin) and prunes only boxes and estimates that lie beyond the
/// bound, so the triangle it ends with lies within that tolerance of every triangle it did not take. When every
/// triangle but T lies farther from the point than T's distance widened by the tolerance, no other triangle can be
/// the last one taken, and the search ends with T, its closest point and distance by the tree's triangle rule
/// (AabbTree::ClosestPointOnTriangle). Every distance keeps a margin for the rounding of the tree's arithmetic and
/// the grid's own, which grows with a triangle's thinness and the coordinates' size.
class ClosestTriangleGrid
{
public:
    /// Builds the grid over the triangles a tree is built over (vertex indices inside the mesh). A mesh without
    /// triangles, with a corner that is not finite or with a triangle too thin to measure with margin gets a grid
    /// that proves nothing. Reads the mesh during construction only. The width says how many listed triangles a
    /// query estimates at once, as for the tree: either gives the same answers bit for bit.
    explicit ClosestTriangleGrid(const IndexedTriangles& mesh,
                                 AabbTree::EstimateWidth width = AabbTree::EstimateWidth::Widest);
    ClosestTriangleGrid(const ClosestTriangleGrid&) = delete;
    ClosestTriangleGrid& operator=(const ClosestTriangleGrid&) = delete;
    /// Leaves the grid's arrays for the next grid built to take (see KeptVectors).
    ~ClosestTriangleGrid();

    /// A distance C such that the tree's distance from any point q to every triangle but face is at least
    /// C - |q - point|; -infinity when the grid cannot tell (a refused mesh, a point outside the grid or in a cell
    /// of too many triangles).
    float Clearance(const Vector3& point, std::uint64_t face) const;

    /// What the grid tells of a point no search has answered yet: the triangle its cell lists with the smallest
    /// estimated distance (the first listed on ties), and how far every other triangle lies at least, as Clearance
    /// gives it for that triangle.
    struct Nearest
    {
        std::uint64_t face = AabbTree::NoFace;
        float clearance = -std::numeric_limits<float>::infinity();
    };

    /// The nearest listed triangle of a point and its clearance; NoFace and -infinity where Clearance cannot tell
    /// or the point's cell lists no triangle. The triangle need not be the tree's answer: Proves says when it is.
    Nearest NearestListed(const Vector3& point) const;
    /// NearestListed for count points at once, nearest[k] for points[k]: the same answers, the cells of a few dozen
    /// points loaded side by side. The arrays must not overlap.
    void NearestListed(const Vector3* points, std::size_t count, Nearest* nearest) const;

    /// The rounding margin of a face's distances; +infinity for a face the grid does not measure.
    float Margin(std::uint64_t face) const;

    /// Whether a triangle at distance (by the tree's rule) with the given margin is the tree's answer for a point
    /// from which every other triangle lies at least clearance away (by the tree's distances).
    static bool Proves(float distance, float margin, double clearance);

    /// Whether the grid can tell anything (false for the meshes it refuses).
    bool IsUsable() const { return !cellStart_.empty(); }

private:
    /// A listed triangle as three rows of four floats: (ax, ay, az, bx), (by, bz, cx, cy), (cz, margin, face, 0),
    /// the face's index stored in its float's bits; four of them transpose into lanes.
    struct alignas(16) FaceRows
    {
        float row[3][4];
    };

    /// Cells listing more triangles than this tell nothing.
    static constexpr std::uint32_t MaxListed = 64;

    struct FaceInfo;
    bool Layout(const std::vector<FaceInfo>& faces, double cellSize);
    void Fill(const std::vector<FaceInfo>& faces);
    // The cells within reach of a face, as index ranges per axis (last included).
    struct CellRange
    {
        long long first[3];
        long long last[3];
    };
    // A face's cell range; returns how many cells it holds.
    double RangeOf(const FaceInfo& info, CellRange& range) const;
    // Visits the cells of range in the layers [firstLayer, endLayer) along z, in index order.
    template <class Visit>
    void ForCells(const CellRange& range, long long firstLayer, long long endLayer, Visit&& visit) const;
    // The rows of the faces and the padding row.
    void FillRows(const std::vector<FaceInfo>& faces);
    // The corners and margins of four listed rows lane by lane.
    void Transpose(const std::uint32_t* listed, float (&corner)[3][3][4], float* margin) const;
    // The cell of a point, or -1 when it lies outside the grid.
    long long CellOf(const Vector3& point) const;
    // The listed rows of a point's cell (count a multiple of four), or null when the grid cannot tell there.
    const std::uint32_t* Listed(const Vector3& point, std::uint32_t& count) const;
    // The estimated squared distances from a point to listed rows, their margins and faces; room for the eight
    // rows at a time that wide estimates write.
    struct ListedEstimates
    {
        float estimates[MaxListed + 4];
        float margins[MaxListed + 4];
        std::uint32_t faces[MaxListed + 4];
    };
    // Estimates count listed rows; returns how many of them are triangles (padding rows end the list).
    std::uint32_t EstimateListed(const Vector3& point, const std::uint32_t* listed, std::uint32_t count,
                                 ListedEstimates& out) const;
    // NearestListed on the count listed rows of the point's cell.
    Nearest NearestOf(const Vector3& point, const std::uint32_t* listed, std::uint32_t count) const;
    // How far every one of the first count listed triangles but the one in row skip lies at least by its estimate
    // and margin, and every triangle the cell does not list by the reach: the clearance Clearance gives.
    float ListedClearance(const ListedEstimates& listed, std::uint32_t count, std::uint32_t skip) const;

    double origin_[3] = {0.0, 0.0, 0.0};
    double inverseCell_ = 0.0;
    long long dims_[3] = {0, 0, 0};
    /// Every triangle within reach_ of a cell is listed in it.
    float reach_ = 0.0f;
    /// The largest margin of any triangle.
    float largestMargin_ = 0.0f;
    /// The margin of every face by its index.
    std::vector<float> faceMargins_;
    /// Cell c lists the rows faceRows_[cellFaces_[k]] for k from cellStart_[c] to cellStart_[c + 1], a multiple of
    /// four: the last row of faceRows_ (paddingRow_) pads them, a triangle far beyond every point.
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> cellFaces_;
    std::vector<FaceRows> faceRows_;
    std::uint32_t paddingRow_ = 0;
    /// Whether the estimates are formed eight at a time (the processor has 256-bit registers).
    bool wideEstimates_ = false;
};

} // namespace Zantiv::Geometry
