// Affine frames of plain rotations about one axis, in single precision, for code that composes frames
// (up-axis conversions, the direction-plane drawing), and the quaternion of a rotation matrix.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <array>

namespace Zantiv::Geometry
{

/// The rotation by angle (radians) about the x axis: axes (1, 0, 0), (0, c, s), (0, -s, c) with c = cosf(angle)
/// and s = sinf(angle), no translation. Never fails.
Matrix<3, 4, float> RotationAboutX(float angle);
/// The rotation by angle (radians) about the y axis: axes (c, 0, s), (0, 1, 0), (-s, 0, c). Never fails.
Matrix<3, 4, float> RotationAboutY(float angle);
/// The rotation by angle (radians) about the z axis: axes (c, s, 0), (-s, c, 0), (0, 0, 1). Never fails.
Matrix<3, 4, float> RotationAboutZ(float angle);

/// The unit quaternion (x, y, z, w: imaginary part first) of a rotation given as a 3x3 matrix stored by columns
/// (m[j] is the image of axis j; the first nine floats of a Matrix<3,4,float> have this layout): the trace form when
/// the trace is positive, else the form of the largest diagonal element. Never fails; a matrix that is not a
/// rotation gives a quaternion that is not of unit length.
std::array<float, 4> RotationMatrixToQuaternion(const float m[3][3]);

} // namespace Zantiv::Geometry
