// Face, vertex and edge normals of a triangle mesh held as dense matrices (V: N × 3 vertex positions, F: M × 3
// vertex indices), with the per-face measures they are weighted by and the list of the mesh's distinct edges. The
// signed-distance record keeps these normals as the pseudonormals of its sign test.
//
// Conventions: corner j of face f is vertex F(f, j); the edge opposite corner j joins corners (j + 1) mod 3 and
// (j + 2) mod 3; per-corner data of face f sit in row f, column j. Every function resizes its outputs before filling
// them, and every function that reads V through F first checks that F's entries name rows of V.
#pragma once

#include <Eigen/Core>

namespace Zantiv::Geometry
{

/// Weight of a face's normal in the normal of each of its corners' vertices.
enum class VertexNormalWeighting : int
{
    Uniform = 0, ///< every corner weighs 1
    Area = 1,    ///< the face's double area
    Angle = 2,   ///< the corner's interior angle
};

/// Weight of a face's normal in the normal of each of its edges.
enum class EdgeNormalWeighting : int
{
    Uniform = 0, ///< every face weighs 1
    Area = 1,    ///< the face's double area
};

/// Unit normal of every face: the normalised cross product (V(F(f,1)) − V(F(f,0))) × (V(F(f,2)) − V(F(f,0))).
/// A face whose cross product has zero or non-finite length (collinear or coincident corners, non-finite
/// coordinates) gets the default vector Z exactly. Result: M × 3.
///
/// Failure: throws std::out_of_range when an entry of F names no row of V, std::bad_alloc when the output cannot be
/// allocated.
void ComputeFaceNormals(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::RowVector3d& Z,
                        Eigen::MatrixX3d& faceNormals);

/// Normal of every vertex: the sum over its face corners, in face order, of the corner weight times the face's
/// normal, then normalised. A corner whose weighted normal is not finite (the undefined angle at a corner of a
/// zero-length edge, a non-finite face normal) adds nothing, and a vertex whose sum has zero or non-finite length
/// (a vertex of no face or of degenerate faces only) gets the zero vector. Any weighting code other than Uniform and
/// Angle counts as Area. faceNormals must have M rows. Result: N × 3.
///
/// Failure: throws std::out_of_range when an entry of F names no row of V, std::invalid_argument when faceNormals
/// does not have one row per face, std::bad_alloc when an output cannot be allocated.
void ComputeVertexNormals(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, VertexNormalWeighting weighting,
                          const Eigen::MatrixX3d& faceNormals, Eigen::MatrixX3d& vertexNormals);

/// Normals of the distinct undirected edges. E (U × 2) receives one row per distinct edge, in ascending order of
/// its sorted vertex pair and oriented as in one face that uses it; edgeSlotMap (3M entries) maps entry j·M + f,
/// the edge opposite corner j of face f, to its row of E; edgeNormals (U × 3) receives for every edge the sum, in
/// face order, of the normals of the faces using it, each times the face's double area under Area weighting (any
/// code other than Uniform). Edge normals are not normalised; a contribution that is not finite is left out.
///
/// Failure: throws std::out_of_range when an entry of F names no row of V, std::invalid_argument when faceNormals
/// does not have one row per face, std::bad_alloc when an output cannot be allocated.
void ComputeEdgeNormals(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, EdgeNormalWeighting weighting,
                        const Eigen::MatrixX3d& faceNormals, Eigen::MatrixX3d& edgeNormals, Eigen::MatrixX2i& E,
                        Eigen::VectorXi& edgeSlotMap);

/// Twice the area of every face (the length of the cross product of two of its edges). Result: M entries.
///
/// Failure: throws std::out_of_range when an entry of F names no row of V, std::bad_alloc when the output cannot be
/// allocated.
void GetDoubleAreas(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, Eigen::VectorXd& doubleAreas);

/// Squared length of the edge opposite each corner of each face; column j belongs to corner j. Result: M × 3.
///
/// Failure: throws std::out_of_range when an entry of F names no row of V, std::bad_alloc when the output cannot be
/// allocated.
void GetSquaredEdgeLengths(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, Eigen::MatrixX3d& squaredLengths);

/// Interior angle in radians at each corner, from the squared edge lengths by the law of cosines; a cosine pushed
/// just beyond ±1 by rounding is clamped, and a corner between two edges one of which has zero length gets
/// not-a-number. Result: one row per row of squaredLengths.
///
/// Failure: throws std::bad_alloc when the output cannot be allocated.
void GetInternalAngles(const Eigen::MatrixX3d& squaredLengths, Eigen::MatrixX3d& angles);

/// The 3M directed edges of the faces: row j·M + f is the edge opposite corner j of face f, from corner
/// (j + 1) mod 3 to corner (j + 2) mod 3.
///
/// Failure: throws std::bad_alloc when the output cannot be allocated.
void GetOrientedEdges(const Eigen::MatrixX3i& F, Eigen::MatrixX2i& edges);

} // namespace Zantiv::Geometry
