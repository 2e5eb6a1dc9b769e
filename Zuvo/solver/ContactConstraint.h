// The base of contact constraints: one detected contact turned into velocity corrections, set up once after
// detection and solved once in every contact pass of the step, keeping the accumulated normal impulse.
#pragma once

#include "Zuvo/solver/ContactData.h"
#include "Zuvo/solver/ContactKernels.h"

#include <cstdint>

namespace Zantiv
{
namespace Zuvo
{

class ISolverManager;

/// Runs on the solver thread only. A correction that is not finite is never written: the pass logs "Contact
/// velocity correction not finite" at Warning and returns false.
class ContactConstraint
{
public:
    virtual ~ContactConstraint() = default;
    virtual ContactType GetType() const = 0;
    /// False when the contact cannot be solved; collision detection then discards it.
    virtual bool initConstraint(ISolverManager& manager, const ContactData& contact, float contactStiffness) = 0;
    /// One velocity pass; false when nothing was applied.
    virtual bool solveVelocityConstraint(ISolverManager& manager) = 0;

    std::uint32_t id1 = 0;
    std::uint32_t id2 = 0;
    float stiffness = 0.0f;
    float frictionCoefficient = 0.0f;
    float accumulatedNormalImpulse = 0.0f;
    PBD::ContactImpulseData data;
};

/// Whether every component is finite.
inline bool IsFinite(const PBD::Vector3& v)
{
    return v.allFinite();
}

} // namespace Zuvo
} // namespace Zantiv
