// Small measures of points and triangles that the signed-distance sign test relies on: double areas by Kahan's
// stable form of Heron's formula, barycentric coordinates, and projections of a point onto a line or a segment.
// Points are rows of three doubles.
#pragma once

#include <Eigen/Core>

namespace Zantiv::Geometry
{

/// Twice the area of the triangle A, B, C, from its three edge lengths (GetDoubleAreasFromEdgeLengths with a
/// not-a-number replacement). Lengths that break the triangle inequality through rounding give not-a-number.
/// Does not allocate and does not fail.
double GetDoubleAreaFromCorners(const Eigen::RowVector3d& A, const Eigen::RowVector3d& B, const Eigen::RowVector3d& C);

/// Twice the area of every triangle given by a row of three edge lengths, by Kahan's formula on the lengths sorted
/// in descending order. A row whose result is not-a-number (lengths that break the triangle inequality) gets
/// `replacement`. Rows are spread over threads above 1000 rows; the result does not depend on it.
///
/// Failure: throws std::bad_alloc when the output cannot be allocated.
void GetDoubleAreasFromEdgeLengths(const Eigen::MatrixX3d& lengths, double replacement, Eigen::VectorXd& doubleAreas);

/// Barycentric coordinates (b0, b1, b2) of P with respect to the triangle A, B, C, so that
/// P = b0·A + b1·B + b2·C when P lies in the triangle's plane. A degenerate triangle gives non-finite coordinates.
/// Does not fail.
Eigen::RowVector3d GetBarycentricCoordinates(const Eigen::RowVector3d& P, const Eigen::RowVector3d& A,
                                             const Eigen::RowVector3d& B, const Eigen::RowVector3d& C);

/// Projects p onto the line through s (t = 0) and d (t = 1): t is the parameter of the foot of p and
/// squaredDistance its squared distance from p. Coinciding s and d give not-a-number for both. Does not fail.
void ProjectPointToLine(const Eigen::RowVector3d& p, const Eigen::RowVector3d& s, const Eigen::RowVector3d& d,
                        double& t, double& squaredDistance);

/// As ProjectPointToLine, with t clamped to the segment [0, 1] and the squared distance taken to the clamped
/// point. A segment of zero length gives not-a-number for both. Does not fail.
void ProjectPointToSegment(const Eigen::RowVector3d& p, const Eigen::RowVector3d& s, const Eigen::RowVector3d& d,
                           double& t, double& squaredDistance);

} // namespace Zantiv::Geometry
