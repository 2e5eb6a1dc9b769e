// Region selection with the OpenGL pick buffer: identifier colours, the click window, clicks (front only, with the
// viewport's depth test) against marquees and lassos (everything inside), 7-pixel points, the query pool's wrap,
// bit ranges, the GL state left behind, and renderers that cannot pick. Sub-objects are segments and points in
// world space seen by the front camera (orthographic, 30 units wide) through a 100 by 100 port: pixel p is at
// world (p - 50) * 0.3 + 0.15 (the pixel's centre).
#include <GL/glew.h>

#include "HairDisplayTestShapes.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/RegionSelection.h"

#include <maya/M3dView.h>
#include <maya/MHostRenderer.h>
#include <maya/MRenderTargetManager.h>
#include <maya/MSelectionList.h>

#include <functional>
#include <vector>

namespace RegionSelectionTests
{
using namespace Zantiv::Plugins::Autodesk::Maya;

/// World coordinate of the centre of pixel p.
float World(double pixel)
{
    return float((pixel - 50.0) * 0.3 + 0.15);
}

/// Sub-objects given as primitive batches of world points (z toward the front camera).
class Batches : public ISubSelectable
{
public:
    struct Batch
    {
        int type;
        std::vector<float> points;
    };
    std::vector<Batch> batches;
    std::vector<std::uint32_t> drawn;

    std::int32_t GetSubObjectCount() override { return std::int32_t(batches.size()); }
    void DrawSubObject(std::uint32_t index) override
    {
        drawn.push_back(index);
        const Batch& b = batches[index];
        DrawPickPrimitives(b.type, b.points.data(), std::uint32_t(b.points.size()));
    }
    /// A vertical segment at pixel column x from row y0 to y1, at depth z.
    void AddColumn(double x, double y0, double y1, float z)
    {
        batches.push_back({2, {World(x), World(y0), z, World(x), World(y1), z}});
    }
    void AddPoint(double x, double y) { batches.push_back({1, {World(x), World(y), 0.0f}}); }
};

SelectionRegion Region(std::vector<std::pair<double, double>> points)
{
    SelectionRegion region;
    for (const auto& [x, y] : points)
    {
        region.AddPoint(MPoint(x, y, 0.0));
    }
    return region;
}

class RegionSelectionTest : public HairDisplayTestShapes::HairDisplayTest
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
        glewInit();
        glGetError();
        view_ = M3dView::active3dView();
        MSelectionList list;
        MDagPath front;
        ASSERT_TRUE(list.add("front"));
        ASSERT_TRUE(list.getDagPath(0, front));
        ASSERT_TRUE(front.extendToShape());
        ASSERT_TRUE(view_.setCamera(front));
        ASSERT_TRUE(view_.setPortSize(100, 100));
        glEnable(GL_DEPTH_TEST); // as the viewport has it
    }
    void TearDown() override
    {
        MHostSetRenderer(true);
        HairDisplayTest::TearDown();
    }

    bool Pick(Batches& objects, const SelectionRegion& region, std::vector<bool>& bits)
    {
        return SelectComponentsInRegion(view_, objects, region, bits, region.IsClick());
    }

    M3dView view_;
};

TEST(PickColorTest, IdentifiersRoundTripThroughBytes)
{
    for (const std::uint32_t index : {0u, 1u, 254u, 255u, 65535u, 16777214u, 16777215u, 4000000000u})
    {
        float color[4];
        GetPickColor(index, color);
        unsigned char bytes[4];
        for (int c = 0; c < 4; ++c)
        {
            bytes[c] = static_cast<unsigned char>(color[c] * 255.0f + 0.5f);
        }
        EXPECT_EQ(DecodePickColor(bytes), std::int64_t(index)) << index;
        EXPECT_EQ(bytes[3] != 0, index >= 16777215u) << index << ": alpha carries the top byte";
    }
    const unsigned char background[4] = {0, 0, 0, 0};
    EXPECT_EQ(DecodePickColor(background), -1);
}

TEST(SelectionRegionTest, ClickWindowAndRegionWindow)
{
    const struct
    {
        std::vector<std::pair<double, double>> points;
        bool valid, click;
        SelectionRegion::Window window;
    } cases[] = {
        {{{10, 20}}, true, true, {7, 17, 12, 22}},
        {{{10, 20}, {15, 25}}, true, true, {10, 20, 15, 25}},
        {{{10.7, 20}, {15.7, 20.5}}, true, true, {10, 17, 15, 22}},
        {{{10, 20}, {16, 25}}, true, false, {10, 20, 16, 25}},
        {{{10.9, 20.9}, {30.9, 40.9}}, true, false, {10, 20, 30, 40}},
        {{}, false, true, {}},
    };
    for (const auto& c : cases)
    {
        const SelectionRegion region = Region(c.points);
        EXPECT_EQ(region.IsValid(), c.valid) << c.points.size();
        if (!c.valid)
        {
            continue;
        }
        EXPECT_EQ(region.IsClick(), c.click) << c.points[0].first;
        const SelectionRegion::Window w = region.GetWindow();
        EXPECT_EQ((std::vector<int>{w.x0, w.y0, w.x1, w.y1}),
                  (std::vector<int>{c.window.x0, c.window.y0, c.window.x1, c.window.y1}))
            << c.points[0].first;
    }
    EXPECT_FALSE(Region({{10, 10}, {20, 20}, {30, 10}}).IsClick());
    EXPECT_TRUE(Region({{10, 10}, {20, 20}, {30, 10}}).HasLassoMask());
    EXPECT_FALSE(Region({{10, 10}, {20, 20}}).HasLassoMask()) << "a 2-point lasso is its rectangle";
}

TEST_F(RegionSelectionTest, ClickSeesTheFrontMarqueeSeesBoth)
{
    // Two strands on column 50, the second nearer the camera; a third on column 70.
    Batches objects;
    objects.AddColumn(50, 30, 70, 0.0f);
    objects.AddColumn(50, 30, 70, 1.0f);
    objects.AddColumn(70, 30, 70, 0.0f);
    const struct
    {
        const char* what;
        SelectionRegion region;
        bool picked;
        std::vector<bool> bits;
    } cases[] = {
        {"click on both", Region({{50, 50}}), true, {false, true, false}},
        {"marquee over both", Region({{45, 45}, {55, 55}}), true, {true, true, false}},
        {"marquee over all", Region({{40, 40}, {80, 60}}), true, {true, true, true}},
        {"click on empty space", Region({{60, 50}}), false, {false, false, false}},
        {"lasso around column 70 only",
         Region({{65, 40}, {75, 40}, {75, 60}, {65, 60}, {65, 40}}),
         true,
         {false, false, true}},
        {"lasso whose box covers both columns but not its area",
         Region({{45, 20}, {75, 20}, {75, 22}, {62, 22}, {62, 60}, {58, 60}, {58, 22}, {45, 22}}),
         false,
         {false, false, false}},
    };
    for (const auto& c : cases)
    {
        std::vector<bool> bits(3, false);
        EXPECT_EQ(Pick(objects, c.region, bits), c.picked) << c.what;
        EXPECT_EQ(bits, c.bits) << c.what;
    }
}

TEST_F(RegionSelectionTest, ClicksKeepMarkedBitsAndDoNotDrawThem)
{
    Batches objects;
    objects.AddColumn(50, 30, 70, 1.0f);
    objects.AddColumn(50, 30, 70, 0.0f);
    std::vector<bool> bits = {true, false};
    EXPECT_TRUE(Pick(objects, Region({{50, 50}}), bits)) << "the marked front strand hides nothing";
    EXPECT_EQ(bits, (std::vector<bool>{true, true}));
    EXPECT_EQ(objects.drawn, std::vector<std::uint32_t>{1});
}

TEST_F(RegionSelectionTest, PointsAreSevenPixelsWide)
{
    // The click window around (50, 50) covers columns 47 to 51.
    Batches objects;
    objects.AddPoint(44, 50); // its square reaches column 47
    objects.AddPoint(42, 50); // reaches column 45 only
    objects.AddPoint(54, 50); // reaches column 51
    std::vector<bool> bits(3, false);
    EXPECT_TRUE(Pick(objects, Region({{50, 50}}), bits));
    EXPECT_EQ(bits, (std::vector<bool>{true, false, true}));
}

TEST_F(RegionSelectionTest, QueryPoolWrapsAndBitsLimitTheObjects)
{
    for (const std::size_t count : {3000u, 3001u})
    {
        Batches objects;
        for (std::size_t i = 0; i < count; ++i)
        {
            objects.AddColumn(20 + double(i % 60), 20, 80, 0.0f);
        }
        objects.batches.back().points = {World(90), World(90), 0.0f, World(95), World(95), 0.0f}; // outside
        std::vector<bool> bits(count, false);
        bits.back() = true; // overwritten by the region pick
        EXPECT_TRUE(Pick(objects, Region({{10, 10}, {85, 85}}), bits)) << count;
        EXPECT_EQ(std::count(bits.begin(), bits.end(), true), std::ptrdiff_t(count - 1)) << count;
        EXPECT_FALSE(bits.back()) << count << ": the last sub-object is read in the final collection";
        EXPECT_TRUE(bits[count - 2]) << count;
    }

    // Fewer bits than sub-objects: only the first ones take part; more bits: those past the count stay.
    Batches objects;
    for (int i = 0; i < 3; ++i)
    {
        objects.AddColumn(50 + i, 40, 60, 0.0f);
    }
    std::vector<bool> few(2, false);
    EXPECT_TRUE(Pick(objects, Region({{40, 40}, {60, 60}}), few));
    EXPECT_EQ(objects.drawn, (std::vector<std::uint32_t>{0, 1}));
    std::vector<bool> many = {false, false, false, true, false};
    EXPECT_TRUE(Pick(objects, Region({{40, 40}, {60, 60}}), many));
    EXPECT_EQ(many, (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(RegionSelectionTest, PickingLeavesTheContextAsItWas)
{
    Batches objects;
    objects.AddColumn(50, 30, 70, 0.0f);
    GLint before[4] = {};
    glGetIntegerv(GL_VIEWPORT, before);
    const SelectionRegion regions[] = {Region({{50, 50}}), Region({{40, 40}, {60, 40}, {50, 60}})};
    for (const SelectionRegion& region : regions)
    {
        std::vector<bool> bits(1, false);
        EXPECT_TRUE(Pick(objects, region, bits));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        GLint framebuffer = -1, program = -1, vertexArray = -1, viewport[4] = {};
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(framebuffer, 0);
        EXPECT_EQ(program, 0);
        EXPECT_EQ(vertexArray, 0);
        EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), std::vector<GLint>(before, before + 4));
    }
    EXPECT_EQ(MHWRender::MRenderTargetManager::hostLiveTargetCount(), 0u) << "the targets went back";
}

TEST_F(RegionSelectionTest, RenderersThatCannotPickSelectNothing)
{
    Batches objects;
    objects.AddColumn(50, 30, 70, 0.0f);
    const std::function<void()> renderers[] = {[] { MHostSetRenderer(false); },
                                               [] { MHostSetRenderer(true, MHWRender::kDirectX11, 11); }};
    for (const auto& setRenderer : renderers)
    {
        setRenderer();
        for (const SelectionRegion& region : {Region({{50, 50}}), Region({{40, 40}, {60, 60}})})
        {
            std::vector<bool> bits = {false};
            EXPECT_FALSE(Pick(objects, region, bits));
            EXPECT_EQ(bits, std::vector<bool>{false});
        }
        MHostSetRenderer(true);
    }
    EXPECT_TRUE(objects.drawn.empty());
}

} // namespace RegionSelectionTests
