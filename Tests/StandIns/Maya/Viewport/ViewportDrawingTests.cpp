// Drawing the viewport with OpenGL: images from a camera, the playblast command's PNG files, buffers on the device
// and region picks through the component converters. Skipped where no OpenGL context can be made (no display).
#include <filesystem>

#include <maya/MAnimControl.h>
#include <maya/MDagPath.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MImage.h>
#include <maya/MSelectionList.h>

#include "ViewportTestSupport.h"

namespace ViewportDrawingTests
{
using namespace MHWRender;
using ViewportTestSupport::Mel;

struct Rgb
{
    int r, g, b;
};

class MayaViewportDrawingTest : public ViewportTestSupport::MayaViewportTest
{
protected:
    void SetUp() override
    {
        MayaViewportTest::SetUp();
        std::string reason;
        if (!MHostViewportCanDraw(&reason))
            GTEST_SKIP() << "no OpenGL here: " << reason;
    }

    /// The pixel of a world point (x, y, 0) seen from the front camera (orthographic, 30 units wide) in a 100 by
    /// 100 image, as (column, row from the top).
    static std::pair<int, int> FrontPixel(double x, double y)
    {
        return {static_cast<int>(50 + x * 100 / 30), static_cast<int>(50 - y * 100 / 30)};
    }
    static Rgb At(const MHostViewportImage& image, std::pair<int, int> pixel)
    {
        const size_t i = (static_cast<size_t>(pixel.second) * image.width + pixel.first) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }
    static void ExpectColor(const Rgb& got, const Rgb& want, const char* what)
    {
        EXPECT_NEAR(got.r, want.r, 3) << what;
        EXPECT_NEAR(got.g, want.g, 3) << what;
        EXPECT_NEAR(got.b, want.b, 3) << what;
    }
    static MDagPath PathOf(const char* name)
    {
        MSelectionList list;
        list.add(name);
        MDagPath path;
        list.getDagPath(0, path);
        return path;
    }

    static std::filesystem::path OutputDir()
    {
        auto dir = std::filesystem::path(MAYA_VIEWPORT_TEST_OUTPUT_DIR);
        std::filesystem::create_directories(dir);
        return dir;
    }
};

const Rgb kBackground{92, 92, 92};

TEST_F(MayaViewportDrawingTest, DrawsItemsWithTheirShadersFromACamera)
{
    MakeShape("square", 5.0);
    MHostViewportImage image;
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    ASSERT_EQ(image.width, 100);
    ASSERT_EQ(image.rgba.size(), 100u * 100u * 4u);
    ExpectColor(At(image, FrontPixel(3, -3)), {255, 0, 0}, "the fill, lit head-on");
    ExpectColor(At(image, {50, 50}), {0, 255, 0}, "the per-vertex-colour diagonal over the fill");
    ExpectColor(At(image, FrontPixel(-5, 0)), {0, 0, 255}, "the outline, above the fill by its depth priority");
    ExpectColor(At(image, FrontPixel(-5, -5)), {255, 255, 0}, "a corner point above the outline");
    ExpectColor(At(image, {3, 3}), kBackground, "the background");
    ExpectColor(At(image, FrontPixel(-6.5, 0)), kBackground, "beside the outline");

    ASSERT_TRUE(Mel("setAttr square.showColors 0"));
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    ExpectColor(At(image, {50, 50}), {255, 0, 0}, "a disabled item is not drawn");
    ASSERT_TRUE(Mel("setAttr squareParent.translateX 100"));
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    ExpectColor(At(image, {50, 50}), kBackground, "the shape's world matrix places it");
    EXPECT_FALSE(MHostDrawViewport("noSuchCamera", 100, 100, image));
}

TEST_F(MayaViewportDrawingTest, BuffersAreOnTheDeviceOnceDrawn)
{
    MakeShape("square");
    MHostViewportImage image;
    ASSERT_TRUE(MHostDrawViewport("", 64, 48, image));
    const MVertexBuffer* positions = ViewportTestShape::TheLog().positions;
    ASSERT_NE(positions, nullptr);
    const void* handle = positions->resourceHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(*static_cast<const unsigned int*>(handle), 0u) << "a GL buffer name";
}

TEST_F(MayaViewportDrawingTest, PlayblastWritesAPngOfTheFrame)
{
    MakeShape("square", 5.0);
    const auto file = OutputDir() / "playblast_square.png";
    std::filesystem::remove(file);
    const MTime before = MAnimControl::currentTime();
    MString written;
    ASSERT_TRUE(MGlobal::executeCommand(MString("playblast -frame 7 -format image -compression png -viewer 0 "
                                                "-widthHeight 160 120 -completeFilename \"") +
                                            file.string().c_str() + "\"",
                                        written));
    EXPECT_EQ(std::string(written.asChar()), file.string());
    EXPECT_EQ(MAnimControl::currentTime(), before) << "the current time is put back";
    MImage png;
    ASSERT_TRUE(png.readFromFile(file.string().c_str()));
    unsigned int w = 0, h = 0;
    png.getSize(w, h);
    EXPECT_EQ(w, 160u);
    EXPECT_EQ(h, 120u);
    const unsigned char* centre = png.pixels() + (60 * 160 + 80) * 4;
    EXPECT_GT(centre[1], 200) << "persp looks at the origin: the green diagonal";
    const unsigned char* corner = png.pixels();
    EXPECT_EQ(corner[0], kBackground.r);
    for (const auto& entry : std::filesystem::directory_iterator(OutputDir()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "no temporary file is left";

    // What the subset does not cover is refused and writes nothing.
    const auto other = OutputDir() / "refused.png";
    for (const std::string flags :
         {"-format qt -compression png", "-format image -compression jpg",
          "-format image -compression png -frame 1 -frame 2", "-format image -compression png -widthHeight 0 10"})
    {
        SCOPED_TRACE(flags);
        EXPECT_FALSE(Mel("playblast " + flags + " -completeFilename \"" + other.string() + "\""));
        EXPECT_FALSE(std::filesystem::exists(other));
    }
    EXPECT_FALSE(Mel("playblast -format image -compression png")) << "the file name is needed";
}

TEST_F(MayaViewportDrawingTest, RegionPicksSelectObjectsOrConvertedComponents)
{
    MakeShape("square", 5.0);
    const auto left = FrontPixel(-5, 0);
    // Pick rectangles have their origin at the bottom left.
    const int x = left.first, y = 100 - 1 - left.second;
    MSelectionList picked;
    ASSERT_TRUE(MHostSelectViewportRegion("front", 100, 100, x - 2, y - 2, x + 2, y + 2, &picked));
    ASSERT_EQ(picked.length(), 1u);
    MDagPath path;
    MObject component;
    picked.getDagPath(0, path, component);
    EXPECT_EQ(path, PathOf("squareParent")) << "an object pick selects the transform";
    EXPECT_TRUE(component.isNull());

    ASSERT_TRUE(Mel("setAttr square.componentPicks 1"));
    ASSERT_TRUE(MHostSelectViewportRegion("front", 100, 100, x - 2, y - 2, x + 2, y + 2, &picked));
    ASSERT_EQ(picked.length(), 1u);
    picked.getDagPath(0, path, component);
    EXPECT_EQ(path, PathOf("square"));
    ASSERT_FALSE(component.isNull());
    MFnSingleIndexedComponent edges(component);
    ASSERT_EQ(edges.elementCount(), 1) << "the converter got the one segment under the region";
    EXPECT_EQ(edges.element(0), 3) << "segment 3 runs from corner 3 to corner 0, the left side";
    MSelectionList active;
    MGlobal::getActiveSelectionList(active);
    EXPECT_EQ(active.length(), 1u) << "the pick replaces the selection";

    ASSERT_TRUE(MHostSelectViewportRegion("front", 100, 100, 48, 48, 52, 52, &picked));
    EXPECT_EQ(picked.length(), 0u) << "the fill and the diagonal are not selectable";
    ASSERT_TRUE(Mel("setAttr square.refuseHits 1"));
    ASSERT_TRUE(MHostSelectViewportRegion("front", 100, 100, x - 2, y - 2, x + 2, y + 2, &picked));
    EXPECT_EQ(picked.length(), 0u) << "refineSelectionPath drops the hit";
}

/// The darkest pixel of a few around one, by the sum of its channels.
Rgb DarkestAround(const MHostViewportImage& image, std::pair<int, int> pixel)
{
    Rgb darkest{255, 255, 255};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const size_t i = (static_cast<size_t>(pixel.second + dy) * image.width + pixel.first + dx) * 4;
            const Rgb here{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
            if (here.r + here.g + here.b < darkest.r + darkest.g + darkest.b)
                darkest = here;
        }
    return darkest;
}

TEST_F(MayaViewportDrawingTest, HostMeshesAndCurvesAreDrawnAsThePanelShowsThem)
{
    // A box facing the front camera, split in two down the middle, and a line below it.
    ASSERT_TRUE(Mel("polyCube -n box -w 10 -h 10 -d 1 -sx 2; curve -d 1 -p -12 -12 0 -p 12 -12 0 -n line"));
    MHostViewportImage image;
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    ExpectColor(At(image, FrontPixel(2.5, 2)), {128, 128, 128}, "the default material's grey, lit head-on");
    ExpectColor(DarkestAround(image, FrontPixel(0, 2)), {128, 128, 128}, "no wireframe in the shaded display");
    ExpectColor(DarkestAround(image, FrontPixel(-9, -12)), {0, 4, 96}, "the curve in the dormant curve colour");
    ExpectColor(At(image, FrontPixel(-12, 12)), kBackground, "nothing else");

    // The panel looking through the camera asks for wireframe on shaded: the edges go on top of the faces.
    ASSERT_TRUE(Mel("modelEditor -e -cam front -wos on modelPanel3"));
    int shown = 0;
    ASSERT_TRUE(MGlobal::executeCommand("modelEditor -q -wos modelPanel3", shown));
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    ExpectColor(DarkestAround(image, FrontPixel(0, 2)), {0, 0, 0}, "the middle edge of the front face");
    ExpectColor(At(image, FrontPixel(2.5, 2)), {128, 128, 128}, "the faces between the edges");

    // A hidden mesh, an intermediate one and a deleted one draw nothing; an edited one draws its new shape.
    ASSERT_TRUE(Mel("modelEditor -e -wos off modelPanel3; setAttr box.visibility 0"));
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    ExpectColor(At(image, FrontPixel(2.5, 2)), kBackground, "a hidden mesh");
    ASSERT_TRUE(Mel("setAttr box.visibility 1; setAttr boxShape.intermediateObject 1"));
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    ExpectColor(At(image, FrontPixel(2.5, 2)), kBackground, "an intermediate mesh");
    ASSERT_TRUE(Mel("setAttr boxShape.intermediateObject 0; polyCube -e -w 2 box"));
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    ExpectColor(At(image, FrontPixel(2.5, 2)), kBackground, "the narrowed box");
    ExpectColor(At(image, FrontPixel(0.5, 2)), {128, 128, 128}, "the narrowed box");
    ASSERT_TRUE(Mel("delete box line"));
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    ExpectColor(DarkestAround(image, FrontPixel(-9, -12)), kBackground, "a deleted curve");

    // The host's shapes are drawn, not picked.
    ASSERT_TRUE(Mel("polyCube -n pickedBox -w 10 -h 10"));
    MSelectionList picked;
    ASSERT_TRUE(MHostSelectViewportRegion("front", 100, 100, 45, 45, 55, 55, &picked));
    EXPECT_EQ(picked.length(), 0u);
}

} // namespace ViewportDrawingTests
