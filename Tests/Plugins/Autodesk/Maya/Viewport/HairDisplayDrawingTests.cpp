// Images of the guides and hair displays drawn with OpenGL: strand colour on the strands, background elsewhere,
// and the playblast command's PNG files kept as test artefacts. Skipped where no OpenGL context can be made.
#include "HairDisplayTestShapes.h"

#include "ViewportImages.h"

namespace HairDisplayDrawingTests
{
using namespace HairDisplayTestShapes;
using namespace ViewportImages;

class HairDisplayDrawingTest : public HairDisplayTest
{
protected:
    void SetUp() override
    {
        HairDisplayTest::SetUp();
        std::string reason;
        if (!MHostViewportCanDraw(&reason))
        {
            GTEST_SKIP() << "no OpenGL here: " << reason;
        }
    }
};

TEST_F(HairDisplayDrawingTest, GuidesDrawInTheWireColourOverTheBackground)
{
    const std::string name = MakeShape("testGuidesShape", "guidesShape");
    auto hair = MakeGuides({5, 5, 5});
    hair->SetGuidesWidth(4.0f);
    ShapeOf(name).SetHair(hair, false);
    MHostViewportImage image;
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    for (const double x : {0.0, 2.0, 4.0})
    {
        const Rgb strand = FrontPixel(image, x, 2.0);
        EXPECT_NEAR(strand.r, 0, 3) << "strand at x = " << x;
        EXPECT_NEAR(strand.g, 4, 3);
        EXPECT_NEAR(strand.b, 96, 3);
    }
    EXPECT_TRUE(IsBackground(FrontPixel(image, 1.0, 2.0))) << "between the strands";
    EXPECT_TRUE(IsBackground(FrontPixel(image, -5.0, -5.0)));

    const MImage png = Playblast("hair_display_guides.png");
    unsigned width = 0, height = 0;
    png.getSize(width, height);
    ASSERT_EQ(width, 160u);
    EXPECT_GT(CountForeground(png.pixels(), width, height), 30);
    EXPECT_TRUE(IsBackground({png.pixels()[0], png.pixels()[1], png.pixels()[2]}));
}

TEST_F(HairDisplayDrawingTest, HairDrawsRibbons)
{
    const std::string name = MakeShape("testHairShape", "hairShape");
    ShapeOf(name).SetHair(MakeGuides({6, 6, 6, 6}), true);
    // Turned so that the lit grey of the default material differs from the background.
    ASSERT_TRUE(Mel("setAttr hairShapeParent.ry 60"));
    const MImage png = Playblast("hair_display_ribbons.png");
    unsigned width = 0, height = 0;
    png.getSize(width, height);
    ASSERT_EQ(width, 160u);
    EXPECT_GT(CountForeground(png.pixels(), width, height), 30) << "the ribbons cover part of the view";
    EXPECT_TRUE(IsBackground({png.pixels()[0], png.pixels()[1], png.pixels()[2]}));

    // Hidden, the shape draws nothing.
    ASSERT_TRUE(Mel("setAttr hairShapeParent.visibility 0"));
    const MImage hidden = Playblast("hair_display_hidden.png");
    EXPECT_EQ(CountForeground(hidden.pixels(), width, height), 0);
}

} // namespace HairDisplayDrawingTests
