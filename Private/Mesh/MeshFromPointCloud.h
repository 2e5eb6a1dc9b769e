// A triangle mesh over a point cloud (typically guide roots) built without outside connectivity, and the closest
// triangle with barycentric weights for any position: the planar Delaunay triangles of coplanar points, the convex
// hull when every point lies on it, and otherwise a surface grown over the Delaunay tetrahedra.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Private/Mesh/PointDistanceMesh.h"

#include <array>
#include <memory>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// The closest triangle of a MeshFromPointCloud and the weights of the closest point: pointIndices index the
/// points given to TryCreate (a triangle in its stored order), weights are in the same order and sum to 1.
struct TriangleWeights
{
    std::array<int, 3> pointIndices = {0, 0, 0};
    std::array<float, 3> weights = {1.0f, 0.0f, 0.0f};
};

/// Immutable once made: GetClosestTriangleWeights may be called from many threads at once.
class MeshFromPointCloud
{
public:
    /// How the seeds of a grown surface are chosen.
    enum SeedMethod : int
    {
        /// Per point, the smallest face on the edge to its nearest neighbour.
        NearestNeighbourFaces = 0,
        /// The triangles of the graph of Delaunay neighbours that stay neighbours in each point's tangent plane.
        FilteredNeighbourTriangles = 1,
    };

    /// Meshes the points (quantised to steps of 0.00001; repeats are used once). normals holds one normal per
    /// point, of any length, and is read by FilteredNeighbourTriangles only. Returns an empty pointer when no mesh
    /// can be made: fewer than three points, points that are coincident or collinear after quantisation, or a
    /// failed triangulation. Three pairwise different points always give the triangle (0, 1, 2).
    ///
    /// Raises std::logic_error after reporting: "Assert failed" for an unknown method, "normals.size() ==
    /// points.size()" for FilteredNeighbourTriangles with a normal count that differs from the point count, and
    /// "faceCount > 0u" when FilteredNeighbourTriangles finds no seed at all; also the checks of the triangulation
    /// and growing steps, which do not fail on well-formed data. Nothing is left behind. FilteredNeighbourTriangles
    /// treats the points' neighbourhoods on the parallel loop's worker threads; the result is the same on any number
    /// of threads.
    static std::shared_ptr<MeshFromPointCloud> TryCreate(const std::vector<Geometry::Vector3>& points,
                                                         const std::vector<Geometry::Vector3>& normals, int method);

    /// The triangle holding the mesh point closest to position (within the closest-point tree's tolerance) and
    /// the areas of the sub-triangles opposite each corner, normalised. When no triangle qualifies (every triangle
    /// of the mesh without area, or a position that is not a number) or the closest triangle has no area, the
    /// corner nearest to the position (the first corner of the first triangle for a position that is not a
    /// number) gets weight 1. Never fails.
    TriangleWeights GetClosestTriangleWeights(const Geometry::Vector3& position) const;

    const std::vector<Geometry::Vector3>& GetPoints() const { return points_; }

    /// Point indices of each triangle: ascending in a grown surface, in simplex slot order for hull and planar
    /// triangles (no consistent orientation).
    const std::vector<std::array<int, 3>>& GetTriangles() const { return triangles_; }

    MeshFromPointCloud(std::vector<Geometry::Vector3> points, std::vector<std::array<int, 3>> triangles);
    MeshFromPointCloud(const MeshFromPointCloud&) = delete;
    MeshFromPointCloud& operator=(const MeshFromPointCloud&) = delete;

private:
    TriangleWeights NearestCorner(const Geometry::Vector3& position, const std::array<int, 3>* triangle) const;

    std::vector<Geometry::Vector3> points_;
    std::vector<std::array<int, 3>> triangles_;
    PointDistanceMesh distanceMesh_;
};

} // namespace Zantiv::Hirsuvel
