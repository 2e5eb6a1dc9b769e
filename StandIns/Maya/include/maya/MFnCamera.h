// Function set of camera shapes: where a camera is and looks (its eye, view, up and right directions and centre of
// interest, in the camera's object space or the world's), its lens and film back (focal length, apertures, fields of
// view), clipping planes and orthographic width. A camera looks down its own -Z axis, +Y up.
#pragma once

#include <maya/MFnDagNode.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

class OPENMAYA_EXPORT MFnCamera : public MFnDagNode
{
public:
    MFnCamera() = default;
    MFnCamera(const MObject& object, MStatus* status = nullptr);
    /// A path to the camera's transform attaches to the camera under it.
    MFnCamera(const MDagPath& path, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kCamera; }

    /// A camera shape under a new transform (or under the parent given), attached; its transform is returned.
    MObject create(MObject parent = MObject::kNullObj, MStatus* status = nullptr);

    /// Where the camera is and looks. kWorld needs the set attached through a DAG path (or to a camera with one
    /// instance); kObject is the camera's own space.
    MPoint eyePoint(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    MVector viewDirection(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    MVector upDirection(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    MVector rightDirection(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    MPoint centerOfInterestPoint(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    double centerOfInterest(MStatus* status = nullptr) const;
    MStatus setCenterOfInterest(double distance);
    /// Moves and turns the camera's transform so that the eye is at the point and looks along the direction with
    /// the up vector's side up, and gives it the horizontal field of view (radians) and aspect ratio. Fails with
    /// kInvalidParameter for a null direction, an up vector along it or a field of view outside (0, pi).
    MStatus set(const MPoint& wsEyeLocation, const MVector& wsViewDirection, const MVector& wsUpDirection,
                double horizFieldOfView, double aspectRatio);

    double focalLength(MStatus* status = nullptr) const;
    MStatus setFocalLength(double millimetres);
    /// Film apertures in inches.
    double horizontalFilmAperture(MStatus* status = nullptr) const;
    MStatus setHorizontalFilmAperture(double inches);
    double verticalFilmAperture(MStatus* status = nullptr) const;
    MStatus setVerticalFilmAperture(double inches);
    /// The film back's width over its height.
    double aspectRatio(MStatus* status = nullptr) const;
    /// Sets the vertical aperture that gives the ratio with the horizontal one.
    MStatus setAspectRatio(double ratio);
    /// Fields of view in radians, from the focal length and the apertures.
    double horizontalFieldOfView(MStatus* status = nullptr) const;
    MStatus setHorizontalFieldOfView(double radians);
    double verticalFieldOfView(MStatus* status = nullptr) const;
    MStatus setVerticalFieldOfView(double radians);
    /// The fields of view of a port of that many pixels, as the camera's film fit frames it.
    MStatus getPortFieldOfView(int width, int height, double& horizontalFOV, double& verticalFOV) const;

    double nearClippingPlane(MStatus* status = nullptr) const;
    MStatus setNearClippingPlane(double distance);
    double farClippingPlane(MStatus* status = nullptr) const;
    MStatus setFarClippingPlane(double distance);
    bool isOrtho(MStatus* status = nullptr) const;
    MStatus setIsOrtho(bool orthographic, double orthoWidth = 30.0);
    double orthoWidth(MStatus* status = nullptr) const;
    MStatus setOrthoWidth(double width);

protected:
    bool accepts(const MObject& object) const override;

private:
    /// The matrix of the space: the camera's world matrix for kWorld, else the identity.
    MStatus spaceMatrix(MSpace::Space space, MMatrix& matrix) const;
    double number(const char* attribute, MStatus* status) const;
    MStatus setNumber(const char* attribute, double value);
};
