// A 3D view: a viewport of a given size looking through a camera. The headless host has one view, the active one,
// looking through the perspective camera "persp" at 640 by 480 pixels; its matrices follow the camera's transform
// and lens (focal length, film aperture and fit, clipping planes, orthographic width) as Maya's views do. Pixel
// coordinates run from the bottom-left corner of the port.
#pragma once

#include <maya/MDagPath.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

class OPENMAYA_EXPORT M3dView
{
public:
    /// A view without a camera: every query fails.
    M3dView() = default;

    /// The active view; fails (and gives a view without a camera) when the scene has no "persp" camera.
    static M3dView active3dView(MStatus* status = nullptr);

    MStatus getCamera(MDagPath& camera) const;
    MStatus setCamera(const MDagPath& camera);
    int portWidth(MStatus* status = nullptr) const;
    int portHeight(MStatus* status = nullptr) const;
    /// Host side: the port's size in pixels (both at least 1).
    MStatus setPortSize(int width, int height);

    /// World to view space (the inverse of the camera's world matrix); the camera looks along -z.
    MStatus modelViewMatrix(MMatrix& matrix) const;
    /// View to clip space, OpenGL style (row vectors: clip = view point * matrix).
    MStatus projectionMatrix(MMatrix& matrix) const;
    /// The world points on the near and far clipping planes under the pixel.
    MStatus viewToWorld(short x, short y, MPoint& worldNear, MPoint& worldFar) const;
    /// The pixel's ray in the space that localMatrixInverse maps world space to: the near point and the unit
    /// direction towards the far point.
    MStatus viewToObjectSpace(short x, short y, const MMatrix& localMatrixInverse, MPoint& origin,
                              MVector& direction) const;
    /// The pixel of a world point; false when it is behind the camera.
    bool worldToView(const MPoint& worldPoint, short& x, short& y, MStatus* status = nullptr) const;

private:
    MDagPath camera_;
    int width_ = 640;
    int height_ = 480;
};
