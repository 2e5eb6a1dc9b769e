// Seed faces for growing a surface over a three-dimensional Delaunay triangulation: per point the smallest face on
// the edge to its nearest neighbour, or the triangles of the point graph left after each point's Delaunay
// neighbours are thinned to those that stay neighbours in its tangent plane.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Private/Mesh/DelaunayTriangulation.h"
#include "Private/Mesh/SurfaceBuilder.h"

#include <vector>

namespace Zantiv::Hirsuvel
{

/// One list per point: the indices of the points adjacent to it, ascending, without duplicates or the point itself.
using PointAdjacency = std::vector<std::vector<int>>;

// Every triangulation handed to these functions has all four slots of its simplices in use (a three-dimensional
// triangulation of points spanning space); a finite simplex is one without a -1 slot.

/// One seed per point (only simplexPtr and faceIndex count): around the point's shortest Delaunay edge (the first
/// met on equal lengths), the face whose third point X makes max(|B - X|², |A - X|²) smallest (the first on
/// ties). Points in no finite simplex, duplicates among them, get a null seed. Raises std::logic_error
/// "minSizeEdgesByPoint[pointIndex].simplexPtr == nullptr" if a listed duplicate occurs in a simplex, and the
/// errors of GetAdjacentFaceEdges on a broken triangulation.
std::vector<FaceEdge> FindNearestNeighbourMinSizeFaces(const std::vector<Simplex>& simplices,
                                                       const std::vector<Geometry::Vector3>& points,
                                                       const std::vector<int>& duplicatePointIndices);

/// The points that share a simplex (finite or not) with each point. Points in no simplex get empty lists. Point
/// indices must be below pointCount.
PointAdjacency GetAllPointsAdjacentPointIndices(const std::vector<Simplex>& simplices, int pointCount);

/// The entries of adjacent (the neighbours of point pointIndex) that remain neighbours of the point in the planar
/// Delaunay triangulation of the neighbourhood flattened into the point's tangent plane (normal normals[pointIndex],
/// of any non-zero length). Each neighbour keeps its distance; one whose normal points against the point's normal
/// is put on the opposite side. A neighbour without a projection (offset parallel to the normal, or zero) is left
/// out of the flattened neighbourhood and of the result. A failed planar triangulation, or a neighbour that
/// flattens onto the point itself, gives an empty result. Ascending order. points and normals must hold every
/// index used.
std::vector<int> GetFilteredAdjacentPointIndices(int pointIndex, const std::vector<int>& adjacent,
                                                 const std::vector<Geometry::Vector3>& points,
                                                 const std::vector<Geometry::Vector3>& normals);

/// Keeps in the list of every point i only the entries b whose own list holds i.
void MakeAdjacencyMutual(PointAdjacency& adjacency);

/// Every triangle of the adjacency graph, once, as a sorted triple.
PointTripleSet GetAdjacencyTriangles(const PointAdjacency& adjacency);

/// The triangles of the set that are faces of finite simplices, once each, as faces (only simplexPtr and faceIndex
/// count), ordered by their largest squared edge length, smallest first (stable among equals).
std::vector<FaceEdge> GetTriangleFacesBySize(const std::vector<Simplex>& simplices,
                                             const std::vector<Geometry::Vector3>& points,
                                             const PointTripleSet& triangles);

} // namespace Zantiv::Hirsuvel
