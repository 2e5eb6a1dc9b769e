// IForceField: a force field that simulators sample at points (gravity, wind, turbulence), implemented by the host
// over its field nodes. The order of the operations is an interface between libraries: keep it.
#pragma once

#include "Private/Hair/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

/// Host fields may be queried only on the host's own thread: simulators that step in parallel gather the forces
/// they need before their parallel loop.
class IForceField
{
public:
    virtual ~IForceField() = default;

    /// The force of the field at the position for the velocity, at the given time (seconds), for a step of 1/24
    /// second. Steppers that know their step ask GetForcesCumulative, which takes it.
    virtual Vector3 GetForce(double time, const Vector3& position, const Vector3& velocity) const = 0;

    /// Replaces forces by the field's force at every position, one entry per position. When forces already holds
    /// one entry per position they are the starting forces the field adds to (so calling several fields in turn on
    /// one vector sums them), otherwise it starts from zero. Velocities or masses of another count than the
    /// positions are passed as none. step is the time step in seconds the forces act over. No positions: forces
    /// is left as it is.
    virtual void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                                     const std::vector<Vector3>& velocities, const std::vector<float>& masses,
                                     double step, double time) const = 0;

    /// The same without masses.
    virtual void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                                     const std::vector<Vector3>& velocities, double step, double time) const = 0;
};

} // namespace Hirsuvel
} // namespace Zantiv
