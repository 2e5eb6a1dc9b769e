// Delaunay triangulation of a point set in three dimensions or in the xy plane, as a flat list of simplices that
// point at each other across their faces, closed by a point at infinity joined to every convex-hull facet.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// The vertex of each slot of a simplex: an input point index, -1 for the point at infinity, 0 in the slots at and
/// beyond the result dimension.
using SimplexPointIndices = std::array<std::int32_t, 4>;

/// One simplex of a triangulation. neighbors[i] (for a slot i below the result dimension) is the simplex that shares
/// every vertex of this one except the vertex of slot i; never null there, null in the slots beyond. The pointers
/// point into the vector that holds the simplex, which owns all records: move that vector, never copy it.
struct Simplex
{
    SimplexPointIndices pointIndices = {0, 0, 0, 0};
    std::array<Simplex*, 4> neighbors = {nullptr, nullptr, nullptr, nullptr};
};

/// Triangulates points after quantising them: each coordinate times coordinateScale (in double precision), rounded
/// to the nearest integer with halves away from zero, is a site; points whose three site coordinates are equal
/// (-0 equals +0) are duplicates. With planar set only x and y are triangulated (z still separates sites).
///
/// cdim receives the number of vertex slots in use per simplex, 1 + the affine dimension of the distinct sites: 4
/// (or 3 in the plane) for points spanning the space, 3 for coplanar, 2 for collinear points and 1 for a single
/// site. The result holds every simplex, finite ones first, then those with a -1 slot that join a convex-hull facet
/// (a point, an edge or a triangle) to the point at infinity. Point indices are input indices; a duplicate never
/// occurs in a simplex (its first occurrence stands for it) and is appended, in input order, to
/// duplicatePointIndices. Cospherical (or cocircular) sites get one of their valid triangulations; such regions
/// may contain simplices without volume.
///
/// Failure is no error: an empty point list, a coordinate that is not finite after scaling, or a failed build of
/// the triangulation component give an empty result with cdim -1. Raises std::logic_error, after reporting the
/// condition, for more than 2147483647 points ("points.size() <= size_t(
/// std::numeric_limits<SimplexPointIndices::value_type>::max() )") and when the component's diagnostic stream (the
/// null device) cannot be opened ("DFILE"). Any thread may call it; calls run independently.
std::vector<Simplex> GetDelaunayTriangulation(const std::vector<Geometry::Vector3>& points,
                                              std::vector<int>& duplicatePointIndices, int& cdim, float coordinateScale,
                                              bool planar);

} // namespace Zantiv::Hirsuvel
