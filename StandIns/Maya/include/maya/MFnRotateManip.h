// Function set of a container's rotate manipulator: a rotation (Euler angles) turned about a centre, in object or
// world space, optionally snapping. Its rotation and centre are manipulator values a container converts to and
// from plugs.
#pragma once

#include <maya/MEulerRotation.h>
#include <maya/MFnManip3D.h>
#include <maya/MPoint.h>

class MPlug;

class OPENMAYA_EXPORT MFnRotateManip : public MFnManip3D
{
public:
    enum RotateMode
    {
        kObjectSpace = 0,
        kWorldSpace,
        kGimbal
    };

    MFnRotateManip() = default;
    MFnRotateManip(const MObject& object, MStatus* status = nullptr);
    MFnRotateManip(const MDagPath& path, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kRotateManip; }

    /// The rotation the manipulator starts from (and holds until dragged).
    MStatus setInitialRotation(const MEulerRotation& rotation);
    MEulerRotation rotation(MStatus* status = nullptr) const;
    MStatus setRotateMode(RotateMode mode);
    RotateMode rotateMode(MStatus* status = nullptr) const;
    MStatus setSnapMode(bool snapEnabled);
    bool isSnapModeOn(MStatus* status = nullptr) const;
    MStatus setSnapIncrement(double snapInc);
    double snapIncrement(MStatus* status = nullptr) const;
    /// Draws the manipulator in the space of the node's transform (its parent for a shape).
    MStatus displayWithNode(const MObject& node);
    MStatus setRotationCenter(const MPoint& rotationCenter);
    MPoint rotationCenter(MStatus* status = nullptr) const;
    /// The rotation follows the plug (three angles) and writes it when dragged; fails for another plug shape.
    MStatus connectToRotationPlug(const MPlug& rotationPlug);
    /// The centre follows the plug (three distances); fails for another plug shape.
    MStatus connectToRotationCenterPlug(const MPlug& rotationCenterPlug);
    /// The manipulator-value indices of the rotation and the centre, for MPxManipContainer's converters.
    unsigned int rotationIndex(MStatus* status = nullptr) const;
    unsigned int rotationCenterIndex(MStatus* status = nullptr) const;

protected:
    bool accepts(const MObject& object) const override;
};
