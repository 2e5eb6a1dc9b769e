// Closest-point queries against a mesh, with the mesh's triangles prepared once.
#pragma once

#include <memory>

#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

namespace MayaHost
{
class TriangleTree;
}

/// A point on a mesh: position, normal, polygon, triangle and barycentric weights of the triangle's first two
/// corners.
class OPENMAYA_EXPORT MPointOnMesh
{
public:
    MPointOnMesh() = default;
    MPoint getPoint() const { return point_; }
    MVector getNormal() const { return normal_; }
    int faceIndex() const { return face_; }
    int triangleIndex() const { return triangle_; }
    void getBarycentricCoords(float& u, float& v) const
    {
        u = u_;
        v = v_;
    }

    // Host side.
    void set(const MPoint& point, const MVector& normal, int face, int triangle, float u, float v)
    {
        point_ = point;
        normal_ = normal;
        face_ = face;
        triangle_ = triangle;
        u_ = u;
        v_ = v;
    }

private:
    MPoint point_;
    MVector normal_;
    int face_ = -1;
    int triangle_ = -1;
    float u_ = 0.0f;
    float v_ = 0.0f;
};

class OPENMAYA_EXPORT MMeshIntersector
{
public:
    MMeshIntersector();
    ~MMeshIntersector();
    MMeshIntersector(const MMeshIntersector&) = delete;
    MMeshIntersector& operator=(const MMeshIntersector&) = delete;

    /// Prepares the mesh (node or data) placed by the matrix; points given to queries are in that space. Takes the
    /// tree of triangles the mesh keeps (made here when the mesh has none yet) and holds on to it: after the mesh
    /// changes, queries find points on the mesh as it was until create is called again. kInvalidParameter for an
    /// object that is not a mesh.
    MStatus create(MObject& meshObject, const MMatrix& matrix = MMatrix::identity);
    bool isCreated() const;
    /// The closest point of the mesh within maxDistance; kFailure when none is that close.
    MStatus getClosestPoint(MPoint& point, MPointOnMesh& meshPoint, double maxDistance = 1.0e+99) const;

private:
    std::shared_ptr<const MayaHost::TriangleTree> tree_;
    MMatrix matrix_;
    MMatrix inverse_;
    std::shared_ptr<void> mesh_;
};
