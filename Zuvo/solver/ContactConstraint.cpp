#include "Zuvo/solver/ContactConstraint.h"

#include "Zuvo/solver/ISolverManager.h"

#include <algorithm>

namespace Zantiv
{
namespace Zuvo
{

using PBD::Vector3;

std::pair<Vector3, Vector3> ContactConstraint::SeparateSides(float fraction, float inverseMass0, float inverseMass1)
{
    const std::pair<Vector3, Vector3> none(Vector3::Zero(), Vector3::Zero());
    const float separation = (data.contactPoint0 - data.contactPoint1).dot(data.normal);
    const float inverseMassSum = inverseMass0 + inverseMass1;
    if (!(separation < 0.0f) || !(fraction > 0.0f) || !(inverseMassSum > 0.0f))
    {
        return none;
    }
    const Vector3 push = (-separation * std::min(fraction, 1.0f)) * data.normal;
    const std::pair<Vector3, Vector3> moves((inverseMass0 / inverseMassSum) * push,
                                            (-inverseMass1 / inverseMassSum) * push);
    if (!IsFinite(moves.first) || !IsFinite(moves.second))
    {
        return none;
    }
    data.contactPoint0 += moves.first;
    data.contactPoint1 += moves.second;
    return moves;
}

void MoveParticle(ISolverManager& manager, std::uint32_t id, const Vector3& offset, Vector3* position)
{
    if (offset.isZero(0.0f))
    {
        return;
    }
    if (position != nullptr)
    {
        *position = Vector3(*position + offset);
        return;
    }
    manager.SetParticlePosition(id, PBD::ToZuvo(Vector3(PBD::ToVector3(manager.GetParticlePosition(id)) + offset)));
}

} // namespace Zuvo
} // namespace Zantiv
