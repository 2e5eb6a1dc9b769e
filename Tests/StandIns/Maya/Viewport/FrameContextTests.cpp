// The frame a view draws with: its port size and its camera's matrices, in every variant a shader may ask for.
#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MFileIO.h>
#include <maya/MFrameContext.h>
#include <maya/MUIDrawManager.h>
#include <maya/MUintArray.h>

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

TEST(MayaUIDrawManager, MeshesPointsAndRectanglesAreRecordedInsideADrawable)
{
    using Manager = MHWRender::MUIDrawManager;
    Manager manager;
    MPointArray corners;
    corners.append(MPoint(0, 0, 0));
    corners.append(MPoint(1, 0, 0));
    corners.append(MPoint(0, 1, 0));
    EXPECT_FALSE(manager.mesh(Manager::kTriangles, corners)) << "outside a drawable";
    EXPECT_FALSE(manager.rect(MPoint(), MVector(1, 0, 0), MVector(0, 1, 0), 1, 1));

    manager.beginDrawable(Manager::kAutomatic, 0);
    manager.setColor(MColor(1.0f, 0.0f, 0.0f, 0.3f));
    manager.setPointSize(5.0f);
    ASSERT_TRUE(manager.mesh(Manager::kTriangles, corners));
    MUintArray indices;
    indices.append(2);
    indices.append(0);
    ASSERT_TRUE(manager.mesh(Manager::kLines, corners, nullptr, nullptr, &indices));
    indices.append(3);
    EXPECT_FALSE(manager.mesh(Manager::kLines, corners, nullptr, nullptr, &indices)) << "an index names no point";
    ASSERT_TRUE(manager.points(corners, false));
    // Up along X by 2, across (normal Y x up X = -Z) by 1.
    ASSERT_TRUE(manager.rect(MPoint(0, 0, 0), MVector(1, 0, 0), MVector(0, 1, 0), 2, 1));
    manager.endDrawable();

    const auto& drawn = manager.hostPrimitives();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0].kind, Manager::HostPrimitive::kMesh);
    EXPECT_EQ(drawn[0].meshPrimitive, Manager::kTriangles);
    EXPECT_FLOAT_EQ(drawn[0].color.a, 0.3f);
    EXPECT_EQ(drawn[1].points.size(), 2u);
    EXPECT_TRUE(drawn[1].points[0] == MPoint(0, 1, 0)) << "indexed points in index order";
    EXPECT_EQ(drawn[2].meshPrimitive, Manager::kPoints);
    EXPECT_FLOAT_EQ(drawn[2].pointSize, 5.0f);
    ASSERT_EQ(drawn[3].kind, Manager::HostPrimitive::kRect);
    ASSERT_EQ(drawn[3].points.size(), 4u);
    EXPECT_TRUE(drawn[3].points[0] == MPoint(-2, 0, 1));
    EXPECT_TRUE(drawn[3].points[2] == MPoint(2, 0, -1));
    EXPECT_EQ(manager.drawableCount(), 1u);
}

} // namespace FrameContextTests
