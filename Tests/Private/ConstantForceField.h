// A force field for tests: one constant force, plus the velocity when asked, the same at every point.
#pragma once

#include "Private/IForceField.h"

#include <vector>

namespace HairTestSupport
{

// Gives tests a field whose result can be worked out by hand. Both cumulative overloads end in
// GetForce, so the per-point rule is kept in one place.
class ConstantForceField final : public Zantiv::Hirsuvel::IForceField
{
public:
    using Vector3 = Zantiv::Hirsuvel::Vector3;

    explicit ConstantForceField(const Vector3& force, bool addsVelocity = false)
        : force_(force)
        , addsVelocity_(addsVelocity)
    {
    }

    Vector3 GetForce(double, const Vector3&, const Vector3& velocity) const override
    {
        return addsVelocity_ ? Vector3(force_ + velocity) : force_;
    }

    // The vector of floats has no influence here; the call goes on to the overload without it.
    void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                             const std::vector<Vector3>& velocities, const std::vector<float>&, double step,
                             double time) const override
    {
        GetForcesCumulative(forces, positions, velocities, step, time);
    }

    void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                             const std::vector<Vector3>& velocities, double, double time) const override
    {
        if (positions.empty())
        {
            // With no positions the forces stay as they are, even if the vector holds entries.
            return;
        }
        if (forces.size() != positions.size())
        {
            // A vector of another size restarts from zero, while one of the right size is added
            // to: two calls with force (0, 0, 1) leave (0, 0, 2).
            forces.assign(positions.size(), Vector3(0.0f, 0.0f, 0.0f));
        }
        // Velocities that do not match the positions in number count as zero, which also prevents
        // reading past their end.
        const bool withVelocities = velocities.size() == positions.size();
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            forces[i] += GetForce(time, positions[i], withVelocities ? velocities[i] : Vector3(0.0f, 0.0f, 0.0f));
        }
    }

private:
    Vector3 force_;
    bool addsVelocity_;
};

} // namespace HairTestSupport
