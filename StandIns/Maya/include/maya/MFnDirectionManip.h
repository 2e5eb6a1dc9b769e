// Function set of a container's direction manipulator: an arrow from a start point whose end the user drags. Its
// start point, end point and direction are manipulator values a container converts to and from plugs.
#pragma once

#include <maya/MFnManip3D.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

class MPlug;

class OPENMAYA_EXPORT MFnDirectionManip : public MFnManip3D
{
public:
    MFnDirectionManip() = default;
    MFnDirectionManip(const MObject& object, MStatus* status = nullptr);
    MFnDirectionManip(const MDagPath& path, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kManip3D; }

    /// Where the arrow starts; the direction stays, so the end moves with it.
    MStatus setStartPoint(const MPoint& startPoint);
    /// The arrow from the start to its end.
    MStatus setDirection(const MVector& direction);
    /// The direction follows the plug (three numbers) and writes it when dragged; fails for another plug shape.
    MStatus connectToDirectionPlug(const MPlug& directionPlug);
    /// The manipulator-value indices of the start point, the end point and the direction.
    unsigned int startPointIndex(MStatus* status = nullptr) const;
    unsigned int endPointIndex(MStatus* status = nullptr) const;
    unsigned int directionIndex(MStatus* status = nullptr) const;

protected:
    bool accepts(const MObject& object) const override;
};
