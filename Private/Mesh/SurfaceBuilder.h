// Growing a triangle surface over a three-dimensional Delaunay triangulation: faces named by their place in a
// simplex, the walk around an edge through the neighbour links, and the builder that accepts seed faces and then
// grows across open edges, taking the smallest and flattest continuation.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "Private/Mesh/DelaunayTriangulation.h"

#include <array>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Zantiv::Hirsuvel
{

/// A triangle of a triangulation together with one of its edges. The face is the simplex without the vertex of
/// slot faceIndex; its third vertex (the one not on the edge) is in slot adjFaceIndex. Where a FaceEdge stands for
/// a face alone, adjFaceIndex does not count. A null simplexPtr stands for no face.
struct FaceEdge
{
    const Simplex* simplexPtr = nullptr;
    int faceIndex = 0;
    int adjFaceIndex = 0;
};

/// Point indices in ascending order: a face's three (PointTriple), an edge's two (PointPair).
using PointTriple = std::array<int, 3>;
using PointPair = std::array<int, 2>;

struct PointTripleHash
{
    std::size_t operator()(const PointTriple& triple) const;
};

struct PointPairHash
{
    std::size_t operator()(const PointPair& pair) const;
};

using PointTripleSet = std::unordered_set<PointTriple, PointTripleHash>;

/// The faces of an edge of the surface: first created it (its adjFaceIndex is at the vertex opposite the edge),
/// second closed it (null while the edge has one face).
struct EdgeFaces
{
    FaceEdge first;
    FaceEdge second;
};

/// The largest angle between the normals of two faces meeting at an edge that growth accepts (π/2 as a float).
constexpr float maxAdjFacesAngle = 1.5707964f;

/// The angle between two vectors in radians: acos of a·b / sqrt(|a|²·|b|²) in float, a quotient that is not above
/// -1 (also one that is not a number, as for a zero vector) giving π and one above 1 giving 0. Never fails.
float GetAngleBetween(const Geometry::Vector3& a, const Geometry::Vector3& b);

/// The face's three FaceEdges {simplex, faceIndex, m} for each slot m other than faceIndex, in increasing m.
std::array<FaceEdge, 3> GetEdgesOfFace(const FaceEdge& face);

/// The face's point indices in ascending order.
PointTriple GetSortedFacePointIndices(const FaceEdge& face);

/// The edge's point indices in ascending order.
PointPair GetSortedEdgePointIndices(const FaceEdge& edge);

/// Positions of the edge's two slots in increasing slot order (A, then B).
void GetEdgePoints(const FaceEdge& edge, const std::vector<Geometry::Vector3>& points, Geometry::Vector3& a,
                   Geometry::Vector3& b);

/// Position of the vertex in slot adjFaceIndex.
const Geometry::Vector3& GetThirdPoint(const FaceEdge& edge, const std::vector<Geometry::Vector3>& points);

/// The faces around the edge of the given FaceEdge other than its own face, in ring order starting with the other
/// face of its simplex; faces whose third vertex is the point at infinity are left out. With includeEdge the given
/// FaceEdge comes first. Needs a triangulation whose simplices use all four slots; on a broken one raises
/// std::logic_error after reporting "neighborPtr != nullptr", "neighborSimplexAdjFaceIndex != 4",
/// "neighborFaceAdjFaceIndex != 4" or "res.size() > ( includeEdge ? 1 : 0 )".
std::vector<FaceEdge> GetAdjacentFaceEdges(const FaceEdge& edge, bool includeEdge);

/// The growing surface. Created empty over a point list (not owned, which must outlive it, as must the simplices
/// its faces point into), seeded through TryAddFace, grown by Expand. One thread at a time.
class SurfaceBuilder
{
public:
    explicit SurfaceBuilder(const std::vector<Geometry::Vector3>& points);

    /// Adds the face unless it was offered before, one of its edges already has two faces, or it folds more than
    /// maxAdjFacesAngle against the face already on one of its edges. A refused face is remembered and never
    /// reconsidered. A face naming a point outside the list (or the point at infinity) is refused. Raises
    /// std::logic_error "insertedNewEdge" or "insertedNewFace" only if the builder's tables disagree, which cannot
    /// happen through this interface.
    bool TryAddFace(const FaceEdge& face);

    /// Grows in passes outwards from the open edges: each pass takes every open edge of the front and adds the
    /// smallest (then flattest) face around it that meets the angle limit. maxPasses -1 means no limit. Raises
    /// std::logic_error "minAdjFaceAng != maxAdjFacesAngle + 1" only for positions that are not numbers.
    void Expand(int maxPasses);

    /// The accepted faces in the order of acceptance (only simplexPtr and faceIndex count).
    const std::vector<FaceEdge>& GetFaces() const { return faces_; }

    /// Every edge of an accepted face with its faces.
    const std::unordered_map<PointPair, EdgeFaces, PointPairHash>& GetEdges() const { return edges_; }

private:
    const std::vector<Geometry::Vector3>* points_;
    std::vector<FaceEdge> faces_;
    PointTripleSet triedFaces_;
    PointTripleSet addedFaces_;
    std::unordered_map<PointPair, EdgeFaces, PointPairHash> edges_;
    // Edges in order of creation: the order of the first front, so that growth does not depend on hashing.
    std::vector<PointPair> edgeOrder_;
};

} // namespace Zantiv::Hirsuvel
