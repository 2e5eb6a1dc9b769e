// Camera view and projection matrices, as the view of that camera frames them.
#include "StandIns/Maya/src/render/CameraView.h"

#include <maya/M3dView.h>
#include <maya/MSelectionList.h>

namespace MayaHost
{

MStatus FindCamera(const MString& name, MDagPath& camera)
{
    if (name.length() == 0)
    {
        MStatus status;
        const M3dView active = M3dView::active3dView(&status);
        return status ? active.getCamera(camera) : MStatus(MS::kNotFound, "No camera named persp");
    }
    MSelectionList list;
    if (!list.add(name) || !list.getDagPath(0, camera))
        return MStatus(MS::kNotFound, std::string("No camera named ") + name.asChar());
    if (!camera.hasFn(MFn::kCamera))
        camera.extendToShape();
    if (!camera.hasFn(MFn::kCamera))
        return MStatus(MS::kNotFound, std::string(name.asChar()) + " is not a camera");
    return MS::kSuccess;
}

MStatus ComputeCameraView(const MDagPath& camera, int width, int height, CameraView& view)
{
    if (width < 1 || height < 1)
        return MStatus(MS::kInvalidParameter, "the image size must be at least 1 by 1");
    M3dView port;
    MStatus status = port.setCamera(camera);
    if (status)
        status = port.setPortSize(width, height);
    if (status)
        status = port.modelViewMatrix(view.view);
    if (status)
        status = port.projectionMatrix(view.projection);
    return status;
}

} // namespace MayaHost
