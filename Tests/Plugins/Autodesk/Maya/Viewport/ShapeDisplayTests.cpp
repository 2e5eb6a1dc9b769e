// The plug-in's own hair and guides shapes in the viewport (legacy hair display, so the hair shape is drawn by the
// geometry override too): guides grown on a plane and hair from a source node reach the display through the shapes,
// follow their inputs, stay as they are while rendering, and draw over the background.
#include "HairDisplayTestShapes.h"
#include "Tests/Plugins/Autodesk/Maya/HairShapeTestSupport.h"
#include "ViewportImages.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/GuidesShape.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GuidesShapeGeometryOverride.h"

#include <maya/MHWGeometry.h>

namespace ShapeDisplayTests
{
using namespace HairShapeTestSupport;
using namespace ViewportImages;
using HairDisplayTestShapes::HairDisplayTest;
using MHWRender::MGeometry;

class ShapeDisplay : public ShapeTest
{
protected:
    std::vector<std::string> Settings() const override { return {"ViewportHairDisplayMode=Legacy"}; }
    void SetUp() override
    {
        MHostSetRenderer(true);
        ShapeTest::SetUp();
        MHostResetViewport();
    }
    void TearDown() override
    {
        MHostResetViewport();
        ShapeTest::TearDown();
    }

    /// A 10 x 10 plane on the ground with guides of length 2 grown from it into the guides shape "guidesShape".
    void MakeGuidesOnAPlane(int count, int pointCount)
    {
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
        ASSERT_TRUE(Mel("setAttr gfm.count " + std::to_string(count) + "; setAttr gfm.pointCount " +
                        std::to_string(pointCount) + "; setAttr gfm.length 2; setAttr gfm.lengthRandomness 0"));
        ASSERT_TRUE(Mel("createNode GuidesShape -n guidesShape; connectAttr gfm.outputGuides guidesShape.inputGuides"));
        ASSERT_TRUE(Mel("select -cl"));
    }

    /// The vertex count of the shape's position stream after a viewport update; -1 when the shape is not shown.
    static long PositionCount(const std::string& name)
    {
        const auto shapes = MHostUpdateViewport();
        const MHostViewportShape* shape = HairDisplayTest::Find(shapes, name);
        const MHostViewportStream* positions =
            shape != nullptr ? HairDisplayTest::Stream(*shape, MGeometry::kPosition) : nullptr;
        return positions != nullptr ? long(positions->vertexCount) : -1;
    }
};

TEST_F(ShapeDisplay, GuidesGrownOnAPlaneFillTheGuidesDisplayAndFollowTheirInput)
{
    MakeGuidesOnAPlane(12, 5);
    const int strands = StrandCount(Shape<GuidesShape>("guidesShape")->GetOutputHair());
    ASSERT_GT(strands, 0);

    const auto shapes = MHostUpdateViewport();
    const MHostViewportShape* shape = HairDisplayTest::Find(shapes, "guidesShape");
    ASSERT_NE(shape, nullptr) << "the guides shape gets the geometry override";
    const MHostViewportStream* positions = HairDisplayTest::Stream(*shape, MGeometry::kPosition);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->vertexCount, std::size_t(strands) * 5) << "one vertex per guide point";
    float lowest = 1e9f, highest = -1e9f;
    for (std::size_t v = 0; v < positions->vertexCount; ++v)
    {
        lowest = std::min(lowest, positions->values[3 * v + 1]);
        highest = std::max(highest, positions->values[3 * v + 1]);
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-4f) << "roots on the plane";
    EXPECT_NEAR(highest, 2.0f, 1e-3f) << "tips at the guide length";

    ASSERT_TRUE(Mel("setAttr gfm.pointCount 8"));
    EXPECT_EQ(PositionCount("guidesShape"), long(strands) * 8) << "a regrown input is shown";
}

TEST_F(ShapeDisplay, HairFromASourceFillsTheRibbonsAndStaysWhileRendering)
{
    HairShape* shape = MakeStack("hairShape", "source", 5);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(PositionCount("hairShape"), 2 * 5 * 4) << "two ribbon vertices per hair point";
    EXPECT_NE(shape->GetActiveComponent("GeometryOverride"), nullptr) << "the override reports to the shape";

    ASSERT_TRUE(Mel("setAttr source.count 7"));
    EXPECT_EQ(PositionCount("hairShape"), 2 * 7 * 4);

    shape->IsRendering(true, false);
    ASSERT_TRUE(Mel("setAttr source.count 3"));
    EXPECT_EQ(PositionCount("hairShape"), 2 * 7 * 4) << "the display is not rebuilt while rendering";
    shape->IsRendering(false, false);
    EXPECT_EQ(PositionCount("hairShape"), 2 * 3 * 4);
}

TEST_F(ShapeDisplay, TheHairShapesRenderSettingsWidenTheRibbons)
{
    HairShape* shape = MakeStack("hairShape", "source", 1);
    ASSERT_NE(shape, nullptr);
    GuidesShapeGeometryOverride override(shape->thisMObject());
    const auto ribbonWidth = [&override]
    {
        override.updateDG();
        const auto& positions = override.GetDisplayCache().positions_;
        return positions.size() < 2 ? -1.0f : (positions[1] - positions[0]).length();
    };
    const float plain = ribbonWidth();
    ASSERT_GT(plain, 0.0f);
    ASSERT_TRUE(Mel("createNode renderSettingsSource -n settings; setAttr settings.radius 3; "
                    "connectAttr settings.outputRenderSettings hairShape.inputRenderSettings"));
    const float wide = ribbonWidth();
    ASSERT_NE(shape->GetOutputRenderingProperties(), nullptr) << "the settings are passed on with the hair";
    ASSERT_TRUE(Mel("setAttr settings.radius 6"));
    EXPECT_NEAR(ribbonWidth(), 2.0f * wide, 1e-4f) << "the ribbon width follows the radius";
}

TEST_F(ShapeDisplay, TheEditGuidesShapeShowsItsControlPointsWhileEditing)
{
    ASSERT_TRUE(Mel("createNode hairSource -n source; setAttr source.count 3"));
    ASSERT_TRUE(Mel("createNode EditGuidesShape -n eg; connectAttr source.outputGuides eg.inputStrands"));
    ASSERT_TRUE(Mel("select -cl"));
    EXPECT_EQ(PositionCount("eg"), 3 * 4) << "one vertex per guide point";
    const auto pointIndices = [](const std::vector<MHostViewportShape>& shapes, const char* item)
    {
        const MHostViewportShape* drawn = HairDisplayTest::Find(shapes, "eg");
        const MHostViewportItem* points = drawn != nullptr ? HairDisplayTest::Item(*drawn, item) : nullptr;
        return points != nullptr && points->enabled ? points->indices : std::vector<unsigned>{};
    };
    EXPECT_TRUE(pointIndices(MHostUpdateViewport(), "nonActiveCP").empty()) << "no control points outside Strand mode";

    ASSERT_TRUE(Mel("setAttr eg.em 2; select -r eg.ep[1]"));
    const auto shapes = MHostUpdateViewport();
    EXPECT_EQ(pointIndices(shapes, "nonActiveCP"), (std::vector<unsigned>{12, 13})) << "after the guide vertices";
    EXPECT_EQ(pointIndices(shapes, "activeCP"), (std::vector<unsigned>{14}));

    ASSERT_TRUE(Mel("setAttr eg.hg 1"));
    EXPECT_TRUE(pointIndices(MHostUpdateViewport(), "nonActiveCP").empty()) << "hidden guides";
}

TEST_F(ShapeDisplay, GuidesAndHairDrawOverTheBackground)
{
    std::string reason;
    if (!MHostViewportCanDraw(&reason))
    {
        GTEST_SKIP() << "no OpenGL here: " << reason;
    }
    MakeGuidesOnAPlane(40, 4);
    MHostViewportImage image;
    ASSERT_TRUE(MHostDrawViewport("front", 100, 100, image));
    int guides = 0, above = 0;
    for (int x = -5; x <= 5; ++x)
    {
        for (const double y : {0.5, 1.0, 1.5})
        {
            guides += IsBackground(FrontPixel(image, x, y)) ? 0 : 1;
        }
        above += IsBackground(FrontPixel(image, x, 4.0)) ? 0 : 1;
    }
    EXPECT_GT(guides, 0) << "guides stand between the ground and their length";
    EXPECT_EQ(above, 0) << "nothing above the tips";
    const MImage guidesPng = Playblast("shape_display_guides.png");
    unsigned width = 0, height = 0;
    guidesPng.getSize(width, height);
    EXPECT_GT(CountForeground(guidesPng.pixels(), width, height), 30);

    ASSERT_TRUE(Mel("delete `listRelatives -p guidesShape`"));
    ASSERT_NE(MakeStack("hairShape", "source", 6), nullptr);
    ASSERT_TRUE(Mel("rename `listRelatives -p hairShape` hairParent; setAttr hairParent.ry 60"));
    const MImage hairPng = Playblast("shape_display_hair.png");
    EXPECT_GT(CountForeground(hairPng.pixels(), width, height), 30) << "the ribbons cover part of the view";
    EXPECT_TRUE(IsBackground({hairPng.pixels()[0], hairPng.pixels()[1], hairPng.pixels()[2]}));
}

} // namespace ShapeDisplayTests
