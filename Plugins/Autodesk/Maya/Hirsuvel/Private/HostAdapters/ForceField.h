// ForceField: one Maya field node (gravity, uniform, ...) as a force field the simulators sample. It keeps only the
// node, so every query sees the field's current settings; queries go through Maya and so run on Maya's thread.
#pragma once

#include "Private/IForceField.h"

#include <maya/MObject.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ForceField final : public ::Zantiv::Hirsuvel::IForceField
{
public:
    using Vector3 = ::Zantiv::Hirsuvel::Vector3;

    /// Binds the field node; false, leaving the binding as it was, for an object that is not a field.
    bool SetField(const MObject& field);
    const MObject& GetField() const { return field_; }

    /// The force at one point for a step of 1/24 second; zero when Maya's query fails (an unbound field, a deleted
    /// node), which is reported.
    Vector3 GetForce(double time, const Vector3& position, const Vector3& velocity) const override;
    /// See IForceField. A failed query (reported) adds nothing: forces keeps the starting forces it had, or becomes
    /// zeros when it had none that fit.
    void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                             const std::vector<Vector3>& velocities, const std::vector<float>& masses, double step,
                             double time) const override;
    void GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                             const std::vector<Vector3>& velocities, double step, double time) const override;

private:
    void QueryForces(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                     const std::vector<Vector3>& velocities, const std::vector<float>* masses, double step) const;

    MObject field_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
