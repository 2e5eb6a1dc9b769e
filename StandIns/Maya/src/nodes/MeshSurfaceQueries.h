// Ray casts and closest points on a mesh geometry, in any space a matrix places the mesh in. Ray casts go through the
// tree kept with the geometry when acceleration is asked for, else through the triangles one by one, as Maya casts
// without an accelerator; both give the same answers.
#pragma once

#include <vector>

#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

#include "StandIns/Maya/src/nodes/TriangleTree.h"

namespace MayaHost
{

class MeshGeometry;

/// A ray cast against a mesh placed by `placement` (object space to the ray's space).
struct MeshRayCast
{
    MPoint origin;
    MVector direction;
    double maxParam = 0.0;
    /// Hits behind the origin count too (down to -maxParam).
    bool bothWays = false;
    /// How far (in barycentric weights) a hit may lie off its triangle.
    double tolerance = 0.0;
    MMatrix placement;
    /// The polygons to test, sorted and unique; all of them when null.
    const std::vector<int>* polygons = nullptr;
    /// Through the geometry's tree (made on first use) rather than triangle by triangle.
    bool accelerated = false;
};

/// The nearest hit (NearerRayHit's order) in the ray's space: its point, its parameter as distance, its triangle in
/// the geometry's triangulation. False when the ray hits nothing.
bool NearestMeshHit(const MeshGeometry& mesh, const MeshRayCast& cast, TreeHit& hit);
/// Every hit, sorted by SortRayHits.
void AllMeshHits(const MeshGeometry& mesh, const MeshRayCast& cast, std::vector<TreeHit>& hits);
/// The point of the mesh placed by `placement` closest to `point`, within maxDistance (in the placed space); through
/// the geometry's tree. False when none is that close or the mesh has no triangles.
bool ClosestMeshPoint(const MeshGeometry& mesh, const MPoint& point, const MMatrix& placement, double maxDistance,
                      TreeHit& hit);

} // namespace MayaHost
