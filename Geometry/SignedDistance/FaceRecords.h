// A mesh's faces laid out for nearest-face searches: each face's three corners in one run of memory beside its
// neighbours' in F, which a search measures, and apart from them what deciding the sign of a distance reads of the
// face, so that a query reads few runs of memory per face instead of a row of F and then three rows of V and of the
// normals, and the faces it only measures take no room for the sign.
#pragma once

#include "Geometry/SignedDistance/HugePageArrays.h"

#include <Eigen/Core>

#include <cstddef>
#include <vector>

namespace Zantiv::Geometry
{

/// One face's corners a, b and c (the rows of V its row of F names, x, y and z each).
struct FaceCorners
{
    double a[3];
    double b[3];
    double c[3];
};

/// What the sign of a distance reads of one face besides its corners, in one cache line.
struct alignas(64) FaceRecord
{
    /// The face's unit normal (its row of the face normals).
    double normal[3];
    /// The vertex of each corner (its row of F).
    int vertices[3];
    /// The row of the edge normals of the edge opposite each corner.
    int edges[3];
    /// Whether the face's double area exceeds the least at which the closest point's barycentric coordinates name
    /// its feature (else vertices and edges are recognised by distance).
    bool wellSized;
};

/// The corners and sign records of every face of a mesh, in the order of its F.
struct FaceRecords
{
    HugePageVector<FaceCorners> corners;
    HugePageVector<FaceRecord> records;
};

/// Fills the corners and records of the faces of V and F with their face normals and edgeSlotMap (entry c·M + f:
/// the edge opposite corner c of face f); a face is well sized when GetDoubleAreaFromCorners of its corners exceeds
/// smallDoubleArea. F must hold valid rows of V and the normals must be those of V and F. Faces are spread over
/// threads; the tables do not depend on it.
///
/// Failure: std::bad_alloc when storage cannot be obtained, std::runtime_error when a parallel loop failed.
void BuildFaceRecords(const Eigen::MatrixX3d& V, const Eigen::MatrixX3i& F, const Eigen::MatrixX3d& faceNormals,
                      const Eigen::VectorXi& edgeSlotMap, double smallDoubleArea, FaceRecords& records);

} // namespace Zantiv::Geometry
