// Exact nearest triangle of a mesh to a point, with the squared distance and the barycentric weights of the
// closest point, found through a bounding-volume hierarchy; ties are answered as the sphere search answers them.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/TriangleSphereSearch.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Geometry
{
class ClosestTriangleScene;
class NearVertexGrid;
} // namespace Zantiv::Geometry

namespace Zantiv::Hirsuvel
{

class TriangleDistanceBounds;

/// Keeps the mesh vertices mapped into the query frame and their triangles in a bounding-volume hierarchy. A query
/// measures the exact point-triangle distance (GetClosestPointOnTriangle) of every triangle the hierarchy finds
/// within the nearest distance measured so far, so the answer is the triangle of least squared distance. The
/// triangles found are taken a few dozen at a time: a lower bound on each one's distance (TriangleDistanceBounds,
/// unless the finder is built without them) leaves out most of them, and the corners of the others (kept in a copy of
/// their own, triangle by triangle) are fetched from memory together before they are measured.
///
/// Where several triangles share that least distance, the answer is the one the sphere search (TriangleSphereSearch)
/// picks; where that search misses the least distance (its spheres are a little too small for some nearly
/// right-angled triangles), the tied triangle of lowest index answers.
///
/// The mesh and both transforms are not owned and must outlive the finder; the mesh's triangles must not change
/// while it exists (vertices and triangle indices are copied, but the sphere search reads the indices again).
/// Queries may run on several threads at once when the mesh's reads may. When Embree cannot build its hierarchy
/// every query takes the sphere search alone.
///
/// A query first measures the triangles around a vertex near the point (Geometry::NearVertexGrid) and starts the
/// hierarchy's search within the least of their distances, which every answer lies within, so that the search
/// meets far fewer triangles than from an unbounded start (and takes their measures again when it meets them);
/// the answers are the same either way.
class NearestTriangleFinder
{
public:
    using BoundingSphere = TriangleSphereSearch::BoundingSphere;

    /// How a hierarchy search starts: within the bound of the near-vertex grid, or unbounded (to compare with).
    enum class SearchStart
    {
        NearVertex,
        Unbounded
    };

    /// Whether candidates are first bounded from below by their planes (TriangleDistanceBounds), or all measured.
    /// The planes cost about a tenth of a microsecond per triangle to build and pay off over many queries that
    /// meet many candidates; a finder built for one query per point next to the surface, where the search ends
    /// within a few triangles, does better without them. The answers are the same either way.
    enum class CandidateBounds
    {
        Planes,
        None
    };

    /// ownerTransform is only stored for the owner (see GetOwnerTransform); meshTransform maps the mesh vertices
    /// into the query frame and is read here only.
    NearestTriangleFinder(const Geometry::Transform* ownerTransform, const IPolygonMeshSA* mesh,
                          const Geometry::Transform* meshTransform, SearchStart start = SearchStart::NearVertex,
                          CandidateBounds candidateBounds = CandidateBounds::Planes);
    ~NearestTriangleFinder();

    NearestTriangleFinder(const NearestTriangleFinder&) = delete;
    NearestTriangleFinder& operator=(const NearestTriangleFinder&) = delete;

    /// True when a triangle qualified: barycentric receives the weights of its three vertices (in the order of its
    /// vertex indices) for the closest point, squaredDistance the squared distance and triangleIndex the triangle
    /// (equal distances: see the class). False when none qualified (a mesh without triangles, a NaN point, or only
    /// triangles with a repeated or out-of-range vertex index): squaredDistance is then the largest finite float
    /// and the other outputs are unchanged. Triangles with a repeated vertex index are logged at level Error and
    /// skipped whenever they are candidates, those with an index outside the vertices once when the finder is made.
    bool FindNearestTriangle(const Geometry::Vector3& point, Geometry::Vector3& barycentric, float& squaredDistance,
                             int& triangleIndex) const;

    /// The sphere search alone (what every query was before the hierarchy, kept to compare with): the same
    /// outputs and logging, but it may answer a triangle farther than the nearest. Logs skipped triangles when log
    /// is set.
    bool FindNearestTriangleBySpheres(const Geometry::Vector3& point, Geometry::Vector3& barycentric,
                                      float& squaredDistance, int& triangleIndex, bool log = true) const
    {
        return spheres_.FindNearest(point, barycentric, squaredDistance, triangleIndex, log);
    }

    /// TriangleSphereSearch::ComputeBoundingSphere.
    static BoundingSphere ComputeBoundingSphere(const Geometry::Vector3& a, const Geometry::Vector3& b,
                                                const Geometry::Vector3& c)
    {
        return TriangleSphereSearch::ComputeBoundingSphere(a, b, c);
    }

    const Geometry::Transform* GetOwnerTransform() const { return ownerTransform_; }
    unsigned GetTriangleCount() const { return triangleCount_; }
    const std::vector<BoundingSphere>& GetSpheres() const { return spheres_.GetSpheres(); }
    float GetLargestRadius() const { return spheres_.GetLargestRadius(); }
    /// The bytes that start the hierarchy's searches (the near-vertex grid); 0 without it.
    std::size_t GetStartingRadiusBytes() const;
    /// Whether candidates are bounded by their planes before they are measured (see CandidateBounds).
    bool HasCandidateBounds() const { return bounds_ != nullptr; }

private:
    struct NearestSearch;

    /// A triangle's corners in the query frame, read in one run of memory; zero for a triangle with an index
    /// outside the vertices, which no search meets.
    struct TriangleCorners
    {
        Geometry::Vector3 corner[3];
    };

    // Fills triangles_ and repeatsVertex_ from the vertices and the triangles' vertex indices.
    void CopyCorners(const std::vector<std::uint32_t>& corners);
    // Starts fetching a triangle's corners into the cache.
    void FetchCorners(std::uint32_t triangle) const;

    NearestTriangleFinder(const Geometry::Transform* ownerTransform, const IPolygonMeshSA* mesh,
                          const Geometry::Transform* meshTransform, const std::vector<int>& indices, SearchStart start,
                          CandidateBounds candidateBounds);

    // The mesh's vertices mapped into the query frame, and its triangles' vertex indices.
    static std::vector<Geometry::Vector3> ReadVertices(const IPolygonMeshSA* mesh,
                                                       const Geometry::Transform* transform);
    static std::vector<int> ReadTriangles(const IPolygonMeshSA* mesh);

    unsigned triangleCount_ = 0;
    const Geometry::Transform* ownerTransform_;
    std::vector<Geometry::Vector3> vertices_;
    TriangleSphereSearch spheres_;
    /// Every triangle's corners, and whether it repeats a vertex index, by triangle.
    std::vector<TriangleCorners> triangles_;
    std::vector<bool> repeatsVertex_;
    /// Lower bounds on every triangle's distance, which leave out most candidates before they are measured; null
    /// when every candidate is measured.
    std::unique_ptr<TriangleDistanceBounds> bounds_;
    std::unique_ptr<Geometry::ClosestTriangleScene> scene_;
    /// The start of hierarchy searches; null when they start unbounded.
    std::unique_ptr<Geometry::NearVertexGrid> nearVertices_;
};

} // namespace Zantiv::Hirsuvel
