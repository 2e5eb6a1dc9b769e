// TransformDecomposition: an affine frame split into the placement a physics solver takes (translation and unit
// rotation quaternion) and the lengths of its axes, which the solver's meshes carry in their vertices instead.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <array>

namespace Zantiv::Hirsuvel
{

struct TransformDecomposition
{
    Vector3 position;
    /// The lengths of the three axis columns.
    Vector3 scale;
    /// x, y, z, w (imaginary part first).
    std::array<float, 4> rotation;
};

/// The translation column, the axis lengths (each the square root, in double precision, of the single-precision
/// sum of squares) and the quaternion of the axes divided by their lengths. An axis of length 0 is replaced by the
/// cross product of the two others (normalised) when they have length, else by the identity's axis, so that the
/// rotation stays finite. Never fails.
TransformDecomposition DecomposeTransform(const StrandTransform& transform);

/// The quaternion (x, y, z, w) of the transform's axes divided by their lengths, as DecomposeTransform gives it.
std::array<float, 4> GetRotationQuaternion(const StrandTransform& transform);

} // namespace Zantiv::Hirsuvel
