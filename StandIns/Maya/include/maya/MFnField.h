// Function set of dynamics fields (gravityField, uniformField): the force a field exerts on points.
#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MPointArray.h>
#include <maya/MVectorArray.h>

class OPENMAYA_EXPORT MFnField : public MFnDagNode
{
public:
    MFnField() = default;
    MFnField(const MObject& object, MStatus* status = nullptr);
    MFnField(const MDagPath& path, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kField; }

    /// Adds the field's force at every point (world space) to force: force holds one entry per point (the
    /// starting forces) or none (it then starts from one zero vector per point). velocity and mass hold one entry
    /// per point or none (no mass means a mass of 1). Fails with kInvalidParameter, force untouched, when an array
    /// has another length, and with kFailure when the set has no field (never attached, or the node was deleted).
    /// Evaluates the field's attributes, so call it on the scene's own thread.
    MStatus getForceAtPoint(const MPointArray& point, const MVectorArray& velocity, const MDoubleArray& mass,
                            MVectorArray& force, double deltaTime = 1.0 / 24.0);

protected:
    bool accepts(const MObject& object) const override;
};
