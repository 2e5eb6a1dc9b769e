// IForceField: an external force field (gravity, air, turbulence, ...) that the hair simulators ask for the force
// at given points, so that they stay independent of the host that evaluates the field.
#pragma once

#include "Private/HairRecords.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

class IForceField
{
public:
    virtual ~IForceField() = default;

    // The field's force at one point moving with the given velocity.
    virtual Vector3 GetForce(double time, const Vector3& position, const Vector3& velocity) const = 0;
    // Adds the field's force at every position to forces; a force list that does not hold one vector per position
    // counts as zero and is resized to the position count.
    virtual void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                                     const std::vector<Vector3>& velocities, const std::vector<float>& masses,
                                     double step, double time) const = 0;
    // The same without masses.
    virtual void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                                     const std::vector<Vector3>& velocities, double step, double time) const = 0;
};

} // namespace Hirsuvel
} // namespace Zantiv
