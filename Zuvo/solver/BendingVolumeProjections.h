// Position projections of the engine's kernel library for the bending of two triangles sharing an edge (dihedral
// angle, and the isometric quadratic energy) and for the signed volume of a tetrahedron. In a triangle pair p2-p3
// is the shared edge and p0, p1 are the wing vertices. Degenerate triangles give false, never a non-finite value.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

#include <Eigen/Core>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

using Matrix4 = Eigen::Matrix4f;

/// Drives the dihedral angle towards restAngle (radians). False when both wings are immovable, the shared edge is
/// shorter than 1e-6, a wing triangle has no area, or nothing can move.
bool ProjectDihedralBending(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                            const Vector3& p3, float w3, float restAngle, float stiffness, Vector3& corr0,
                            Vector3& corr1, Vector3& corr2, Vector3& corr3);
/// The constant 4x4 bending matrix of the rest shape (rows and columns in the order p2, p3, p0, p1). False, with Q
/// untouched, when a triangle of the pair has no area.
bool InitIsometricBending(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, Matrix4& Q);
/// False when the gradients vanish (|S| not above 1e-6, e.g. a planar pair).
bool ProjectIsometricBending(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                             const Vector3& p3, float w3, const Matrix4& Q, float stiffness, Vector3& corr0,
                             Vector3& corr1, Vector3& corr2, Vector3& corr3);
/// Drives the signed volume towards restVolume; the corrections are zeroed first whatever the result.
bool ProjectTetrahedronVolume(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                              const Vector3& p3, float w3, float restVolume, float negativeVolumeStiffness,
                              float positiveVolumeStiffness, Vector3& corr0, Vector3& corr1, Vector3& corr2,
                              Vector3& corr3);

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
