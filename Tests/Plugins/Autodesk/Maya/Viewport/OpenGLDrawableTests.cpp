// The legacy viewport drawable: open and closed strips (the closing edge only when closed), the transform on 3D
// strips, the viewport size, drawn through the legacy view of the front camera (orthographic, 30 units wide) into
// a 100 by 100 port: pixel p is at world (p - 50) * 0.3 + 0.15.
#include <GL/glew.h>

#include "Plugins/Autodesk/Maya/OpenGLDrawable.h"

#include <maya/M3dView.h>
#include <maya/MFileIO.h>
#include <maya/MHostViewport.h>
#include <maya/MImage.h>
#include <maya/MSelectionList.h>

#include <gtest/gtest.h>

namespace OpenGLDrawableTests
{
using Zantiv::Plugins::Autodesk::Maya::OpenGLDrawable;
using Point3 = Zantiv::Geometry::Matrix<3, 1, float>;

float World(int pixel)
{
    return float((pixel - 50) * 0.3 + 0.15);
}

class OpenGLDrawableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!MHostViewportCanDraw(&reason))
        {
            GTEST_SKIP() << "no OpenGL here: " << reason;
        }
        ASSERT_TRUE(MFileIO::newFile(true));
        MSelectionList list;
        MDagPath front;
        ASSERT_TRUE(list.add("front"));
        ASSERT_TRUE(list.getDagPath(0, front));
        ASSERT_TRUE(front.extendToShape());
        view_ = M3dView::active3dView();
        ASSERT_TRUE(view_.setCamera(front));
        ASSERT_TRUE(view_.setPortSize(100, 100));
    }

    /// Draws with a fresh drawable inside beginGL/endGL on a cleared view; the image read back.
    template <class Draw>
    MImage DrawWith(Draw draw)
    {
        EXPECT_TRUE(view_.beginGL());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        OpenGLDrawable drawable;
        drawable.SetColor(1.0f, 1.0f, 1.0f);
        draw(drawable);
        EXPECT_TRUE(view_.endGL());
        MImage image;
        EXPECT_TRUE(view_.readColorBuffer(image, true));
        return image;
    }
    /// Whether the pixel (column, row from the bottom) is lit.
    static bool Lit(const MImage& image, int column, int row)
    {
        return image.pixels()[((99 - row) * 100 + column) * 4] > 128;
    }

    M3dView view_;
};

TEST_F(OpenGLDrawableTest, ClosedStripsDrawTheClosingEdge)
{
    // A right angle: (30, 30) -> (70, 30) -> (70, 70); closing runs back along the diagonal.
    const Point3 points[] = {Point3(World(30), World(30), 0.0f), Point3(World(70), World(30), 0.0f),
                             Point3(World(70), World(70), 0.0f)};
    for (const bool closed : {false, true})
    {
        const MImage image = DrawWith([&](OpenGLDrawable& d) { d.DrawLineStrip(points, 3, closed); });
        EXPECT_TRUE(Lit(image, 50, 30)) << closed;
        EXPECT_TRUE(Lit(image, 70, 50)) << closed;
        EXPECT_EQ(Lit(image, 50, 50), closed) << "the diagonal";
    }
}

TEST_F(OpenGLDrawableTest, TransformMovesStripsAndSizeIsTheViewport)
{
    const Point3 points[] = {Point3(World(30), World(40), 0.0f), Point3(World(70), World(40), 0.0f)};
    Zantiv::Geometry::Matrix<2, 1, float> size;
    const MImage image = DrawWith(
        [&](OpenGLDrawable& d)
        {
            auto transform = Zantiv::Geometry::Matrix<3, 4, float>::Identity();
            transform(1, 3) = 20 * 0.3f; // 20 pixels up
            d.SetTransform(transform);
            d.DrawLineStrip(points, 2, false);
            d.DrawLineStrip(points, 0, false); // an empty strip draws nothing and does not fail
            size = d.GetViewportSize();
        });
    EXPECT_TRUE(Lit(image, 50, 60));
    EXPECT_FALSE(Lit(image, 50, 40));
    EXPECT_EQ(size(0, 0), 100.0f);
    EXPECT_EQ(size(1, 0), 100.0f);
}

} // namespace OpenGLDrawableTests
