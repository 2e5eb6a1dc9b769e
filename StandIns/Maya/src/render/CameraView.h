// The view and projection of a camera shape for an image of a given size: those of a view (M3dView) of that camera
// with a port of that size. Matrices act on row vectors (p * M).
#pragma once

#include <maya/MDagPath.h>
#include <maya/MMatrix.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

namespace MayaHost
{

struct CameraView
{
    MMatrix view;
    MMatrix projection;
};

/// The camera by name (a camera shape or its transform; "" for the active view's camera). kNotFound when there is
/// none.
MStatus FindCamera(const MString& name, MDagPath& camera);
/// The view of the camera for a width by height image; kInvalidParameter for a size below 1.
MStatus ComputeCameraView(const MDagPath& camera, int width, int height, CameraView& view);

} // namespace MayaHost
