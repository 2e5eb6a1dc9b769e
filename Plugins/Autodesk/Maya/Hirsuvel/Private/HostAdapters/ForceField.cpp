#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/ForceField.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MDoubleArray.h>
#include <maya/MFnField.h>
#include <maya/MPointArray.h>
#include <maya/MVectorArray.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

/// The step GetForce asks the field for: one frame at 24 frames a second.
constexpr double SingleForceStep = 1.0 / 24.0;

MStatus QueryField(const MObject& field, const MPointArray& hostPositions, const MVectorArray& hostVelocities,
                   const MDoubleArray& hostMasses, MVectorArray& hostForces, double deltaTime)
{
    MFnField fn;
    // An object that is no field (never bound, deleted) fails the query below as Maya's set does.
    fn.setObject(field);
    return fn.getForceAtPoint(hostPositions, hostVelocities, hostMasses, hostForces, deltaTime);
}

} // namespace

bool ForceField::SetField(const MObject& field)
{
    if (!field.hasFn(MFn::kField))
    {
        return false;
    }
    field_ = field;
    return true;
}

ForceField::Vector3 ForceField::GetForce(double, const Vector3& position, const Vector3& velocity) const
{
    MPointArray hostPositions(1, MPoint(position[0], position[1], position[2]));
    MVectorArray hostVelocities(1, MVector(velocity[0], velocity[1], velocity[2]));
    MVectorArray hostForces;
    const MStatus status =
        QueryField(field_, hostPositions, hostVelocities, MDoubleArray(), hostForces, SingleForceStep);
    ZANTIV_CHECK_MSTATUS_TEXT(status, "field.getForceAtPoint( hostPositions, hostVelocities, hostMasses, "
                                      "hostForces, deltaTime )");
    if (!status || hostForces.length() == 0)
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    const MVector& force = hostForces[0];
    return Vector3(float(force.x), float(force.y), float(force.z));
}

void ForceField::GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                                     const std::vector<Vector3>& velocities, const std::vector<float>& masses,
                                     double step, double) const
{
    QueryForces(forces, positions, velocities, &masses, step);
}

void ForceField::GetForcesCumulative(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                                     const std::vector<Vector3>& velocities, double step, double) const
{
    QueryForces(forces, positions, velocities, nullptr, step);
}

void ForceField::QueryForces(std::vector<Vector3>& forces, const std::vector<Vector3>& positions,
                             const std::vector<Vector3>& velocities, const std::vector<float>* masses,
                             double step) const
{
    const std::size_t count = positions.size();
    if (count == 0)
    {
        return;
    }
    const auto n = static_cast<unsigned>(count);
    const bool startingForces = forces.size() == count;
    const bool withVelocities = velocities.size() == count;
    const bool withMasses = masses != nullptr && masses->size() == count;
    MVectorArray hostForces(startingForces ? n : 0u, MVector(0.0, 0.0, 0.0));
    MPointArray hostPositions(n, MPoint(0.0, 0.0, 0.0));
    MVectorArray hostVelocities(n, MVector(0.0, 0.0, 0.0));
    MDoubleArray hostMasses;
    if (withMasses)
    {
        hostMasses.setLength(n);
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        if (startingForces)
        {
            hostForces[unsigned(i)] = MVector(forces[i][0], forces[i][1], forces[i][2]);
        }
        hostPositions[unsigned(i)] = MPoint(positions[i][0], positions[i][1], positions[i][2]);
        if (withVelocities)
        {
            hostVelocities[unsigned(i)] = MVector(velocities[i][0], velocities[i][1], velocities[i][2]);
        }
        if (withMasses)
        {
            hostMasses[unsigned(i)] = (*masses)[i];
        }
    }
    const MStatus status = QueryField(field_, hostPositions, hostVelocities, hostMasses, hostForces, step);
    ZANTIV_CHECK_MSTATUS_TEXT(status, "field.getForceAtPoint( hostPositions, hostVelocities, hostMasses, "
                                      "hostForces, deltaTime )");
    forces.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (i < hostForces.length())
        {
            const MVector& force = hostForces[unsigned(i)];
            forces[i] = Vector3(float(force.x), float(force.y), float(force.z));
        }
        else
        {
            // What a failed query leaves out has no force.
            forces[i] = Vector3(0.0f, 0.0f, 0.0f);
        }
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
