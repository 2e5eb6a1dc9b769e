// Strain-based position projections of the engine's kernel library: each component of the strain tensor F^T F of
// a triangle (two material directions) or a tetrahedron (three) is projected in turn, stretch towards 1 and shear
// towards 0, every component seeing the corrections of the ones before it. Degenerate elements give false, never a
// non-finite correction.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

#include <Eigen/Core>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

using Matrix2 = Eigen::Matrix2f;

/// The inverse rest matrix of the triangle in its own plane (x along the edge p0-p1, y across it in the plane).
/// False, with the matrix untouched, for a triangle without area.
bool InitStrainTriangle(const Vector3& p0, const Vector3& p1, const Vector3& p2, Matrix2& inverseRestMatrix);
/// False when an edge of the current triangle vanishes while shear is normalised.
bool ProjectStrainTriangle(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                           const Matrix2& inverseRestMatrix, float xxStiffness, float yyStiffness, float xyStiffness,
                           bool normalizeStretch, bool normalizeShear, Vector3& corr0, Vector3& corr1, Vector3& corr2);
/// False, with the matrix untouched, for coplanar rest positions.
bool InitStrainTetrahedron(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                           Matrix3& inverseRestMatrix);
/// Shear component (i, j) uses shearStiffness[i + j - 1].
bool ProjectStrainTetrahedron(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                              const Vector3& p3, float w3, const Matrix3& inverseRestMatrix,
                              const Vector3& stretchStiffness, const Vector3& shearStiffness, bool normalizeStretch,
                              bool normalizeShear, Vector3& corr0, Vector3& corr1, Vector3& corr2, Vector3& corr3);

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
