// Small stateless helpers on transforms and flag lists shared by the hair objects, generators and operators: the
// inverse of a 4x4 matrix and of a strand or object transform, a rotation about the Z axis, and the indices of
// the set entries of a flag list.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <vector>

namespace Zantiv
{
namespace Plugins
{

/// General inverse of a 4x4 float matrix (sixteen floats, column by column) by cofactors. Returns false when the
/// determinant is exactly 0 (or not finite); out is then the zero matrix. out may alias in.
bool InvertMatrix4(float out[16], const float in[16]);

/// Inverse of a transform. When full is true and the squared length of an axis differs from 1 by more than
/// 0.00001, the transform is widened to 4x4 (fourth row 0, 0, 0, 1), inverted by InvertMatrix4 and cut back;
/// otherwise it is inverted as a rigid transform (transposed axes, translation turned back and negated). Returns
/// false for a singular transform on the general path; out is then the zero transform, which callers must not
/// apply. out may alias in.
bool InvertTransform(Geometry::Matrix<3, 4, float>& out, const Geometry::Matrix<3, 4, float>& in, bool full);

} // namespace Plugins

namespace Geometry
{

/// A rotation about the Z axis by angle radians with zero translation: axes (cos a, sin a, 0), (-sin a, cos a,
/// 0) and (0, 0, 1).
Matrix<3, 4, float> MakeRotationAboutZ(float angle);

} // namespace Geometry

/// Appends to out the index of every set flag in increasing order, after reserving room for the list's length.
/// Returns whether any index was appended; out is unchanged when none is set.
bool GetTrueIndices(const std::vector<bool>& flags, std::vector<int>& out);

} // namespace Zantiv
