// Shape matching of a particle cluster: the rest centre and inverse rest moment matrix once, then per iteration the
// best rotation of the rest shape onto the current positions and a correction towards each particle's goal.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// Particle weights are 1 / (w + 1e-6), so an immovable particle weighs 1e6. Returns false (restCentre 0 or the
/// weighted centre, inverseRestMatrix the identity) when n is not positive or the rest moment matrix is singular
/// (|det| not above 1e-6), e.g. for collinear rest positions.
bool InitShapeMatching(const Vector3* restPositions, const float* inverseMasses, int n, Vector3& restCentre,
                       Matrix3& inverseRestMatrix);
/// Fills corrections[i] = stiffness (goal_i - x_i) with goal_i = c + R (x0_i - restCentre); R is the rotation of
/// Apq A^-1 (the matrix itself when allowStretch). Writes R to rotation when not null. The corrections are zeroed
/// first; false when n is not positive. Moves no particle.
bool ProjectShapeMatching(const Vector3* restPositions, const Vector3* positions, const float* inverseMasses, int n,
                          const Vector3& restCentre, const Matrix3& inverseRestMatrix, float stiffness,
                          bool allowStretch, Vector3* corrections, Matrix3* rotation);

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
