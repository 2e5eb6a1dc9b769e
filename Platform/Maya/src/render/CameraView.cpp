// Camera view and projection matrices.
#include "Platform/Maya/src/render/CameraView.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MSelectionList.h>

#include <algorithm>
#include <cmath>

namespace MayaHost
{
namespace
{

double CameraAttribute(const MFnDependencyNode& camera, const char* name, double otherwise)
{
    MStatus status;
    MPlug plug = camera.findPlug(name, true, &status);
    return status ? plug.asDouble() : otherwise;
}

/// Half the view's extent at distance 1 horizontally and vertically, from the film back and the fit.
void PerspectiveExtent(const MFnDependencyNode& camera, double aspect, double& halfX, double& halfY)
{
    const double focal = std::max(CameraAttribute(camera, "focalLength", 35.0), 1e-6);
    const double filmX = CameraAttribute(camera, "horizontalFilmAperture", 1.41732) * 25.4;
    const double filmY = CameraAttribute(camera, "verticalFilmAperture", 0.94488) * 25.4;
    const int fit = static_cast<int>(CameraAttribute(camera, "filmFit", 1));
    const bool horizontalFit = fit == 1 || (fit == 0 && aspect > filmX / filmY) || (fit == 3 && aspect < filmX / filmY);
    if (horizontalFit)
    {
        halfX = 0.5 * filmX / focal;
        halfY = halfX / aspect;
    }
    else
    {
        halfY = 0.5 * filmY / focal;
        halfX = halfY * aspect;
    }
}

} // namespace

MStatus FindCamera(const MString& name, MDagPath& camera)
{
    MSelectionList list;
    const MString wanted = name.length() ? name : MString("persp");
    if (!list.add(wanted) || !list.getDagPath(0, camera))
        return MStatus(MS::kNotFound, std::string("No camera named ") + wanted.asChar());
    if (!camera.hasFn(MFn::kCamera))
        camera.extendToShape();
    if (!camera.hasFn(MFn::kCamera))
        return MStatus(MS::kNotFound, std::string(wanted.asChar()) + " is not a camera");
    return MS::kSuccess;
}

MStatus ComputeCameraView(const MDagPath& camera, int width, int height, CameraView& view)
{
    if (width < 1 || height < 1)
        return MStatus(MS::kInvalidParameter, "the image size must be at least 1 by 1");
    MFnDependencyNode node(camera.node());
    const double aspect = static_cast<double>(width) / height;
    const double nearPlane = std::max(CameraAttribute(node, "nearClipPlane", 0.1), 1e-6);
    const double farPlane = std::max(CameraAttribute(node, "farClipPlane", 10000.0), nearPlane * 2);
    view.view = camera.inclusiveMatrixInverse();
    MMatrix p;
    if (CameraAttribute(node, "orthographic", 0) != 0)
    {
        const double halfX = 0.5 * CameraAttribute(node, "orthographicWidth", 30.0);
        p(0, 0) = 1.0 / halfX;
        p(1, 1) = aspect / halfX;
        p(2, 2) = -2.0 / (farPlane - nearPlane);
        p(3, 2) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    }
    else
    {
        double halfX = 1, halfY = 1;
        PerspectiveExtent(node, aspect, halfX, halfY);
        p(0, 0) = 1.0 / halfX;
        p(1, 1) = 1.0 / halfY;
        p(2, 2) = -(farPlane + nearPlane) / (farPlane - nearPlane);
        p(2, 3) = -1.0;
        p(3, 2) = -2.0 * farPlane * nearPlane / (farPlane - nearPlane);
        p(3, 3) = 0.0;
    }
    view.projection = p;
    return MS::kSuccess;
}

} // namespace MayaHost
