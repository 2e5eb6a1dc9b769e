// Position projections of the engine's kernel library that keep a distance between two features at a rest value:
// particle-particle, particle-edge (its midpoint), particle-triangle and edge-edge. Compression and stretch have
// their own stiffness. The corrections are returned; immovable particles (inverse mass 0) get zero.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

/// False (nothing written) when both particles are immovable.
bool ProjectDistance(const Vector3& p0, float w0, const Vector3& p1, float w1, float restLength,
                     float compressionStiffness, float stretchStiffness, Vector3& corr0, Vector3& corr1);
/// False when nothing can move or nothing is to be done.
bool ProjectPointEdgeDistance(const Vector3& p, float w, const Vector3& e0, float w0, const Vector3& e1, float w1,
                              float restDistance, float compressionStiffness, float stretchStiffness, Vector3& corr,
                              Vector3& corr0, Vector3& corr1);
bool ProjectPointTriangleDistance(const Vector3& p, float w, const Vector3& p0, float w0, const Vector3& p1, float w1,
                                  const Vector3& p2, float w2, float restDistance, float compressionStiffness,
                                  float stretchStiffness, Vector3& corr, Vector3& corr0, Vector3& corr1,
                                  Vector3& corr2);
/// The first edge is p0-p1, the second p2-p3.
bool ProjectEdgeEdgeDistance(const Vector3& p0, float w0, const Vector3& p1, float w1, const Vector3& p2, float w2,
                             const Vector3& p3, float w3, float restDistance, float compressionStiffness,
                             float stretchStiffness, Vector3& corr0, Vector3& corr1, Vector3& corr2, Vector3& corr3);

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
