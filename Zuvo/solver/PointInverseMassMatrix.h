// The 3x3 matrix that maps an impulse applied at a point of a rigid body to the velocity change of that same
// point, through which the rigid contact kernels turn velocity errors into impulses.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// K = w I - [r]x J [r]x with r = connector - centreOfMass. Only the diagonal and upper triangle of the inverse
/// inertia J are read (it is taken as symmetric); K is symmetric and written whole. An inverse mass that compares
/// equal to 0 (a static body) gives the zero matrix without reading the connector or J. No failure: non-finite
/// inputs propagate.
void ComputePointInverseMassMatrix(const Vector3& connector, float inverseMass, const Vector3& centreOfMass,
                                   const Matrix3& inverseInertia, Matrix3& K);

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
