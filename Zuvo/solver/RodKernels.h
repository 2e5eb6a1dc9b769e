// The projections shared by the Cosserat rod constraints: stretch-shear ties an edge to the third director of its
// orientation, bend-twist keeps the relative rotation of two orientations (the Darboux vector) at its rest value.
// Position-based forms take the per-pass stiffness k'; compliant forms the compliance and the multiplier.
#pragma once

#include "Zuvo/solver/PbdTypes.h"

#include <cstdint>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

class ParticleSimulationModel;

/// The image of the z axis under q.
Vector3 ThirdDirector(const Quaternion& q);
/// q times the conjugate of (0, 0, 1, 0): (-q.y, q.x, -q.w, q.z) in x, y, z, w order.
Quaternion E3Conjugate(const Quaternion& q);
/// conj(q0) q1, negated when that is closer to -reference than to reference.
Quaternion ComputeDarbouxVector(const Quaternion& q0, const Quaternion& q1, const Quaternion& reference);
/// The shorter of conj(q0) q1 - rest and conj(q0) q1 + rest, so that q and -q count as one rotation.
Quaternion DarbouxDeviation(const Quaternion& q0, const Quaternion& q1, const Quaternion& rest);
/// The shortest-arc rotation taking the direction of `from` to that of `to`; the identity when either is zero or
/// not finite.
Quaternion ShortestArc(const Vector3& from, const Vector3& to);

/// Moves particles a and b and the orientation o; immovable particles and fixed orientations stay.
void SolveStretchShear(ParticleSimulationModel& model, std::uint32_t a, std::uint32_t b, std::uint32_t o,
                       float restLength, const Vector3& stiffness);
void SolveBendTwist(ParticleSimulationModel& model, std::uint32_t o0, std::uint32_t o1, const Quaternion& restDarboux,
                    const Vector3& stiffness);
void SolveCompliantStretchShear(ParticleSimulationModel& model, std::uint32_t a, std::uint32_t b, std::uint32_t o,
                                float restLength, const Vector3& compliance, Vector3& lambda);
void SolveCompliantBendTwist(ParticleSimulationModel& model, std::uint32_t o0, std::uint32_t o1,
                             const Quaternion& restDarboux, const Vector3& compliance, Vector3& lambda);

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
