// The sphere search for the nearest triangle of a mesh: one bounding sphere per triangle and a k-d tree over
// their centres. It answers, among triangles at one least distance, the one the nearest-triangle finder reports.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/Mesh/PointSearchTree.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// A query takes a growing number of nearest sphere centres (64, doubling up to 1024) until the spheres prove that
/// no other triangle can be nearer, else falls back to all triangles in index order, and measures exact
/// point-triangle distances (GetClosestPointOnTriangle) only where a sphere can still hold a nearer point; among
/// equal distances the candidate met first wins (nearest centre first, among equal centre distances as the tree
/// meets them, or lowest index in the fallback). Its spheres are a little too small for some nearly right-angled
/// triangles (a tolerance of the sphere rule), so it may miss the nearest triangle.
///
/// The k-d tree is built on the first query, from any thread. The mesh and the vertex list are read in place and
/// must outlive the search, unchanged; queries may run on several threads at once when the mesh's reads may.
class TriangleSphereSearch
{
public:
    struct BoundingSphere
    {
        Geometry::Vector3 center;
        float radius;
    };

    /// vertices are the mesh's vertices in the query frame, indices three vertex indices per triangle as the mesh
    /// gives them. Triangles with an index outside the vertices are logged at level Error here.
    TriangleSphereSearch(const IPolygonMeshSA* mesh, const std::vector<Geometry::Vector3>& vertices,
                         const std::vector<int>& indices);
    ~TriangleSphereSearch();
    TriangleSphereSearch(const TriangleSphereSearch&) = delete;
    TriangleSphereSearch& operator=(const TriangleSphereSearch&) = delete;

    /// Whether the triangle's three vertex indices are distinct and inside the vertices.
    bool IsUsable(unsigned triangle) const { return usable_[triangle] != 0; }

    /// The nearest triangle as the search finds it, with the outputs of NearestTriangleFinder::FindNearestTriangle;
    /// skipped triangles are logged at level Error when log is set.
    bool FindNearest(const Geometry::Vector3& point, Geometry::Vector3& barycentric, float& squaredDistance,
                     int& triangleIndex, bool log) const;

    /// Of the count triangles tied at the least squared distance of all usable triangles to point, the one the
    /// search answers; -1 when it answers a farther triangle. Settled from the spheres alone where they make it
    /// plain, else by the tree's search.
    int SettleTie(const Geometry::Vector3& point, const std::uint32_t* tied, std::size_t count,
                  float squaredDistance) const;

    /// Smallest sphere holding the triangle a, b, c: the midpoint of the longest edge for right and obtuse
    /// triangles (with a 1e-5 tolerance on squared lengths), else the circumscribed sphere.
    static BoundingSphere ComputeBoundingSphere(const Geometry::Vector3& a, const Geometry::Vector3& b,
                                                const Geometry::Vector3& c);

    /// Logs a triangle with a repeated vertex index at level Error.
    static void LogDegenerateTriangle(unsigned triangle);

    const std::vector<BoundingSphere>& GetSpheres() const { return spheres_; }
    float GetLargestRadius() const { return largestRadius_; }

private:
    // Checks and bounds every triangle: usable_, the spheres, their centres and the radius figures; logs those
    // with a corner outside the vertices.
    void BoundTriangles(const std::vector<int>& indices);

    // SettleTie from the spheres alone: -1 when that is not sure.
    int SettleTieWithoutSearch(const Geometry::Vector3& point, const std::uint32_t* tied, std::size_t count,
                               float squaredDistance) const;

    // SettleTie by replaying the search's growing lists from the centres within its reach.
    int SettleTieBySearch(const Geometry::Vector3& point, const std::uint32_t* tied, std::size_t count) const;

    // Whether the search meets centre a before centre b at equal distances, as it does when both lie in one leaf
    // of the tree; false when b comes first or when that is not sure.
    bool IsMetBefore(unsigned a, unsigned b) const;

    // Where the k-d tree keeps each sphere centre, built with the tree.
    const std::vector<PointSearchTree::LeafPlace>& GetLeafPlaces() const;

    // The squared distance from point to the triangle's sphere centre as the k-d tree measures it.
    float CentreDistance(const Geometry::Vector3& point, unsigned triangle) const;

    // A few hundred roundings of the larger of the mesh's extent and the point's magnitude.
    float RoundingSlack(const Geometry::Vector3& point) const;

    // The distance from point to the triangle's sphere centre (in double precision) less the sphere's radius.
    float SphereLowerBound(const Geometry::Vector3& point, unsigned triangle) const;

    // The k-d tree over the sphere centres, built on first use.
    const PointSearchTree& GetSphereTree() const;

    // The nearest sphere centres, in growing numbers until they are known to hold the nearest triangle or the
    // search gives up (useNeighbours then false): their count (0 for none), with bound the smallest distance bound
    // of a usable one.
    std::size_t FindCandidates(const Geometry::Vector3& point, int* neighbours, float* neighbourDistances, float& bound,
                               bool& useNeighbours) const;

    // Measures the triangle (logging and skipping one with a repeated or missing vertex); true when it was
    // nearer than squaredDistance and was taken into the three outputs.
    bool ExamineTriangle(const Geometry::Vector3& point, unsigned triangle, Geometry::Vector3& barycentric,
                         float& squaredDistance, int& triangleIndex, bool log) const;

    const IPolygonMeshSA* mesh_;
    const std::vector<Geometry::Vector3>& vertices_;
    unsigned triangleCount_ = 0;
    unsigned vertexCount_ = 0;
    std::vector<BoundingSphere> spheres_;
    std::vector<Geometry::Vector3> centres_; // the spheres' centres, which the tree is built over
    /// Per triangle: its three vertex indices are distinct and inside the mesh. Only such triangles tighten the
    /// search bound, so a degenerate triangle never hides a real one.
    std::vector<unsigned char> usable_;
    float largestRadius_ = 0.0f;
    /// The smallest radius of a usable triangle's sphere, and the most by which such a sphere misses a corner of
    /// its triangle (the tolerance of the right-angle rule).
    float smallestRadius_ = std::numeric_limits<float>::infinity();
    float largestShortfall_ = 0.0f;
    /// The largest magnitude of a vertex coordinate.
    float extent_ = 0.0f;
    mutable std::once_flag treeBuilt_;
    mutable std::unique_ptr<PointSearchTree> tree_;
    mutable std::vector<PointSearchTree::LeafPlace> leafPlaces_;
};

} // namespace Zantiv::Hirsuvel
