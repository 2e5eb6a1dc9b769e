// Exact nearest triangle of a mesh to a point, with the squared distance and the barycentric weights of the
// closest point, found through a k-d tree over the triangles' bounding spheres.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Private/Mesh/IPolygonMeshSA.h"

#include <memory>
#include <vector>

namespace Zantiv::Hirsuvel
{

class PointSearchTree;

/// Keeps the mesh vertices mapped into the query frame, one bounding sphere per triangle and a k-d tree over the
/// sphere centres. A query takes a growing number of nearest centres (64, doubling up to 1024) until the spheres
/// prove that no other triangle can be nearer, else falls back to all triangles, and measures exact point-triangle
/// distances only where a sphere can still hold a nearer point.
///
/// The mesh and both transforms are not owned and must outlive the finder; the mesh's triangles must not change
/// while it exists (vertices are copied, triangle indices are read at query time). Queries may run on several
/// threads at once when the mesh's reads may.
class NearestTriangleFinder
{
public:
    struct BoundingSphere
    {
        Geometry::Vector3 center;
        float radius;
    };

    /// ownerTransform is only stored for the owner (see GetOwnerTransform); meshTransform maps the mesh vertices
    /// into the query frame and is read here only.
    NearestTriangleFinder(const Geometry::Transform* ownerTransform, const IPolygonMeshSA* mesh,
                          const Geometry::Transform* meshTransform);
    ~NearestTriangleFinder();

    NearestTriangleFinder(const NearestTriangleFinder&) = delete;
    NearestTriangleFinder& operator=(const NearestTriangleFinder&) = delete;

    /// True when a triangle qualified: barycentric receives the weights of its three vertices (in the order of its
    /// vertex indices) for the closest point, squaredDistance the squared distance and triangleIndex the triangle;
    /// on equal distances the candidate met first wins. False when none qualified (a mesh without triangles, a
    /// NaN point, or only triangles with a repeated or out-of-range vertex index, which are logged at level Error
    /// and skipped whenever they are candidates): squaredDistance is then the largest finite float and the other
    /// outputs are unchanged.
    bool FindNearestTriangle(const Geometry::Vector3& point, Geometry::Vector3& barycentric, float& squaredDistance,
                             int& triangleIndex) const;

    /// Smallest sphere holding the triangle a, b, c: the midpoint of the longest edge for right and obtuse
    /// triangles (with a 1e-5 tolerance on squared lengths), else the circumscribed sphere.
    static BoundingSphere ComputeBoundingSphere(const Geometry::Vector3& a, const Geometry::Vector3& b,
                                                const Geometry::Vector3& c);

    const Geometry::Transform* GetOwnerTransform() const { return ownerTransform_; }
    unsigned GetTriangleCount() const { return triangleCount_; }
    const std::vector<BoundingSphere>& GetSpheres() const { return spheres_; }
    float GetLargestRadius() const { return largestRadius_; }

private:
    // The nearest sphere centres, in growing numbers until they are known to hold the nearest triangle or the
    // search gives up (useNeighbours then false): their count (0 for none), with bound the smallest distance bound
    // of a usable one.
    std::size_t FindCandidates(const Geometry::Vector3& point, int* neighbours, float* neighbourDistances, float& bound,
                               bool& useNeighbours) const;

    // Measures the triangle (logging and skipping one with a repeated or missing vertex); true when it was
    // nearer than squaredDistance and was taken into the three outputs.
    bool ExamineTriangle(const Geometry::Vector3& point, unsigned triangle, Geometry::Vector3& barycentric,
                         float& squaredDistance, int& triangleIndex) const;

    unsigned triangleCount_ = 0;
    unsigned vertexCount_ = 0;
    const Geometry::Transform* ownerTransform_;
    const IPolygonMeshSA* mesh_;
    const Geometry::Transform* meshTransform_;
    std::vector<Geometry::Vector3> vertices_;
    std::vector<BoundingSphere> spheres_;
    std::vector<Geometry::Vector3> centres_; // the spheres' centres, which the tree is built over
    /// Per triangle: its three vertex indices are distinct and inside the mesh. Only such triangles tighten the
    /// search bound, so a degenerate triangle never hides a real one.
    std::vector<unsigned char> usable_;
    float largestRadius_ = 0.0f;
    std::unique_ptr<PointSearchTree> tree_;
};

} // namespace Zantiv::Hirsuvel
