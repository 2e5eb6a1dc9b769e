// IForceField: a force field that simulators sample at a position and velocity (gravity wells, turbulence, wind),
// implemented by the host over its field nodes.
#pragma once

#include "Private/HairRecords.h"

namespace Zantiv
{
namespace Hirsuvel
{

/// GetForce may be called concurrently from worker threads.
class IForceField
{
public:
    /// The force of the field at the position for the velocity, at the given time (seconds).
    virtual void GetForce(Vector3& force, double time, const Vector3& position, const Vector3& velocity) const = 0;

    virtual ~IForceField() = default;
};

} // namespace Hirsuvel
} // namespace Zantiv
