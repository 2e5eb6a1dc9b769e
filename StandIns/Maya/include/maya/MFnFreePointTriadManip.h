// Function set of a container's free-point triad: a point the user drags freely in space. The point is a
// manipulator value a container converts to and from plugs.
#pragma once

#include <maya/MFnManip3D.h>
#include <maya/MPoint.h>

class MPlug;

class OPENMAYA_EXPORT MFnFreePointTriadManip : public MFnManip3D
{
public:
    MFnFreePointTriadManip() = default;
    MFnFreePointTriadManip(const MObject& object, MStatus* status = nullptr);
    MFnFreePointTriadManip(const MDagPath& path, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kManip3D; }

    /// The point the triad stands at (and holds until dragged).
    MStatus setPoint(const MPoint& pointValue);
    /// The point follows the plug (three distances) and writes it when dragged; fails for another plug shape.
    MStatus connectToPointPlug(const MPlug& pointPlug);
    /// The manipulator-value index of the point, for MPxManipContainer's converters.
    unsigned int pointIndex(MStatus* status = nullptr) const;

protected:
    bool accepts(const MObject& object) const override;
};
