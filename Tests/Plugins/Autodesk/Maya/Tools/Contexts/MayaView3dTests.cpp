// The brushes' view over Maya's active view: field of view, orthographic cameras, the camera transform, the
// projection in column-vector form, a frame context's size, and ray picks on a mesh.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/MayaView3d.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/M3dView.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFrameContext.h>

#include <cmath>

namespace MayaView3dTests
{
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::MayaView3d;
using Zantiv::Testing::Mel;
using Pixel = Zantiv::Geometry::Matrix<2, 1, float>;

/// A frame of its own size.
class SizedFrame : public MHWRender::MFrameContext
{
public:
    SizedFrame(int width, int height)
    {
        width_ = width;
        height_ = height;
    }
};

class MayaView3dTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        MStatus status;
        view_ = M3dView::active3dView(&status);
        ASSERT_TRUE(status);
    }
    M3dView view_;
};

TEST_F(MayaView3dTest, APerspectiveCameraGivesItsVerticalFieldOfView)
{
    // A vertical film fit with 24 mm of film: the focal length of a 45 degree opening.
    Mel("setAttr perspShape.filmFit 2");
    Mel("setAttr perspShape.focalLength " + std::to_string(12.0 / std::tan(M_PI / 8.0)));
    const MayaView3d view(&view_);
    EXPECT_NEAR(view.GetFieldOfView(), 0.785f, 1e-3f);
    EXPECT_FALSE(view.IsOrthographic());
    EXPECT_EQ(view.GetWidth(), 640u);
    EXPECT_EQ(view.GetHeight(), 480u);

    const auto projection = view.GetProjectionMatrix();
    EXPECT_EQ(projection(3, 2), -1.0f) << "column vectors: the perspective divide is in the last row";
    EXPECT_NEAR(projection(1, 1), 1.0f / std::tan(M_PI / 8.0), 1e-4f);

    const auto viewToWorld = view.GetViewToWorldTransform();
    EXPECT_NEAR(viewToWorld(0, 3), 28.0f, 1e-3f);
    EXPECT_NEAR(viewToWorld(1, 3), 21.0f, 1e-3f);
    EXPECT_NEAR(viewToWorld(2, 3), 28.0f, 1e-3f);
}

TEST_F(MayaView3dTest, AnOrthographicCameraIsRecognised)
{
    MDagPath top = Zantiv::Plugins::Autodesk::Maya::GetDagPathByName("top");
    ASSERT_TRUE(view_.setCamera(top));
    EXPECT_TRUE(MayaView3d(&view_).IsOrthographic());
}

TEST_F(MayaView3dTest, AFrameContextGivesTheSizeButNotTheViewCoordinates)
{
    MayaView3d view(&view_);
    const auto before = view.GetViewCoordinate(Pixel(10.0f, 20.0f), 2.0f);
    const SizedFrame frame(200, 100);
    view.SetFrameContext(&frame);
    EXPECT_EQ(view.GetWidth(), 200u);
    EXPECT_EQ(view.GetHeight(), 100u);
    EXPECT_EQ(view.GetViewCoordinate(Pixel(10.0f, 20.0f), 2.0f), before);
}

TEST_F(MayaView3dTest, APickOnAQuadFindsOneOfItsTrianglesAndAMissFindsNothing)
{
    Mel("polyPlane -n plane -w 10 -h 10 -sx 1 -sy 1 -ch 0");
    Zantiv::Plugins::MeshAccessHandle handle(Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName("planeShape"), true);
    const Zantiv::Plugins::Autodesk::Maya::Hirsuvel::PolygonMeshMaya mesh(handle.GetAccess());
    const MayaView3d view(&view_);
    short x = 0, y = 0;
    ASSERT_TRUE(view_.worldToView(MPoint(1.0, 0.0, 0.5), x, y));
    int triangle = -1;
    Zantiv::Geometry::Matrix<3, 1, float> weights(0.0f, 0.0f, 0.0f);
    const auto identity = Zantiv::Geometry::Matrix<3, 4, float>::Identity();
    ASSERT_TRUE(view.IntersectMesh(mesh, identity, Pixel(x, y), triangle, weights));
    EXPECT_TRUE(triangle == 0 || triangle == 1) << triangle;
    EXPECT_NEAR(weights[0] + weights[1] + weights[2], 1.0f, 1e-5f);
    EXPECT_FALSE(view.IntersectMesh(mesh, identity, Pixel(0.0f, 479.0f), triangle, weights));
}

} // namespace MayaView3dTests
