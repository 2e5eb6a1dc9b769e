// The headless frame and draw manager.
#include <maya/MFrameContext.h>
#include <maya/MUIDrawManager.h>

#include "Platform/Maya/src/graph/SetStatus.h"

namespace MHWRender
{

MStatus MFrameContext::getOutputTargetSize(int& width, int& height) const
{
    width = width_;
    height = height_;
    return MS::kSuccess;
}

MStatus MFrameContext::getViewportDimensions(int& originX, int& originY, int& width, int& height) const
{
    originX = 0;
    originY = 0;
    return getOutputTargetSize(width, height);
}

MMatrix MFrameContext::getMatrix(MatrixType, MStatus* status) const
{
    MayaHost::SetStatus(status, MS::kSuccess);
    return MMatrix();
}

void MUIDrawManager::beginDrawable()
{
    open_ = true;
}

void MUIDrawManager::endDrawable()
{
    if (open_)
        ++drawables_;
    open_ = false;
}

} // namespace MHWRender
