// The frame a view draws with: its port size and its camera's matrices, in every variant a shader may ask for.
#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MFileIO.h>
#include <maya/MFrameContext.h>

#include <gtest/gtest.h>

namespace FrameContextTests
{
using MHWRender::MFrameContext;

void ExpectNear(const MMatrix& a, const MMatrix& b, const char* what)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), 1e-9) << what << " (" << r << ", " << c << ")";
}

TEST(MayaFrameContext, TheActiveViewsFrameCarriesItsCameraAndPort)
{
    ASSERT_TRUE(MFileIO::newFile(true));
    M3dView view = M3dView::active3dView();
    ASSERT_TRUE(view.setPortSize(320, 200));
    MMatrix modelView, projection;
    ASSERT_TRUE(view.modelViewMatrix(modelView));
    ASSERT_TRUE(view.projectionMatrix(projection));
    const MFrameContext frame(view);
    int width = 0, height = 0;
    frame.getOutputTargetSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);

    struct Case
    {
        MFrameContext::MatrixType type;
        MMatrix expected;
        const char* name;
    };
    const MMatrix viewProjection = modelView * projection;
    const std::vector<Case> cases = {
        {MFrameContext::kWorldMtx, MMatrix(), "world"},
        {MFrameContext::kViewMtx, modelView, "view"},
        {MFrameContext::kViewInverseMtx, modelView.inverse(), "view inverse"},
        {MFrameContext::kProjectionMtx, projection, "projection"},
        {MFrameContext::kProjectionTranposeMtx, projection.transpose(), "projection transpose"},
        {MFrameContext::kViewProjMtx, viewProjection, "view projection"},
        {MFrameContext::kWorldViewProjTranspInverseMtx, viewProjection.inverse().transpose(),
         "world view projection inverse transpose"},
        {MFrameContext::kWorldViewMtx, modelView, "world view"},
    };
    for (const Case& c : cases)
    {
        ExpectNear(frame.getMatrix(c.type), c.expected, c.name);
    }
}

TEST(MayaFrameContext, AViewWithoutCameraGivesIdentityMatrices)
{
    const M3dView noCamera;
    const MFrameContext frame(noCamera);
    ExpectNear(frame.getMatrix(MFrameContext::kViewProjMtx), MMatrix(), "view projection");
    ExpectNear(frame.getMatrix(MFrameContext::kProjectionInverseMtx), MMatrix(), "projection inverse");
}

} // namespace FrameContextTests
