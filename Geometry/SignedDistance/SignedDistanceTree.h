// Signed distance from points to a triangle mesh: negative inside, positive outside, with the closest point of the
// mesh and the face holding it. The sign comes from the pseudonormal of the face, edge or vertex on which the
// closest point lies, so that points near the edges and corners of a closed mesh are classified consistently.
#pragma once

#include "Geometry/SignedDistance/FaceRecords.h"
#include "Geometry/SignedDistance/TriangleBoxTree.h"

#include <Eigen/Core>

#include <cstdint>
#include <memory>
#include <vector>

namespace Zantiv::Geometry
{

class ClosestTriangleScene;
class NearVertexGrid;

/// A mesh prepared for signed-distance queries: the user fills V and F, runs Prepare once, and from then on only
/// queries the record, from any number of threads at once. Destroying the record releases the edge data, the
/// normals, the tree and then F and V.
struct SignedDistanceTree
{
    /// Vertex positions, N × 3.
    Eigen::MatrixX3d V;
    /// Vertex indices (rows of V) of every triangle, M × 3.
    Eigen::MatrixX3i F;
    /// Bounding-box tree over all faces.
    TriangleBoxTree root;
    /// Unit face normals (the zero vector for a degenerate face), M × 3.
    Eigen::MatrixX3d faceNormals;
    /// Angle-weighted vertex normals, N × 3.
    Eigen::MatrixX3d vertexNormals;
    /// Edge normals, the unweighted sum of the normals of the faces sharing each edge, U × 3.
    Eigen::MatrixX3d edgeNormals;
    /// The U distinct undirected edges.
    Eigen::MatrixX2i E;
    /// Entry c·M + f: the row of E and edgeNormals of the edge opposite corner c of face f (3M entries).
    Eigen::VectorXi edgeSlotMap;
    /// Embree's hierarchy over the faces, through which queries find the closest face; null when Embree cannot
    /// build it or a vertex is not finite in single precision (the tree then answers alone).
    std::shared_ptr<const ClosestTriangleScene> scene;
    /// With the hierarchy: the grid whose faces near a query bound the hierarchy's search from above, so that it
    /// measures fewer faces; the answers are the same without it (null: the search starts unbounded).
    std::shared_ptr<const NearVertexGrid> nearVertices;
    /// With the hierarchy: each face's corners and what its sign reads, which the hierarchy's searches read instead
    /// of V, F and the normals' rows, so that a face lies in few runs of memory. Empty without it.
    FaceRecords faceRecords;
    /// With the hierarchy: each face's way from the tree's root to its leaf (TriangleBoxTree::GetLeafPaths), by
    /// which equally near faces are ordered as the tree reaches them. Empty without it.
    std::vector<std::uint64_t> leafPaths;

    /// Builds the tree, Embree's hierarchy and the face, vertex and edge normals from V and F. With no faces nothing is
    /// built: the tree and the normals are left empty and every query reports that no face was found.
    ///
    /// Failure: throws std::out_of_range when an entry of F names no row of V and std::bad_alloc when storage
    /// cannot be obtained; the record must then not be queried.
    void Prepare();

    /// For every query row i of P (K × 3): S(i) the signed distance to the mesh, I(i) the closest face, row i of C
    /// the closest point and row i of N the pseudonormal that decided the sign (a point on the surface, where the
    /// product with the pseudonormal is 0, counts as outside). The outputs are resized to K rows. Queries run in
    /// order on the calling thread and only read the record.
    ///
    /// A query for which no face is found — a point with a non-finite coordinate, or a mesh without faces or with
    /// no face at a finite distance — reports S(i) = +infinity, I(i) = −1 and zero rows in C and N; no
    /// not-a-number is ever written for a finite query on a mesh with finite vertices.
    ///
    /// Failure: throws std::logic_error when the record has faces but was not prepared for them (the normals do
    /// not match V and F), std::bad_alloc when the outputs cannot be allocated.
    ///
    /// The closest face is searched through Embree's hierarchy, each candidate measured by the tree's own rule
    /// (TriangleBoxTree::FaceSquaredDistance); where two faces measure the same least distance, or the hierarchy
    /// finds none, the tree's search answers, so that every output is the tree's to the bit.
    void SignedDistance(const Eigen::MatrixX3d& P, Eigen::VectorXd& S, Eigen::VectorXi& I, Eigen::MatrixX3d& C,
                        Eigen::MatrixX3d& N) const;

    /// The same answers from the tree's search alone, without the hierarchy (kept to compare with).
    void SignedDistanceByTree(const Eigen::MatrixX3d& P, Eigen::VectorXd& S, Eigen::VectorXi& I, Eigen::MatrixX3d& C,
                              Eigen::MatrixX3d& N) const;
};

/// Sign (+1 or −1) and pseudonormal for the query q whose closest point c lies on face f: the face normal when c
/// lies inside the face, the normal of the edge or vertex it lies on otherwise. On a face whose double area is
/// 0.0001 or less (or not a number) a vertex or edge is recognised by a distance below 1e-12, else the face
/// normal is used. The sign is +1 when (q − c)·n >= 0, else −1 (also when the product is not a number).
/// f must name a row of F and the normals must be those prepared for V and F. Does not allocate or fail.
void GetPseudonormalSign(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::MatrixX3d& faceNormals,
                         const Eigen::MatrixX3d& vertexNormals, const Eigen::MatrixX3d& edgeNormals,
                         const Eigen::VectorXi& edgeSlotMap, const Eigen::RowVector3d& q, int f,
                         const Eigen::RowVector3d& c, double& sign, Eigen::RowVector3d& pseudonormal);

} // namespace Zantiv::Geometry
