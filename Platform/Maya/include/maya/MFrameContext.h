// What a Viewport 2.0 frame is drawn with: the view's size and the matrices of its camera. The headless host gives
// a frame of a fixed size with identity matrices until the view stand-in fills it.
#pragma once

#include <maya/MMatrix.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

namespace MHWRender
{

class OPENMAYA_EXPORT MFrameContext
{
public:
    enum MatrixType
    {
        kWorldMtx,
        kWorldTransposeMtx,
        kWorldInverseMtx,
        kWorldTranspInverseMtx,
        kViewMtx,
        kViewTransposeMtx,
        kViewInverseMtx,
        kViewTranspInverseMtx,
        kProjectionMtx,
        kProjectionTranposeMtx,
        kProjectionInverseMtx,
        kProjectionTranspInverseMtx,
        kViewProjMtx,
        kViewProjTransposeMtx,
        kViewProjInverseMtx,
        kViewProjTranspInverseMtx,
        kWorldViewMtx,
        kWorldViewTransposeMtx,
        kWorldViewInverseMtx,
        kWorldViewTranspInverseMtx,
        kWorldViewProjMtx,
        kWorldViewProjTransposeMtx,
        kWorldViewProjInverseMtx,
        kWorldViewProjTranspInverseMtx
    };

    /// Host side: a 640 by 480 frame with identity matrices.
    MFrameContext() = default;
    virtual ~MFrameContext() = default;

    /// The output target's size in pixels.
    MStatus getOutputTargetSize(int& width, int& height) const;
    MStatus getViewportDimensions(int& originX, int& originY, int& width, int& height) const;
    /// The matrix of the kind asked for (identity in the headless frame).
    virtual MMatrix getMatrix(MatrixType type, MStatus* status = nullptr) const;

protected:
    int width_ = 640;
    int height_ = 480;
};

} // namespace MHWRender
