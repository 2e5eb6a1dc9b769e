// The camera function set.
#include <maya/MFnCamera.h>

#include <cmath>

#include <maya/M3dView.h>
#include <maya/MDagModifier.h>
#include <maya/MFnTransform.h>
#include <maya/MPlug.h>
#include <maya/MQuaternion.h>
#include <maya/MTransformationMatrix.h>

#include "StandIns/Maya/src/api/ShapeFunctionSet.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using MayaHost::SetStatus;

namespace
{
constexpr double kMillimetresPerInch = 25.4;
} // namespace

MFnCamera::MFnCamera(const MObject& object, MStatus* status)
{
    attach(object, status);
}

MFnCamera::MFnCamera(const MDagPath& path, MStatus* status)
    : MFnDagNode(MayaHost::ShapePath(path, MFn::kCamera), status)
{
    if (status && *status && !accepts(object_))
        *status = MStatus(MS::kInvalidParameter, "MFnCamera: the object is not a camera");
}

bool MFnCamera::accepts(const MObject& object) const
{
    return object.hasFn(MFn::kCamera);
}

MObject MFnCamera::create(MObject parent, MStatus* status)
{
    MDagModifier modifier;
    MStatus made;
    MObject transform = parent;
    if (transform.isNull())
    {
        transform = modifier.createNode("transform", MObject::kNullObj, &made);
        if (made)
            made = modifier.renameNode(transform, "camera#");
    }
    MObject shape = made ? modifier.createNode("camera", transform, &made) : MObject();
    if (made)
        made = modifier.doIt();
    if (made)
        made = setObject(shape);
    SetStatus(status, made);
    return made ? transform : MObject::kNullObj;
}

MStatus MFnCamera::spaceMatrix(MSpace::Space space, MMatrix& matrix) const
{
    matrix = MMatrix();
    if (space != MSpace::kWorld)
        return MS::kSuccess;
    MDagPath path;
    MStatus status = getPath(path);
    if (status)
        matrix = path.inclusiveMatrix(&status);
    return status;
}

MPoint MFnCamera::eyePoint(MSpace::Space space, MStatus* status) const
{
    MMatrix m;
    MStatus s = spaceMatrix(space, m);
    SetStatus(status, s);
    return MPoint() * m;
}

MVector MFnCamera::viewDirection(MSpace::Space space, MStatus* status) const
{
    MMatrix m;
    MStatus s = spaceMatrix(space, m);
    SetStatus(status, s);
    return (MVector(0.0, 0.0, -1.0) * m).normal();
}

MVector MFnCamera::upDirection(MSpace::Space space, MStatus* status) const
{
    MMatrix m;
    MStatus s = spaceMatrix(space, m);
    SetStatus(status, s);
    return (MVector(0.0, 1.0, 0.0) * m).normal();
}

MVector MFnCamera::rightDirection(MSpace::Space space, MStatus* status) const
{
    MMatrix m;
    MStatus s = spaceMatrix(space, m);
    SetStatus(status, s);
    return (MVector(1.0, 0.0, 0.0) * m).normal();
}

MPoint MFnCamera::centerOfInterestPoint(MSpace::Space space, MStatus* status) const
{
    MStatus s;
    const double distance = centerOfInterest(&s);
    MMatrix m;
    if (s)
        s = spaceMatrix(space, m);
    SetStatus(status, s);
    return MPoint(0.0, 0.0, -distance) * m;
}

double MFnCamera::number(const char* attribute, MStatus* status) const
{
    MStatus s;
    MPlug plug = findPlug(attribute, true, &s);
    const double value = s ? plug.asDouble(&s) : 0.0;
    SetStatus(status, s);
    return value;
}

MStatus MFnCamera::setNumber(const char* attribute, double value)
{
    MStatus s;
    MPlug plug = findPlug(attribute, true, &s);
    return s ? plug.setDouble(value) : s;
}

double MFnCamera::centerOfInterest(MStatus* status) const
{
    return number("centerOfInterest", status);
}

MStatus MFnCamera::setCenterOfInterest(double distance)
{
    return setNumber("centerOfInterest", distance);
}

double MFnCamera::focalLength(MStatus* status) const
{
    return number("focalLength", status);
}

MStatus MFnCamera::setFocalLength(double millimetres)
{
    if (!(millimetres > 0.0))
        return MStatus(MS::kInvalidParameter, "MFnCamera: the focal length must be above 0");
    return setNumber("focalLength", millimetres);
}

double MFnCamera::horizontalFilmAperture(MStatus* status) const
{
    return number("horizontalFilmAperture", status);
}

MStatus MFnCamera::setHorizontalFilmAperture(double inches)
{
    if (!(inches > 0.0))
        return MStatus(MS::kInvalidParameter, "MFnCamera: the film aperture must be above 0");
    return setNumber("horizontalFilmAperture", inches);
}

double MFnCamera::verticalFilmAperture(MStatus* status) const
{
    return number("verticalFilmAperture", status);
}

MStatus MFnCamera::setVerticalFilmAperture(double inches)
{
    if (!(inches > 0.0))
        return MStatus(MS::kInvalidParameter, "MFnCamera: the film aperture must be above 0");
    return setNumber("verticalFilmAperture", inches);
}

double MFnCamera::aspectRatio(MStatus* status) const
{
    MStatus s;
    const double width = horizontalFilmAperture(&s);
    const double height = s ? verticalFilmAperture(&s) : 1.0;
    SetStatus(status, s);
    return s && height > 0.0 ? width / height : 0.0;
}

MStatus MFnCamera::setAspectRatio(double ratio)
{
    if (!(ratio > 0.0))
        return MStatus(MS::kInvalidParameter, "MFnCamera: the aspect ratio must be above 0");
    MStatus s;
    const double width = horizontalFilmAperture(&s);
    return s ? setVerticalFilmAperture(width / ratio) : s;
}

double MFnCamera::horizontalFieldOfView(MStatus* status) const
{
    MStatus s;
    const double aperture = horizontalFilmAperture(&s) * kMillimetresPerInch;
    const double focal = s ? focalLength(&s) : 1.0;
    SetStatus(status, s);
    return s ? 2.0 * std::atan(0.5 * aperture / focal) : 0.0;
}

double MFnCamera::verticalFieldOfView(MStatus* status) const
{
    MStatus s;
    const double aperture = verticalFilmAperture(&s) * kMillimetresPerInch;
    const double focal = s ? focalLength(&s) : 1.0;
    SetStatus(status, s);
    return s ? 2.0 * std::atan(0.5 * aperture / focal) : 0.0;
}

MStatus MFnCamera::setHorizontalFieldOfView(double radians)
{
    if (!(radians > 0.0 && radians < M_PI))
        return MStatus(MS::kInvalidParameter, "MFnCamera: a field of view is between 0 and pi");
    MStatus s;
    const double aperture = horizontalFilmAperture(&s) * kMillimetresPerInch;
    return s ? setFocalLength(0.5 * aperture / std::tan(0.5 * radians)) : s;
}

MStatus MFnCamera::setVerticalFieldOfView(double radians)
{
    if (!(radians > 0.0 && radians < M_PI))
        return MStatus(MS::kInvalidParameter, "MFnCamera: a field of view is between 0 and pi");
    MStatus s;
    const double aperture = verticalFilmAperture(&s) * kMillimetresPerInch;
    return s ? setFocalLength(0.5 * aperture / std::tan(0.5 * radians)) : s;
}

MStatus MFnCamera::getPortFieldOfView(int width, int height, double& horizontalFOV, double& verticalFOV) const
{
    MDagPath path;
    MStatus s = getPath(path);
    M3dView view;
    if (s)
        s = view.setCamera(path);
    if (s)
        s = view.setPortSize(width, height);
    MMatrix projection;
    if (s)
        s = view.projectionMatrix(projection);
    if (!s)
        return s;
    // The projection scales x and y by one over the half extents at distance 1.
    horizontalFOV = 2.0 * std::atan(1.0 / projection(0, 0));
    verticalFOV = 2.0 * std::atan(1.0 / projection(1, 1));
    return MS::kSuccess;
}

double MFnCamera::nearClippingPlane(MStatus* status) const
{
    return number("nearClipPlane", status);
}

MStatus MFnCamera::setNearClippingPlane(double distance)
{
    return setNumber("nearClipPlane", distance);
}

double MFnCamera::farClippingPlane(MStatus* status) const
{
    return number("farClipPlane", status);
}

MStatus MFnCamera::setFarClippingPlane(double distance)
{
    return setNumber("farClipPlane", distance);
}

bool MFnCamera::isOrtho(MStatus* status) const
{
    return number("orthographic", status) != 0.0;
}

MStatus MFnCamera::setIsOrtho(bool orthographic, double width)
{
    MStatus s = setNumber("orthographic", orthographic ? 1.0 : 0.0);
    return s && orthographic ? setOrthoWidth(width) : s;
}

double MFnCamera::orthoWidth(MStatus* status) const
{
    return number("orthographicWidth", status);
}

MStatus MFnCamera::setOrthoWidth(double width)
{
    if (!(width > 0.0))
        return MStatus(MS::kInvalidParameter, "MFnCamera: the orthographic width must be above 0");
    return setNumber("orthographicWidth", width);
}

MStatus MFnCamera::set(const MPoint& eye, const MVector& direction, const MVector& up, double horizFieldOfView,
                       double aspectRatio)
{
    const MVector back = -direction.normal();
    MVector right = up ^ back;
    if (direction.length() < 1e-12 || right.length() < 1e-12)
        return MStatus(MS::kInvalidParameter, "MFnCamera: the view direction and the up vector must not be parallel");
    right.normalize();
    const MVector trueUp = back ^ right;
    MDagPath path;
    MStatus s = getPath(path);
    if (!s)
        return s;
    // The transform's world matrix has right, up and back as its rows, and the eye as its translation.
    const double rows[4][4] = {{right.x, right.y, right.z, 0.0},
                               {trueUp.x, trueUp.y, trueUp.z, 0.0},
                               {back.x, back.y, back.z, 0.0},
                               {eye.x, eye.y, eye.z, 1.0}};
    const MMatrix world(rows);
    MDagPath transform = path;
    transform.pop();
    const MMatrix local = world * transform.exclusiveMatrixInverse();
    MFnTransform fn(transform, &s);
    if (s)
        s = fn.set(MTransformationMatrix(local));
    if (s)
        s = setHorizontalFieldOfView(horizFieldOfView);
    return s ? setAspectRatio(aspectRatio) : s;
}
