// Images of the guides and hair displays drawn with OpenGL: strand colour on the strands, background elsewhere,
// and the playblast command's PNG files kept as test artefacts. Skipped where no OpenGL context can be made.
#include "HairDisplayTestShapes.h"

#include <maya/MImage.h>

#include <filesystem>

namespace HairDisplayDrawingTests
{
using namespace HairDisplayTestShapes;

struct Rgb
{
    int r, g, b;
};

const Rgb Background{92, 92, 92};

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

    /// The pixel of a world point (x, y, 0) seen from the front camera (orthographic, 30 units wide) in a 100 by
    /// 100 image.
    static Rgb FrontPixel(const MHostViewportImage& image, double x, double y)
    {
        const int column = static_cast<int>(50 + x * 100 / 30);
        const int row = static_cast<int>(50 - y * 100 / 30);
        const std::size_t i = (static_cast<std::size_t>(row) * std::size_t(image.width) + std::size_t(column)) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }
    static bool IsBackground(const Rgb& c)
    {
        return std::abs(c.r - Background.r) <= 3 && std::abs(c.g - Background.g) <= 3 &&
               std::abs(c.b - Background.b) <= 3;
    }
    static int CountForeground(const unsigned char* rgba, unsigned width, unsigned height)
    {
        int count = 0;
        for (std::size_t i = 0; i < std::size_t(width) * height; ++i)
        {
            count += IsBackground({rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]}) ? 0 : 1;
        }
        return count;
    }

    /// Playblasts the scene from persp into the output folder; returns the image read back.
    static MImage Playblast(const std::string& fileName)
    {
        const std::filesystem::path folder(HV_VIEWPORT_TEST_OUTPUT_DIR);
        std::filesystem::create_directories(folder);
        const auto file = folder / fileName;
        std::filesystem::remove(file);
        EXPECT_TRUE(Mel("playblast -frame 1 -format image -compression png -viewer 0 -widthHeight 160 120 "
                        "-completeFilename \"" +
                        file.string() + "\""));
        MImage image;
        EXPECT_TRUE(image.readFromFile(file.string().c_str()));
        return image;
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
